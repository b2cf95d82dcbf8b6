// The shared HTML page frame and RTF document frame: file URLs and source links, page names and
// opening, the list-page sections, the names and index pages, context ids, type keywords and
// the style sheet texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/state.h"
#include "common/strtab.h"
#include "common/tree.h"
#include "report/entity.h"
#include "report/file_groups.h"
#include "report/html.h"
#include "report/rtf.h"

namespace fs = std::filesystem;

namespace {

// Runs WRITE with *STREAM pointing at a temporary file and returns what it wrote.
template <class Write>
std::string capture(FILE** stream, Write write)
{
    // Many page writers take no stream and write through the global, so the global itself is
    // swapped for the length of the call.
    FILE* saved = *stream;
    *stream = std::tmpfile();
    write(*stream);
    std::fflush(*stream);
    std::rewind(*stream);
    std::string text;
    // The character stays an int until it is compared, so a byte 0xFF is not mistaken for EOF.
    for (int c; (c = std::fgetc(*stream)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(*stream);
    *stream = saved;
    return text;
}

// A few entities with their definitions in one file, kept alive for one test.
struct Model {
    // Entries point to definitions and definitions to this file, all inside the object. The
    // vectors get their full size in the constructor and must not grow later, and a copied Model
    // would still point into the first one.
    FileRecord file;
    std::vector<EntityDef> defs;
    std::vector<EntityEntry> entries;
    std::vector<EntityEntry*> array;

    Model(std::vector<std::pair<std::string, std::uint32_t>> items)  // name, item number
        : defs(items.size()), entries(items.size())
    {
        // The blank and the ampersand make every link to this file show whether URL and HTML
        // escaping were applied.
        file.dir = "/src/a b/";
        file.name = "t&u.c";
        file.id = 3;
        for (std::size_t i = 0; i < items.size(); ++i) {
            defs[i].file = &file;
            defs[i].line = 40;
            defs[i].kind = 0x08;  // a structure
            // An entity with number 0 gets no line on the names page; other numbers appear in its
            // anchors, as in #n1 and #x1.
            defs[i].item_number = items[i].second;
            entries[i].name = items[i].first;
            entries[i].def = &defs[i];
            array.push_back(&entries[i]);
        }
    }
};

// Creating one sets the prefix and builds the page names from it, which must happen before a page
// with links is written. Nothing is restored afterwards, and another test changes the prefix, so
// each test that expects vek*.htm links creates its own.
struct PageNames {
    PageNames()
    {
        g_program_name = "VEK";
        g_html_prefix = "VEK";
        html_build_file_names();
    }
};

}  // namespace

TEST(HtmlFrame, FileUrlsAreValidForLinuxAndNetworkDirectories)
{
    struct Case {
        const char* dir;
        const char* url;
    } cases[] = {
        {"/home/u/src/", "///home/u/src/"},        // file: + this + name = file:///home/...
        {"\\\\server\\share\\d\\", "//server/share/d/"},
        {"C:/work/", "///C:/work/"},
    };
    // The result is what follows "file:". A network path already brings its two slashes once the
    // backslashes are turned, while a drive letter needs three put before it.
    for (const Case& c : cases) EXPECT_EQ(html_file_url(c.dir), c.url) << c.dir;
}

TEST(HtmlFrame, SourceLinksEncodeThePathForUrlScriptAndAttribute)
{
    FileRecord f;
    f.dir = "/t/a b/";
    f.name = "q\"'<&.c";
    std::string text = capture(&g_out_html_files, [&](FILE* s) {
        html_write_source_link(s, &f, 40);
        html_write_source_link(s, &f, 3);
    });
    EXPECT_EQ(text,
              "<A HREF=\"\" onClick=\"vsrc('file:///t/a%20b/q%22%27%3C%26.c',37); return false\">40</A>"
              "<A HREF=\"\" onClick=\"vsrc('file:///t/a%20b/q%22%27%3C%26.c',3); return false\">3</A>");
}

TEST(HtmlFrame, PageNamesAreLowerCasedAndLinkedEncoded)
{
    g_html_prefix = "MyProj";
    EXPECT_EQ(html_page_name(".HTM"), "myproj.htm");
    EXPECT_EQ(html_page_name("NAMES.HTM"), "myprojnames.htm");
    // html_page_name() lower-cases the global prefix itself, not just the name it returns.
    EXPECT_EQ(g_html_prefix, "myproj");
    // The href form only encodes the name for a URL; it adds no prefix.
    EXPECT_EQ(html_page_href("my proj&x.htm"), "my%20proj%26x.htm");
    EXPECT_EQ(html_page_href("a\"b.htm"), "a%22b.htm");
}

TEST(HtmlFrame, SectionsByFirstLetter)
{
    struct Case {
        const char* name;
        int section;
    } cases[] = {{"apple", 0}, {"Apple", 0}, {"Zed", 25}, {"_x", 26}, {"1st", 26},
                 {"<possible error?>", 26}, {"\xe9t\xe9", 26}, {"", 26}};
    // Letters of either case give 0 to 25, and everything else, the empty name and bytes above
    // 0x7F included, shares section 26, whose letter is '0'.
    for (const Case& c : cases) EXPECT_EQ(name_section(c.name), c.section) << c.name;
    EXPECT_EQ(name_section_letter(0), 'A');
    EXPECT_EQ(name_section_letter(26), '0');
}

TEST(HtmlFrame, AFailedPageIsNotRetriedUnderAShorterName)
{
    fs::path dir = fs::temp_directory_path() / "vw_pages_retry";
    fs::remove_all(dir);
    // A folder of the same name makes opening for writing fail whatever the user's rights are.
    fs::create_directories(dir / "vek.htm");  // a folder where the page should go
    std::string saved = g_html_path;
    g_html_path = dir.string();
    FILE* f = html_open_file("vek.htm", "w");
    g_html_path = saved;
    // This is not an ASSERT, so the folder is still removed when the check fails.
    EXPECT_EQ(f, nullptr);
    if (f) std::fclose(f);
    EXPECT_FALSE(fs::exists(dir / "vek.ht"));
    fs::remove_all(dir);
}

TEST(HtmlFrame, TreeMarginDrawsContinuingLevels)
{
    std::int32_t saved_level = g_tree_level;
    // Each pair is a column and whether that level goes on below. The bar of column 6 follows 6
    // blanks, and 3 more blanks reach the item's column 10.
    g_tree_levels[0] = {1, 0};  // ended: a blank
    g_tree_levels[1] = {6, 1};  // continues: a bar
    g_tree_levels[2] = {10, 1}; // the item's own level: only the blanks up to its column
    g_tree_level = 2;
    std::string html = capture(&g_out_html_tree, [](FILE* s) { report_write_tree_prefix(s); });
    std::string rtf = capture(&g_out_rtf, [](FILE*) { rtf_write_tree_prefix(); });
    // At level -1 there is no margin, but the RTF paragraph groups are still written.
    g_tree_level = -1;
    std::string rtf_none = capture(&g_out_rtf, [](FILE*) { rtf_write_tree_prefix(); });
    g_tree_level = saved_level;
    EXPECT_EQ(html, "\n      |   ");
    EXPECT_EQ(rtf, "{\n\\par}{      |   }");
    EXPECT_EQ(rtf_none, "{\n\\par}{}");
}

// A deep line of the pages folds as the list file's does, with the page's own bar.
TEST(HtmlFrame, DeepTreeMarginFoldsAsTheListFiles)
{
    std::int32_t saved_level = g_tree_level;
    g_tree_levels[0] = {1, 1};
    g_tree_levels[1] = {499, 1};  // left of the shift of 500: dropped for the mark
    g_tree_levels[2] = {600, 1};
    g_tree_levels[3] = {1001, 1};
    g_tree_level = 3;
    std::string html = capture(&g_out_html_tree, [](FILE* s) { report_write_tree_prefix(s); });
    std::string rtf = capture(&g_out_rtf, [](FILE*) { rtf_write_tree_prefix(); });
    g_tree_level = saved_level;
    // Column 600 less the shift of 500 is 100, so 100 blanks stand between the 3-character mark
    // and the bar. The item's column 1001 becomes 501, which with the mark makes 504 characters: 3
    // + 100 + 1 + 400.
    std::string margin = "..." + std::string(100, ' ') + "|" + std::string(400, ' ');
    EXPECT_EQ(html, "\n" + margin);
    EXPECT_EQ(rtf, "{\n\\par}{" + margin + "}");
}

TEST(HtmlPages, NamesPageListsNumberedEntitiesBySectionEscaped)
{
    PageNames names;
    // Two entries must be left out for different reasons: zed has no number, while the error entry
    // has one and is skipped all the same.
    Model m({{"zed", 0}, {"a&b", 1}, {"<possible error?>", 2}, {"_x", 3}});
    std::string text = capture(&g_out_html_names, [&](FILE*) { html_write_names_page(m.array); });
    EXPECT_EQ(text.find("zed"), std::string::npos);
    EXPECT_EQ(text.find("possible error"), std::string::npos);
    std::string ab =
        "<A HREF=\"vek.htm#n1\">a&amp;b</A>  (<A HREF=\"vekxref.htm#x1\">1</A>) &lt;S&gt; &lt;"
        "<A HREF=\"vekfiles.htm#f3\">/src/a b/t&amp;u.c</A>, "
        "<A HREF=\"\" onClick=\"vsrc('file:///src/a%20b/t%26u.c',37); return false\">40</A>&gt;\n";
    std::size_t at_a = text.find("<A NAME=\"A\"></A>");
    std::size_t at_b = text.find("<A NAME=\"B\"></A>");
    std::size_t at_others = text.find("<A NAME=\"others\"></A>");
    ASSERT_NE(at_others, std::string::npos);
    std::size_t line = text.find(ab);
    ASSERT_NE(line, std::string::npos) << text;
    // The entry has to lie between the anchors of A and B, which proves it was put into its
    // section and not just written somewhere.
    EXPECT_TRUE(at_a < line && line < at_b);
    EXPECT_GT(text.find("<A HREF=\"vek.htm#n3\">_x</A>"), at_others);
    // Equal first and last positions mean that the heading is not repeated.
    EXPECT_EQ(text.rfind("<H2>Name index</H2>\n"), text.find("<H2>Name index</H2>\n"));
}

TEST(HtmlPages, IndexFrameThatCannotBeOpenedIsReportedAndSkipped)
{
    PageNames names;
    Model m({{"a", 1}});
    std::string saved = g_html_path;
    g_html_path = "/nonexistent/vw_pages";
    // Cleared first, so that the 1 checked below can only come from this call.
    g_exit_code = 0;
    testing::internal::CaptureStdout();
    html_write_index_frame(m.array);
    std::string out = testing::internal::GetCapturedStdout();
    g_html_path = saved;
    EXPECT_EQ(out, "\nerror opening output file vekindex.htm: No such file or directory"
                   " (folder /nonexistent/vw_pages does not exist)\n");
    EXPECT_EQ(g_exit_code, 1);
    // The code is global, so the expected failure must not stay behind for later tests.
    g_exit_code = 0;
}

TEST(HtmlFrame, StyleSheetsAreLinkedAndHandedToTheViewerEscaped)
{
    std::string list = g_css_list_file, source = g_css_source_file;
    g_css_list_file = "my style.css";
    g_css_source_file = "a'b\".css";
    std::string head = capture(&g_out_html_tree, [](FILE* s) { html_write_page_head(s, "T", "p.htm"); });
    std::string script = capture(&g_out_html_tree, [](FILE* s) { html_write_vsrc_script(s); });
    g_css_list_file = list;
    g_css_source_file = source;
    // The two names are escaped differently: the href is a URL, where a blank becomes %20, while
    // the CSS attribute holds a plain file name and needs only HTML entities for its quotes.
    EXPECT_NE(head.find("<LINK rel=stylesheet type=\"text/css\" href=\"my%20style.css\">\n"), std::string::npos);
    EXPECT_NE(script.find("LINENO=\"1\" CSS=\"a&#39;b&quot;.css\" HIDDEN=\"true\">"), std::string::npos)
        << script;
    // Only the first EMBED line carries the style sheet.
    EXPECT_EQ(script.find("CSS="), script.rfind("CSS="));
}

TEST(RtfFrame, ContextIdBaseCoversEveryEntityAndEveryFile)
{
    struct Case {
        std::uint32_t entities, last_file_id, k;
    } cases[] = {{999, 1, 1000}, {1000, 1, 2000}, {1234, 7, 2000}, {5, 1500, 2000}, {0, 0, 1000}};
    FileRecord* saved_list = g_file_list;
    std::uint32_t saved_count = g_entity_count;
    // The base k is a multiple of 1000 above both the entity count and the last file id: 999 gives
    // 1000, but 1000 already gives 2000, and 5 entities with file id 1500 give 2000 as well.
    // Numbers below k added to one base therefore stay below the next.
    for (const Case& c : cases) {
        FileRecord a, b;
        a.id = c.last_file_id > 0 ? 1 : 0;
        b.id = c.last_file_id;
        a.next = &b;
        // The list now points at locals of this round, so it must be set anew in each round and
        // restored after the loop.
        g_file_list = &a;
        g_entity_count = c.entities;
        rtf_set_context_ids();
        EXPECT_EQ(g_rtf_id_xref, c.k) << c.entities << " " << c.last_file_id;
        EXPECT_EQ(g_rtf_id_files, 2 * c.k);
        EXPECT_EQ(g_rtf_id_stat, 3 * c.k);
        EXPECT_EQ(g_rtf_id_classes, 4 * c.k);
    }
    g_file_list = saved_list;
    g_entity_count = saved_count;
}

TEST(RtfFrame, TypeKeywordsAndEscapedPaths)
{
    struct Case {
        const char* name;
        const char* out;
    } cases[] = {{"struct tagPOINT", "K{\\footnote tagPOINT}"},
                 {"class a{b}", "K{\\footnote a\\{b\\}}"},
                 {"interface I", "K{\\footnote I}"},
                 {"union u", "K{\\footnote u}"},
                 {"enum e", "K{\\footnote e}"},
                 {"structure", ""},
                 {"int", ""}};
    // The keyword is the name without its leading type word. That word counts only with a blank
    // after it, so "structure" writes nothing, and braces in the name are escaped to keep the RTF
    // group intact.
    for (const Case& c : cases)
        EXPECT_EQ(capture(&g_out_rtf, [&](FILE*) { rtf_write_type_keyword(c.name); }), c.out) << c.name;
    // RTF reads a backslash as a control character, so each one is doubled; forward slashes pass
    // unchanged.
    EXPECT_EQ(rtf_escape_path("\\\\srv\\share\\"), "\\\\\\\\srv\\\\share\\\\");
    EXPECT_EQ(rtf_escape_path("/home/u/"), "/home/u/");
}

TEST(RtfFrame, HelpProjectSitsBesideTheRtfFileAndNamesIt)
{
    fs::path dir = fs::temp_directory_path() / "vw_pages_hpj";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string rtf = g_rtf_file, title = g_long_title;
    g_rtf_file = (dir / "Help.rtf").string();
    g_long_title = "T";
    rtf_write_help_project();
    // Both globals are restored before the ASSERT below, which would leave the test at once.
    g_rtf_file = rtf;
    g_long_title = title;
    FILE* f = std::fopen((dir / "Help.HPJ").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[200] = {};
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    // The project takes the RTF file's path with the extension HPJ, but lists the RTF file by its
    // bare name, as both lie in one folder.
    EXPECT_EQ(std::string(buf, n), "[OPTIONS]\ncompress=high\ntitle=T\n\n[FILES]\nHelp.rtf\n");
    fs::remove_all(dir);
}
