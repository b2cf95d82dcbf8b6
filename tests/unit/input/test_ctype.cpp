// Compiler types (-T) with their memory models and argument counts, the type sizes of -B and
// the -U@ list lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/optbits.h"
#include "common/state.h"
#include "input/ctype.h"
#include "vek/vek_state.h"

namespace {

// Each test runs between vek_init_state and vek_free_state, because the option calls leave their
// results in globals such as g_compiler_type and g_undefines.
class CompilerTypes : public ::testing::Test {
protected:
    void SetUp() override { vek_init_state(); }
    void TearDown() override { vek_free_state(); }
};

struct TypeCase {
    std::vector<std::string> options;  // texts after "-T", in order
    bool cplusplus;
    const char* row;                   // expected row name, null: none chosen
    // Expected g_memory_model, an index into the row's models; compared only when a row is
    // expected.
    std::uint32_t slot;
    // The table writes it as a sum so that the parts stay visible: BC31 gives 2 + 3 + 1 in C and
    // two more in C++.
    std::uint32_t arg_count;           // after ctype_count_cpp_macros
    std::string messages;
};

}  // namespace

TEST_F(CompilerTypes, NamesModelsCountsAndMessages)
{
    // A missing model and an unknown one fall back differently: BC31 alone takes its default 'L'
    // in slot 4, while BC31,X takes 'T' in slot 0. A type name must match in full, though in
    // either case, so msvc50 is found and MSC5 is not.
    const std::vector<TypeCase> cases = {
        {{"MSC70,L"}, false, "MSC70", 4, 2 + 3 + 1, ""},
        {{"msvc50"}, false, "MSVC50", 0, 2 + 2 + 1, ""},
        {{"MSVC50,L"}, false, "MSVC50", 0, 2 + 2 + 1,
         "remark option '-T': compiler type 'MSVC50' doesn't need a model description like ',L' !\n"},
        {{"MSVC22,"}, false, "MSVC22", 0, 2 + 2 + 1, ""},
        {{"BC31"}, false, "BC31", 4, 2 + 3 + 1,
         "error option '-T': no memory model specified, use 'L' as default\n"},
        {{"BC31"}, true, "BC31", 4, 2 + 3 + 1 + 2,
         "error option '-T': no memory model specified, use 'L' as default\n"},
        {{"BC31,X"}, false, "BC31", 0, 2 + 3 + 1,
         "error option '-T': unknown memory model 'X', use 'T' as default\n"},
        {{"I960,KBX"}, false, "I960", 1, 2 + 1 + 1, ""},
        {{"MSC51,X"}, false, "MSC51", 0, 2 + 2 + 1,
         "error option '-T': unknown memory model 'X', use 'S' as default\n"},
        {{"MSC70,H"}, false, "MSC70", 5, 2 + 3 + 2, ""},
        {{"GNUC222"}, true, "GNUC222", 0, 2 + 3 + 0 + 1, ""},
        {{"BC10OS2"}, true, "BC10OS2", 0, 2 + 3 + 0 + 3, ""},
        {{"foo,l"}, false, nullptr, 0, 0, "error option '-T': no/unknown compiler type specified FOO,L\n"},
        {{"MSC5"}, false, nullptr, 0, 0, "error option '-T': no/unknown compiler type specified MSC5\n"},
        {{"MSC70,L", "BC31"}, false, "MSC70", 4, 2 + 3 + 1,
         "error option '-T': redeclaration of compiler type ignored\n"},
        {{"FOO", "TC10,S"}, false, "TC10", 1, 2 + 2 + 1,
         "error option '-T': no/unknown compiler type specified FOO\n"},
    };
    for (const TypeCase& c : cases) {
        // Without the reset, the type chosen by one case would make the next case's option a
        // redeclaration, which is ignored with an error.
        ctype_reset();
        // The flag is set or cleared for every case, as it would otherwise carry over from the
        // case before.
        if (c.cplusplus) opt_set(opt_cplusplus);
        else opt_clear(opt_cplusplus);
        testing::internal::CaptureStdout();
        for (const std::string& o : c.options) {
            std::string text = o;
            opt_compiler_type(text);
        }
        // Counting happens while stdout is still captured, so anything it printed would also show
        // up in the message comparison.
        ctype_count_cpp_macros();
        std::string out = testing::internal::GetCapturedStdout();
        std::string label = c.options.back() + (c.cplusplus ? " (C++)" : "");
        EXPECT_EQ(out, c.messages) << label;
        if (!c.row) {
            EXPECT_EQ(g_compiler_type, -1) << label;
            EXPECT_EQ(ctype_current(), nullptr) << label;
            continue;
        }
        // An ASSERT, since the next line dereferences the pointer; a failure here ends the test
        // and leaves the remaining cases unrun.
        ASSERT_NE(ctype_current(), nullptr) << label;
        EXPECT_STREQ(ctype_current()->name, c.row) << label;
        EXPECT_EQ(g_memory_model, c.slot) << label;
        EXPECT_EQ(g_ctype_arg_count, c.arg_count) << label;
    }
}

TEST_F(CompilerTypes, TableRowsAreWellFormed)
{
    // Every model that is there has eight type sizes and two pointer sizes after a '*'.
    auto fields = [](const char* t) {
        // Fields are commas plus one: "0,1,2,4,4,4,8,8" has seven commas and gives 8.
        int n = 1;
        for (const char* p = t; *p; ++p) n += *p == ',';
        return n;
    };
    for (const CompilerType& row : g_compiler_types) {
        ASSERT_NE(row.models[0].name, nullptr) << row.name;
        // An empty first name marks a type without a choice of models, and such a row must have an
        // empty default too.
        bool one_model = row.models[0].name[0] == '\0';
        EXPECT_EQ(one_model, row.default_model[0] == '\0') << row.name;
        for (const MemoryModel& m : row.models) {
            // A null name ends the list when a row fills only part of its models array.
            if (!m.name) break;
            EXPECT_EQ(fields(m.type_sizes), 8) << row.name << " " << m.name;
            EXPECT_EQ(m.pointer_sizes[0], '*') << row.name << " " << m.name;
            EXPECT_EQ(fields(m.pointer_sizes + 1), 2) << row.name << " " << m.name;
        }
        // The default has to match one of the row's own model names exactly, including case.
        if (!one_model) {
            bool has_default = false;
            for (const MemoryModel& m : row.models)
                if (m.name && std::strcmp(m.name, row.default_model) == 0) has_default = true;
            EXPECT_TRUE(has_default) << row.name;
        }
    }
}

TEST_F(CompilerTypes, TypeSizesAcceptedAndRejected)
{
    struct Case {
        std::string text;
        bool ok;
        std::string sizes, pointers;
    };
    // One character too long for either side of the '*'; the last case shows that 51 characters
    // before it still pass.
    const std::string long_part(52, '1');
    const std::vector<Case> cases = {
        {"0,1,2,4,4,4,8,8*4,4", true, "0,1,2,4,4,4,8,8", "*4,4"},
        {"1*2", true, "1", "*2"},
        {"4", false, "", ""},
        {"*4", false, "", ""},
        {"1,2*", false, "", ""},
        {"1*x", false, "", ""},
        {"x1*2", false, "", ""},
        {"", false, "", ""},
        {long_part + "*4", false, "", ""},
        {"1*" + long_part, false, "", ""},
        {std::string(51, '1') + "*4", true, std::string(51, '1'), "*4"},
    };
    for (const Case& c : cases) {
        // Marker values that no case supplies: after a rejected text both must still be there,
        // even if only one half was bad, as in "1*x".
        g_type_sizes = "7";
        g_pointer_sizes = "*7";
        std::string text = c.text;
        testing::internal::CaptureStdout();
        opt_type_sizes(text);
        std::string out = testing::internal::GetCapturedStdout();
        if (c.ok) {
            EXPECT_EQ(out, "") << c.text;
            EXPECT_EQ(g_type_sizes, c.sizes) << c.text;
            EXPECT_EQ(g_pointer_sizes, c.pointers) << c.text;
        } else {
            EXPECT_EQ(out, "error option '-B': check type sizes declaration\n") << c.text;
            EXPECT_EQ(g_type_sizes, "7") << c.text;
            EXPECT_EQ(g_pointer_sizes, "*7") << c.text;
        }
    }
}

TEST_F(CompilerTypes, UndefineListLines)
{
    std::string long_name(500, 'N');
    // Expected to vanish: leading blanks, the '#' line, empty and blank lines, the carriage
    // return, the line starting with byte 0xff and the second FOO. The 500-character name must
    // arrive uncut, and LAST counts although no newline follows it.
    std::string text = "  FOO\n#comment\n\n   \nBAR\r\n\xffX\nFOO\n" + long_name + "\nLAST";
    // The stream reads directly from the string's buffer, so text must stay alive and unchanged
    // until fclose.
    FILE* f = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(f, nullptr);
    while (!std::feof(f)) opt_read_undef_line(f);
    std::fclose(f);
    // Copied into a vector so that one comparison checks content, order and the absence of extra
    // entries.
    std::vector<std::string> got(g_undefines.begin(), g_undefines.end());
    EXPECT_EQ(got, (std::vector<std::string>{"FOO", "BAR", long_name, "LAST"}));
}
