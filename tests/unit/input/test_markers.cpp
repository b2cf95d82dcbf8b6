// The marker protocol: marker words, the quoting of names and the readers of names and fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/filereg.h"
#include "common/state.h"
#include "input/markers.h"
#include "input/markers_internal.h"
#include "input/scan.h"

namespace {

// The readers under test take their characters from g_cur_file, so the fixture makes a FileContext
// of its own the current file and fills it with a literal text. No file on disk is involved.
class Markers : public ::testing::Test {
protected:
    FileContext ctx;
    void load(const std::string& text)
    {
        // A test calls load several times, so the context is initialised anew before each text
        // goes in; otherwise the read position of the previous text would carry over.
        ctx_init(&ctx);
        ctx.in_memory = 1;
        ctx.mem_buffer.assign(text.begin(), text.end());
        ctx.mem_end = text.size();
        g_cur_file = &ctx;
    }
    // ctx goes away with the fixture, so the global must not keep pointing at it.
    void TearDown() override { g_cur_file = nullptr; }
};

}  // namespace

TEST(MarkerTexts, WordsAndPlaceholder)
{
    EXPECT_EQ(marker_kind("includefile"), MarkerKind::includefile);
    EXPECT_EQ(marker_kind("includefileonce"), MarkerKind::includefileonce);
    EXPECT_EQ(marker_kind("includefileend"), MarkerKind::includefileend);
    EXPECT_EQ(marker_kind("fileend"), MarkerKind::fileend);
    EXPECT_EQ(marker_kind("once"), MarkerKind::none);
    EXPECT_EQ(marker_kind("IncludeFile"), MarkerKind::none);
    EXPECT_EQ(std::strlen(GNU_INCLUDEFILEEND_PLACEHOLDER), GNU_INCLUDEFILEEND_PLACEHOLDER_LEN);
    // the placeholder is the tail of the appended line, before its line end
    std::string tail = GNU_INCLUDEFILEEND_TAIL;
    // The 1 subtracted from the size skips the line end, the last character of the tail.
    EXPECT_EQ(tail.substr(tail.size() - 1 - GNU_INCLUDEFILEEND_PLACEHOLDER_LEN,
                          GNU_INCLUDEFILEEND_PLACEHOLDER_LEN),
              GNU_INCLUDEFILEEND_PLACEHOLDER);
}

TEST(MarkerTexts, NamesAreQuotedAndReadBackByteForByte)
{
    struct Case {
        std::string name, quoted;
    };
    // Quotes and backslashes get a backslash, control characters and bytes above ASCII three octal
    // digits (0xC3 becomes \303), and a space stays as it is. The name with a NUL needs its length
    // of 5, or the string would stop at "nul".
    const Case cases[] = {
        {"/src/main.c", "/src/main.c"},
        {"a\"b.h", "a\\\"b.h"},
        {"a\\b.h", "a\\\\b.h"},
        {"tab\there", "tab\\011here"},
        {"\xc3\xa9t\xc3\xa9.h", "\\303\\251t\\303\\251.h"},
        {std::string("nul\0x", 5), "nul\\000x"},
        {"dir name/x.h", "dir name/x.h"},
    };
    for (const Case& cs : cases) {
        EXPECT_EQ(marker_quote_name(cs.name), cs.quoted);
        EXPECT_EQ(marker_unquote_name(cs.quoted), cs.name);
    }
    // short octal escapes, and backslashes that escape nothing the writers write
    EXPECT_EQ(marker_unquote_name("a\\7b"), "a\x07" "b");
    // An escape takes at most three octal digits: \123 is 83, the letter S, and the 4 stays an
    // ordinary character.
    EXPECT_EQ(marker_unquote_name("\\1234"), "S4");
    EXPECT_EQ(marker_unquote_name("c:\\src\\x.h"), "c:\\src\\x.h");
    EXPECT_EQ(marker_unquote_name("end\\"), "end\\");
}

TEST_F(Markers, ReadName)
{
    std::string name;
    // Blanks before the closing quote are dropped from the name.
    load(" \"sub/\\303\\251.h  \" 1\n");
    EXPECT_EQ(marker_read_name(name), 1);
    EXPECT_EQ(name, "sub/\xc3\xa9.h");
    load(" 12\n");
    EXPECT_EQ(marker_read_name(name), 0);
    EXPECT_EQ(g_token, "12");
    load("");
    EXPECT_EQ(marker_read_name(name), -1);
}

TEST_F(Markers, ReadNumberFields)
{
    struct Case {
        const char* text;
        int count, result;
        std::uint32_t fields[4];
        const char* stop;  // the current token afterwards
    };
    // A line end stops the reading early and the result is the number of fields found; the end of
    // input gives -1, though the field already read keeps its value. Fields not reached become 0,
    // and -1 wraps to 0xFFFFFFFF.
    const Case cases[] = {
        {"      12  0 5 3\n", 4, 4, {12, 0, 5, 3}, "3"},
        {" 7 0 2 1/* PEV-specific! */\n", 4, 4, {7, 0, 2, 1}, "1"},
        {" 4 9/* PEV-specific! */\n", 2, 2, {4, 9, 0, 0}, "9"},
        {" 0        0\n", 4, 2, {0, 0, 0, 0}, "\n"},
        {" 5\n", 2, 1, {5, 0, 0, 0}, "\n"},
        {" -1 2\n", 2, 2, {0xFFFFFFFFu, 2, 0, 0}, "2"},
        {" 3", 2, -1, {3, 0, 0, 0}, "\xff"},
    };
    for (const Case& cs : cases) {
        load(cs.text);
        // Starting from 99 shows that the reader itself writes the zeros of the missing fields.
        std::uint32_t got[4] = {99, 99, 99, 99};
        EXPECT_EQ(marker_read_numbers(got, cs.count), cs.result) << cs.text;
        for (int i = 0; i < cs.count; ++i) EXPECT_EQ(got[i], cs.fields[i]) << cs.text << " field " << i;
        EXPECT_EQ(g_token, cs.stop) << cs.text;
    }
}
