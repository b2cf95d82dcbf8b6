// The help printers: label column, typed arguments, category grouping and the paging counter.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/help.h"
#include "common/help_internal.h"
#include "common/messages.h"

namespace {

// Sends the result channel into a scratch log (without echo, so nothing reaches the screen).
class LogCapture {
public:
    LogCapture() : saved_fp_(g_log_fp), saved_echo_(g_log_echo)
    {
        g_log_fp = std::tmpfile();
        g_log_echo = 0;
    }
    ~LogCapture()
    {
        std::fclose(g_log_fp);
        g_log_fp = saved_fp_;
        g_log_echo = saved_echo_;
    }
    std::string text()
    {
        std::fflush(g_log_fp);
        std::rewind(g_log_fp);
        std::string s;
        for (int c; (c = std::fgetc(g_log_fp)) != EOF;) s.push_back(static_cast<char>(c));
        return s;
    }

private:
    FILE* saved_fp_;
    std::uint8_t saved_echo_;
};

HelpPager pager(std::int32_t page, std::int32_t used, bool paging)
{
    HelpPager p;
    p.page_length = page;
    p.paging = paging;
    p.counter = used;
    p.wait = [] { msg_print("<WAIT>\n"); };
    return p;
}

// A table of N one-line records "line 1" ... "line N" without labels.
std::vector<HelpRecord> numbered(int n, std::vector<std::string>& texts)
{
    texts.clear();
    for (int i = 1; i <= n; ++i) texts.push_back("line " + std::to_string(i));
    std::vector<HelpRecord> t;
    for (const std::string& s : texts) t.push_back({1, nullptr, s.c_str()});
    t.push_back({});
    return t;
}

// Where the prompts fall: the numbers of the lines printed after each one (0 = after the last).
std::vector<int> waits_in(const std::string& out)
{
    std::vector<int> at;
    std::size_t pos = 0;
    while ((pos = out.find("<WAIT>\n", pos)) != std::string::npos) {
        pos += 7;
        if (pos == out.size()) at.push_back(0);
        else at.push_back(std::stoi(out.substr(pos + 5)));
    }
    return at;
}

} // namespace

TEST(Help, LabelColumnAndArguments)
{
    const HelpRecord table[] = {
        {1, nullptr, "Syntax: VEK [options [$cmdfile]] <[+]file> <@filelist>"},
        {4, "-ofile", "output to 'file' (default file: '%s')", "VEK.LST", 0},
        {HELP_CONTINUES, "", "(default: %s)", "VEK.daVinci"},
        {8, "-Wlevel", "set error message and warning level: 0...%lu (default: %lu)", 6, 6},
        {7, "-lc", "limit for comment portion per file [%%]"},
        {9, "-x", "%d and %5s and %-4u|", 9999, "ab"},
        {},
    };
    LogCapture log;
    HelpPager p = pager(25, 3, false);
    help_print_table_with(table, p);
    EXPECT_EQ(log.text(),
              "Syntax: VEK [options [$cmdfile]] <[+]file> <@filelist>\n"
              "-ofile  output to 'file' (default file: 'VEK.LST')\n"
              "        (default: VEK.daVinci)\n"
              "-Wlevel set error message and warning level: 0...6 (default: 6)\n"
              "-lc     limit for comment portion per file [%]\n"
              "-x      9999 and    ab and 0   |\n");
}

TEST(Help, FormatTakesEachArgumentAsItsOwnType)
{
    struct Case {
        const char* fmt;
        HelpArg a1, a2;
        std::string out;
    } cases[] = {
        {"%s/%s", "a", "b", "a/b"},
        {"%s", 42, 0, "42"},                 // a number for a text conversion
        {"%lu", "VEK.LST", 0, "0"},          // a text for a number conversion
        {"%s %s %s", "a", "b", "a b "},      // more conversions than arguments
        {"100%% %n %f", 1, 2, "100% %n %f"}, // conversions no help text uses stay as written
        {"%x %o", 255, 8, "ff 10"},
        {"%s", nullptr, 0, "(null)"},
        {"tail %", 0, 0, "tail %"},
    };
    for (const Case& c : cases) EXPECT_EQ(help_format_text(c.fmt, c.a1, c.a2), c.out) << c.fmt;
}

TEST(Help, PagesByTheCounter)
{
    struct Case {
        int lines, used, page;
        bool paging;
        std::vector<int> waits;
    } cases[] = {
        // 3 lines used on 25 rows: the prompt comes before line 23, the count goes on from 2 and
        // ends at 20, which is not above 21, so there is no prompt at the end.
        {40, 3, 25, true, {23}},
        {40, 3, 25, false, {}},
        // The counter ends at 21 (not above 21) and at 22 (above): a final prompt only then.
        {18, 3, 25, true, {}},
        {19, 3, 25, true, {0}},
        // Two full pages: prompts before lines 23 and 46 (22 + 23 lines); 18 more lines leave
        // the count at 20, 21 more at 23, which asks once more at the end.
        {63, 3, 25, true, {23, 46}},
        {66, 3, 25, true, {23, 46, 0}},
        {66, 3, 25, false, {}},
    };
    std::vector<std::string> texts;
    for (const Case& c : cases) {
        std::vector<HelpRecord> table = numbered(c.lines, texts);
        LogCapture log;
        HelpPager p = pager(c.page, c.used, c.paging);
        help_print_table_with(table.data(), p);
        std::string out = log.text();
        EXPECT_EQ(waits_in(out), c.waits) << c.lines << " lines, paging " << c.paging;
        EXPECT_NE(out.find("line " + std::to_string(c.lines) + "\n"), std::string::npos);
    }
}

TEST(Help, ByCategoryGroupsRecordsAndTheirContinuations)
{
    const HelpRecord table[] = {
        {1, nullptr, "Syntax"},
        {3, "-x", "misc x"},
        {HELP_CONTINUES, "", "misc x cont"},
        {2, "-o", "out o"},
        {HELP_CONTINUES, "", "out o cont"},
        {HELP_CONTINUES, "", "out o cont2"},
        {3, "-y", "misc y"},
        {9, "-z", "never listed"},
        {HELP_CONTINUES, "", "never listed either"},
        {},
    };
    const HelpCategory categories[] = {{1, ""}, {2, "OUTPUT"}, {3, "MISC."}, {0, nullptr}};
    LogCapture log;
    // A 5-line page with 3 lines used: prompts before the lines marked below and at the end.
    HelpPager p = pager(5, 3, true);
    help_print_by_category_with(table, categories, p);
    EXPECT_EQ(log.text(),
              "Syntax\n"
              "\n"
              "<WAIT>\n"
              "   ---- OUTPUT OPTIONS ----\n"
              "-o out o\n"
              "   out o cont\n"
              "<WAIT>\n"
              "   out o cont2\n"
              "\n"
              "   ---- MISC. OPTIONS ----\n"
              "<WAIT>\n"
              "-x misc x\n"
              "   misc x cont\n"
              "-y misc y\n"
              "<WAIT>\n");
}

// Without a terminal (as under a test runner or in CI) the real pager never waits.
TEST(Help, ConsoleEntryPointsDoNotBlockWithoutTerminal)
{
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    std::vector<std::string> texts;
    std::vector<HelpRecord> table = numbered(60, texts);
    const HelpCategory categories[] = {{1, "ALL"}, {0, nullptr}};
    LogCapture log;
    help_print_table(table.data(), 3);
    help_print_by_category(table.data(), categories, 3);
    page_wait_return();
    std::string out = log.text();
    EXPECT_EQ(out.find("<press return>"), std::string::npos);
    EXPECT_NE(out.find(" ---- ALL OPTIONS ----\n"), std::string::npos);
}
