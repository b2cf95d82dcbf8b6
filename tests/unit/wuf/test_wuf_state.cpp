// WUF's reading state: a file's parse starts from a clean record, the scanner's flags included,
// and gives the outer one back on every way out, the per-file stop included.
#include "wuf/wuf_state.h"

#include <gtest/gtest.h>

#include "common/messages.h"
#include "input/scan.h"

namespace {

// An includer's state in the middle of a declaration, with every field away from its start value.
void set_outer_state()
{
    g_decl_buffer = "static int f";
    g_define_buffer = "M x";
    g_control_count = 3;
    g_wuf_read.restart = {true, "int g", 4, 5};
    g_wuf_read.macro_name_dropped = true;
    g_wuf_read.funcptr_name = {true, 6, 7, 8};
    g_wuf_read.trailing_type = "long";
    g_literal_lenient = 1;
    g_in_comment = 1;
    g_ident_offset = 42;
}

void expect_outer_state()
{
    EXPECT_EQ(g_decl_buffer, "static int f");
    EXPECT_EQ(g_define_buffer, "M x");
    EXPECT_EQ(g_control_count, 3u);
    EXPECT_TRUE(g_wuf_read.restart.on);
    EXPECT_EQ(g_wuf_read.restart.text, "int g");
    EXPECT_EQ(g_wuf_read.restart.line, 4u);
    EXPECT_TRUE(g_wuf_read.macro_name_dropped);
    EXPECT_TRUE(g_wuf_read.funcptr_name.on);
    EXPECT_EQ(g_wuf_read.funcptr_name.pos, 8u);
    EXPECT_EQ(g_wuf_read.trailing_type, "long");
    EXPECT_EQ(g_literal_lenient, 1);
    EXPECT_EQ(g_in_comment, 1);
    EXPECT_EQ(g_ident_offset, 42u);
}

void expect_clean_state()
{
    EXPECT_TRUE(g_decl_buffer.empty());
    EXPECT_TRUE(g_define_buffer.empty());
    EXPECT_EQ(g_control_count, 0u);
    EXPECT_FALSE(g_wuf_read.restart.on);
    EXPECT_TRUE(g_wuf_read.restart.text.empty());
    EXPECT_FALSE(g_wuf_read.macro_name_dropped);
    EXPECT_FALSE(g_wuf_read.funcptr_name.on);
    EXPECT_TRUE(g_wuf_read.trailing_type.empty());
    EXPECT_EQ(g_literal_lenient, 0);
    EXPECT_EQ(g_in_comment, 0);
    EXPECT_EQ(g_ident_offset, 0u);
}

class ReadScope : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_wuf_read = WufReadState();
        g_literal_lenient = g_in_comment = 0;
        g_ident_offset = 0;
    }
};

TEST_F(ReadScope, AFileStartsCleanAndItsIncluderGoesOnAfterIt)
{
    set_outer_state();
    {
        WufReadScope scope;
        expect_clean_state();
        set_outer_state();  // what the include's own reading leaves
        g_decl_buffer = "int inner";
        g_control_count = 9;
    }
    expect_outer_state();
}

TEST_F(ReadScope, APerFileStopGivesTheOuterStateBack)
{
    set_outer_state();
    try {
        WufReadScope scope;
        g_decl_buffer = "int stopped";
        g_wuf_read.restart.on = false;
        g_literal_lenient = 0;
        throw FileStop{};
    } catch (const FileStop&) {
    }
    expect_outer_state();
}

// An include inside an include: each end of a file gives back its own includer's state.
TEST_F(ReadScope, NestedFilesEachGiveTheirIncluderBack)
{
    set_outer_state();
    {
        WufReadScope first;
        g_decl_buffer = "int first";
        g_control_count = 1;
        g_in_comment = 1;
        {
            WufReadScope second;
            expect_clean_state();
            g_decl_buffer = "int second";
            g_control_count = 2;
        }
        EXPECT_EQ(g_decl_buffer, "int first");
        EXPECT_EQ(g_control_count, 1u);
        EXPECT_EQ(g_in_comment, 1);
    }
    expect_outer_state();
}

}  // namespace
