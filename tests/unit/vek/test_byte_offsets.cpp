// Member designators of the byte-offset program: the identifier of a declarator, with every
// array dimension as [0] where the offset is taken.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vek/byte_offsets.h"

namespace {

std::string designator(const char* text, bool with_index)
{
    FILE* f = std::tmpfile();
    offs_write_member(f, text, with_index);
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<char>(c));
    std::fclose(f);
    return out;
}

}  // namespace

TEST(ByteOffsets, DesignatorsOfDeclarators)
{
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
        {"", ",", ");\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(designator(c.text, true), c.indexed) << c.text;
        EXPECT_EQ(designator(c.text, false), c.plain) << c.text;
    }
}
