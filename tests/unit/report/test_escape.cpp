// Escaping of source texts for HTML, URLs, script strings, RTF, graph and model labels and
// generated C code.
#include <gtest/gtest.h>

#include <string>

#include "report/escape.h"

namespace {

struct Case {
    std::string in;
    std::string out;
};

void check(std::string (*f)(std::string_view), const std::vector<Case>& cases, const char* what)
{
    for (const Case& c : cases) EXPECT_EQ(f(c.in), c.out) << what << ": " << c.in;
}

}  // namespace

TEST(Escape, HtmlTextAndAttributes)
{
    check(html_escape,
          {{"struct S", "struct S"},
           {"<possible error?>", "&lt;possible error?&gt;"},
           {"operator&", "operator&amp;"},
           {"a\"b'c", "a&quot;b&#39;c"},
           {"&amp;", "&amp;amp;"},
           {"", ""}},
          "html");
}

TEST(Escape, UrlsKeepPathCharactersAndEncodeTheRest)
{
    check(url_escape,
          {{"///home/u/src/a.c", "///home/u/src/a.c"},
           {"/my dir/a b.c", "/my%20dir/a%20b.c"},
           {"/x/100%.c", "/x/100%25.c"},
           {"/x/a'b\".c", "/x/a%27b%22.c"},
           {"/x/\xE4.c", "/x/%E4.c"},
           {"C:/a#b?c", "C:/a%23b%3Fc"}},
          "url");
}

TEST(Escape, ScriptStringsCannotBeLeft)
{
    check(js_string_escape,
          {{"abc", "abc"},
           {"a'b", "a\\'b"},
           {"a\\b", "a\\\\b"},
           {"a\"b", "a\\\"b"},
           {"x</script>", "x<\\/script>"},
           {"a\nb\x7F", "a\\x0Ab\\x7F"}},
          "js");
    // The source-view argument inside onClick="...": no quote of either kind survives raw.
    std::string arg = html_script_url("///d/it's \"x\".c");
    EXPECT_EQ(arg, "///d/it%27s%20%22x%22.c");
    EXPECT_EQ(html_script_url("///a&b"), "///a%26b");
}

TEST(Escape, RtfSpecialsAndHighBytes)
{
    check(rtf_escape,
          {{"struct S", "struct S"},
           {"a\\b{c}", "a\\\\b\\{c\\}"},
           {"\xE4\xFF", "\\'e4\\'ff"},
           {"a\tb", "a\\'09b"}},
          "rtf");
}

TEST(Escape, GraphAndModelLabels)
{
    check(graph_label_escape,
          {{"struct S", "struct S"}, {"a\"b\\c", "a\\\"b\\\\c"}, {"a\nb\tc", "a\\nb c"}}, "graph");
    check(model_string_escape,
          {{"struct S", "struct S"}, {"a\"b&c", "a&quot;b&amp;c"}, {"a\\b\nc", "a\\b c"}}, "model");
}

TEST(Escape, GeneratedCode)
{
    check(c_string_escape,
          {{"struct S", "struct S"},
           {"a\"b\\c", "a\\\"b\\\\c"},
           {"?\?=", "\\?\\?="},
           {"a\nb\tc", "a\\nb\\tc"},
           {"\x01\xE4" "1", "\\001\\3441"}},
          "c string");
    check(c_comment_escape, {{"a */ b", "a * / b"}, {"/* x", "/ * x"}, {"a*b/c", "a*b/c"}},
          "c comment");
}
