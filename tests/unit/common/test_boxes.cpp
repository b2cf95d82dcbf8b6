// Boxed rules, lines and titles in both character sets, the banner and the creation-date box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "common/boxes.h"
#include "common/paths.h"
#include "common/state.h"

namespace {

std::string contents(FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
}

std::string sp(int n) { return std::string(n, ' '); }

// Writes into a scratch stream with the given character set and returns what was written.
template <typename F>
std::string written(const char* chars, F&& write)
{
    const char* box = g_box_chars;
    g_box_chars = chars;
    FILE* f = std::tmpfile();
    write(f);
    std::string s = contents(f);
    std::fclose(f);
    g_box_chars = box;
    return s;
}

const std::string k78 = std::string("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") +
                        "0123456789abcdef";

} // namespace

TEST(Boxes, TextPlacementFollowsTheColumnRules)
{
    ASSERT_EQ(k78.size(), 78u);
    struct Case {
        std::string text;
        int column;
        std::string line;
    } cases[] = {
        // Centred: (78 - 10) / 2 + 1 = 35, 34 blanks on either side.
        {"abcdefghij", -1, "|" + sp(34) + "abcdefghij" + sp(34) + "|"},
        // Odd length: (78 - 11) / 2 + 1 = 34.
        {"abcdefghijk", -1, "|" + sp(33) + "abcdefghijk" + sp(34) + "|"},
        {k78, -1, "|" + k78 + "|"},
        // 79 characters: (78 - 79) / 2 + 1 = 1 (division towards zero), the last one is lost.
        {k78 + "Z", -1, "|" + k78 + "|"},
        // 80 characters: (78 - 80) / 2 + 1 = 0, raised to 1.
        {k78 + "YZ", -1, "|" + k78 + "|"},
        {"x", 0, "| x" + sp(76) + "|"},
        {"x", 9, "|" + sp(8) + "x" + sp(69) + "|"},
        {"abc", 77, "|" + sp(76) + "ab|"},
        {"abc", -7, "|abc" + sp(75) + "|"},
        {"abc", 200, "|" + sp(78) + "|"},
        {"", -1, "|" + sp(78) + "|"},
    };
    for (const Case& c : cases) {
        std::string out = written(FRAME_CHARS_ASCII, [&](FILE* f) { box_print_text(f, c.text, c.column, false); });
        EXPECT_EQ(out, c.line) << "text of " << c.text.size() << " at column " << c.column;
        EXPECT_EQ(out.size(), 80u);
        std::string nl = written(FRAME_CHARS_ASCII, [&](FILE* f) { box_print_text(f, c.text, c.column, true); });
        EXPECT_EQ(nl, c.line + "\n");
    }
}

TEST(Boxes, TitleInCodePage437)
{
    std::string out = written(BOX_CHARS_CP437, [](FILE* f) { box_print_title(f, k78, -1, 0, 0); });
    std::string h(78, '\xCD');
    EXPECT_EQ(out, "\xC9" + h + "\xBB\n\xBA" + k78 + "\xBA\n\xC8" + h + "\xBC");

    std::string cut = written(BOX_CHARS_CP437, [](FILE* f) { box_print_text(f, k78 + "!", -1, false); });
    EXPECT_EQ(cut, "\xBA" + k78 + "\xBA");
}

TEST(Boxes, AsciiTitleWithBlankLines)
{
    std::string out = written(FRAME_CHARS_ASCII, [](FILE* f) { box_print_title(f, "TITLE", -1, 1, 2); });
    std::string rule = "+" + std::string(78, '-') + "+";
    // (78 - 5) / 2 + 1 = 37.
    EXPECT_EQ(out, "\n" + rule + "\n|" + sp(36) + "TITLE" + sp(37) + "|\n" + rule + "\n\n");
}

TEST(Boxes, RulesAndNullStream)
{
    std::string top = written(FRAME_CHARS_ASCII, [](FILE* f) { box_print_rule(f, true, 2, 0); });
    EXPECT_EQ(top, "\n\n+" + std::string(78, '-') + "+");
    std::string bottom = written(BOX_CHARS_CP437, [](FILE* f) { box_print_rule(f, false, 0, 20); });
    EXPECT_EQ(bottom, "\xC8" + std::string(78, '\xCD') + "\xBC" + std::string(20, '\n'));
    // A stream that is not being written takes nothing and does not fail.
    box_print_rule(nullptr, true, 1, 1);
    box_print_text(nullptr, "x", -1, true);
    box_print_title(nullptr, "x", -1, 1, 1);
}

TEST(Boxes, Banner)
{
    std::string saved = g_banner;
    g_banner = "VEK (TM) C DATA LATTICE CHARTER 2.59"; // 36 characters: starts at column 22
    std::string out = written(FRAME_CHARS_ASCII, [](FILE* f) { box_print_banner(f); });
    g_banner = saved;
    std::string rule = "+" + std::string(78, '-') + "+";
    EXPECT_EQ(out, rule + "\n|" + sp(21) + "VEK (TM) C DATA LATTICE CHARTER 2.59" + sp(21) + "|\n" +
                       rule + "\n\n");
}

TEST(Boxes, DateText)
{
    std::tm t{};
    t.tm_year = 93, t.tm_mon = 5, t.tm_mday = 30, t.tm_wday = 3;
    t.tm_hour = 21, t.tm_min = 49, t.tm_sec = 8;
    EXPECT_EQ(box_date_text(t), "Wed Jun 30 21:49:08 1993");
    t.tm_year = 106, t.tm_mon = 0, t.tm_mday = 5, t.tm_wday = 4;
    t.tm_hour = 7, t.tm_min = 3, t.tm_sec = 9;
    EXPECT_EQ(box_date_text(t), "Thu Jan  5 07:03:09 2006");
    t.tm_year = 8100; // a five-digit year is not cut
    EXPECT_EQ(box_date_text(t), "Thu Jan  5 07:03:09 10000");
}

// Prints the creation-date box while the run forces GMT0 over the start value START_TZ (null:
// unset); returns the box and the second it was taken in, and checks that GMT0 is forced again
// and the start value still known afterwards.
std::string creation_date_box(const char* start_tz, std::time_t& when)
{
    const char* env_tz = std::getenv("TZ");
    std::string env_keep = env_tz ? env_tz : "";
    bool env_set = env_tz != nullptr;
    if (start_tz) setenv("TZ", start_tz, 1);
    else unsetenv("TZ");
    tzset();
    tz_force_gmt(true);
    std::string out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        when = std::time(nullptr);
        out = written(FRAME_CHARS_ASCII, [](FILE* f) {
            FILE* list = g_out_list;
            g_out_list = f;
            box_print_creation_date();
            g_out_list = list;
        });
        if (std::time(nullptr) == when) break;
    }
    const char* tz_after = std::getenv("TZ");
    EXPECT_TRUE(tz_after && std::string(tz_after) == "GMT0");
    tz_restore_original();
    const char* tz_end = std::getenv("TZ");
    if (start_tz) EXPECT_TRUE(tz_end && std::string(tz_end) == start_tz);
    else EXPECT_EQ(tz_end, nullptr);
    if (env_set) setenv("TZ", env_keep.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    return out;
}

std::string date_box(const std::tm& t)
{
    std::string line = "File creation date: " + box_date_text(t);
    std::string rule = "+" + std::string(78, '-') + "+";
    EXPECT_EQ(line.size(), 44u);
    return rule + "\n|" + sp(8) + line + sp(78 - 8 - 44) + "|\n" + rule + "\n\n";
}

// The date is the user's local time; GMT0 is in force again afterwards.
TEST(Boxes, CreationDateUsesTheUsersTimeZone)
{
    std::time_t when = 0;
    std::string out = creation_date_box("XYZ-3", when); // three hours east of Greenwich
    std::time_t shifted = when + 3 * 3600;
    std::tm east{};
    gmtime_r(&shifted, &east);
    EXPECT_EQ(out, date_box(east));
}

// Without TZ the user's zone is the system's, not the GMT0 that the run forces.
TEST(Boxes, CreationDateWithoutTzUsesTheSystemZone)
{
    const char* saved = std::getenv("TZ");
    std::string keep = saved ? saved : "";
    std::time_t when = 0;
    std::string out = creation_date_box(nullptr, when);
    unsetenv("TZ");
    tzset();
    std::tm local{};
    localtime_r(&when, &local);
    if (saved) setenv("TZ", keep.c_str(), 1);
    tzset();
    EXPECT_EQ(out, date_box(local));
}
