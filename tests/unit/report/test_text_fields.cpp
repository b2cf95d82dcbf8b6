// CSV-style quoting of the separator-formatted text files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/text_fields_internal.h"

// Pins down when a field is wrapped in double quotes: it holds the row's own separator, a quote, a
// line feed or a carriage return. Inner quotes are doubled, so a lone quote becomes four
// characters, and a semicolon in a tab-separated row stays bare.
TEST(TextFields, QuotesOnlyWhatWouldBreakTheRow)
{
    struct Case {
        std::string in;
        char sep;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"struct point", '\t', "struct point"},
        {"", '\t', ""},
        {"a;b", ';', "\"a;b\""},
        {"a;b", '\t', "a;b"},
        {"a\tb", '\t', "\"a\tb\""},
        {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
        {"\"", ',', "\"\"\"\""},
        {"line\nbreak", ',', "\"line\nbreak\""},
        {"cr\rhere", ',', "\"cr\rhere\""},
        {"/src/a,b.c", ',', "\"/src/a,b.c\""},
    };
    for (const Case& c : cases) EXPECT_EQ(text_field(c.in, c.sep), c.out) << c.in;
}

TEST(TextFields, RowJoinsQuotedFields)
{
    EXPECT_EQ(text_row({"DATA TYPE", "FILE", "LINE"}, ';'), "DATA TYPE;FILE;LINE\n");
    // Only the path holds the separator.
    EXPECT_EQ(text_row({"x", "/d/a;b.c", "12"}, ';'), "x;\"/d/a;b.c\";12\n");
    EXPECT_EQ(text_row({"only"}, '\t'), "only\n");
}
