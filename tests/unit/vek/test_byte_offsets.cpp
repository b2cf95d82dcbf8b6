// Member designators of the byte-offset program: the identifier of a declarator, with every
// array dimension as [0] where the offset is taken.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vek/byte_offsets.h"
#include "vek/byte_offsets_internal.h"

namespace {

// Returns exactly what offs_write_member writes for a declarator. The function writes to a stdio
// stream, so the text goes through a temporary file and is read back whole, terminator and newline
// included.
std::string designator(const char* text, bool with_index)
{
    FILE* f = std::tmpfile();
    offs_write_member(f, text, with_index);
    // Reading after writing on the same stream needs a reposition in between; this also goes back
    // to the first byte.
    std::rewind(f);
    std::string out;
    // c is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<char>(c));
    std::fclose(f);
    return out;
}

}  // namespace

TEST(ByteOffsets, DesignatorsOfDeclarators)
{
    // The indexed form ends in a comma, the plain one closes the call and the line. "a[4][2]"
    // gives "a[0][0]," or "a);"; an unclosed "buf[" still counts as one dimension, and empty text
    // leaves the terminator alone.
    const struct {
        const char* text;
        const char* indexed;
        const char* plain;
    } cases[] = {
        {"x", "x,", "x);\n"},
        {"*p", "p,", "p);\n"},
        {"**pp", "pp,", "pp);\n"},
        {"(*fp)(int)", "fp,", "fp);\n"},
        {"a[4][2]", "a[0][0],", "a);\n"},
        {"*names[N_MAX]", "names[0],", "names);\n"},
        {"buf[", "buf[0],", "buf);\n"},
        // A dimension is any text: brackets nest in it and a string in it may hold one.
        {"m[sizeof(b[2])][3]", "m[0][0],", "m);\n"},
        {"ip[sizeof(\"]:[\")][2]", "ip[0][0],", "ip);\n"},
        {"", ",", ");\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(designator(c.text, true), c.indexed) << c.text;
        EXPECT_EQ(designator(c.text, false), c.plain) << c.text;
    }
}

TEST(ByteOffsets, TypeTextThatMayReachTheProgram)
{
    // At most one tag word and a single space may precede the name. Other spaces, commas and '*'
    // pass only inside balanced angle brackets: "Box<int, 4>" is accepted, "a,b" and "struct  S"
    // are not.
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"S", true},
        {"struct z_stream_s", true},
        {"union u", true},
        {"class ns::S", true},
        {"ns::Outer::Inner", true},
        {"::S", true},
        {"Box<int, 4>", true},
        {"std::map<int, char *>", true},
        {"A<B<int>>", true},
        {"_S$1", true},
        {"", false},
        {"struct", false},
        {"struct ", false},
        {"a b", false},
        {"point_t x", false},
        {"unsigned long int", false},
        {"struct union u", false},
        {"struct S *", false},
        {"S&", false},
        {"S[4]", false},
        {"(*fp)(int)", false},
        {")", false},
        {"union u);puts(\"x\");return;//", false},
        {" S", false},
        {"S ", false},
        {"struct  S", false},
        {"1S", false},
        {"S:3", false},
        {"ns::", false},
        {"Box<int", false},
        {"Box>", false},
        {"<int>", false},
        {"a,b", false},
        {"S\n", false},
        {"caf\xc3\xa9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(offs_is_type_text(c.name), c.ok) << c.name;
}
