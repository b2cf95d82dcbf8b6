// Node labels of the graph files with names and file names that need escaping, in each format's
// own form, and the each-name-once set of the relation lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "report/graph_export.h"
#include "report/graph_export_internal.h"

namespace {

template <typename Write>
std::string written(Write write)
{
    FILE* f = std::tmpfile();
    write(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

GraphLabel awkward_label()
{
    GraphLabel label;
    label.name = "a\"b\\c";
    label.place = true;
    label.file = "f\"&\\.c";
    label.line = 7;
    label.members = {{"t\"", "m\\"}};
    return label;
}

}  // namespace

TEST(GraphExport, LabelsAreEscapedForEachFormat)
{
    const GraphLabel label = awkward_label();
    struct Case {
        GraphFormat format;
        std::string text;
    } cases[] = {
        // VCG, DOT: backslash and quote get a backslash; the label's own line breaks stay \n.
        {GraphFormat::vcg, R"(node: { title: "5" label: "a\"b\\c\n\f01<f\"&\\.c,7>\f10\nt\" m\\" })"
                           "\n"},
        {GraphFormat::dot, R"(n5 [label = "a\"b\\c\n<f\"&\\.c,7>\nt\" m\\"];)"
                           "\n"},
        // GML knows no backslash escapes: the quote and the ampersand become entities.
        {GraphFormat::gml, "node [\nid 5\nlabel \"a&quot;b\\c\n<f&quot;&amp;\\.c,7>\\\nt&quot; m\\\"\ngraphics [\n"
                           "x 100.0000\ny 100.000\nw 50.0000\nh 16.0000\ntype \"rectangle\"\n]\n]\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written([&](FILE* f) { graph_write_node_text(c.format, f, 5, label); }), c.text);
    EXPECT_EQ(written([&](FILE* f) {
                  g_davinci_first = true;
                  davinci_node_begin(f, 5, label);
                  bool first = true;
                  davinci_edge(f, first, 5, 9);
                  davinci_edge(f, first, 5, 2);
                  davinci_node_end(f);
              }),
              "\n  l(\"node 5\", n(\"\", [a(\"COLOR\", \"#00ffff\"), a(\"OBJECT\", "
              R"("a\"b\\c\n<f\"&\\.c,7>\nt\" m\\")"
              ")],\n    [\n      l(\"edge 5->9\", e(\"\", [], r(\"node 9\"))),"
              "\n      l(\"edge 5->2\", e(\"\", [], r(\"node 2\")))\n    ]\n  ))");
}

TEST(GraphExport, EachNameOnce)
{
    NameOnce once;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back(std::string(1, 'n').append(std::to_string(i % 25)));
    int firsts = 0;
    for (const std::string& n : names) firsts += once.first(n) ? 1 : 0;
    EXPECT_EQ(firsts, 25);
    EXPECT_FALSE(once.first("n3"));
    EXPECT_TRUE(once.first("n25"));
}
