// The shared start of a run: whatever an earlier run in the same process left in the scanner, the
// file contexts, the include tree, the entity view, the boxes, the pages, the log, the settings
// and the string table, the next start begins from the start values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/increc.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/strlist.h"
#include "common/strtab.h"
#include "input/scan.h"
#include "report/entity.h"
#include "report/html.h"
#include "report/rtf.h"
#include "report/run_state.h"

namespace {

TEST(RunState, AStartDropsWhatAnEarlierRunLeft)
{
    state_init_shared("VEK", "FIRST");
    // What a run leaves behind; the pointers name objects that the start must not free.
    static FileContext context;
    static PathNode path;
    static IncludeNode node;
    g_token = "word";
    g_token_class = TC_IDENT;
    g_in_comment = 1;
    g_ident_offset = 7;
    g_literal_lenient = 1;
    g_context_stack = g_cur_file = g_top_file = &context;
    g_cur_file_name = "a.c";
    g_cur_tree_node = &node;
    g_tree_node_count = 3;
    g_entity_count = 4;
    g_sorted_entities.assign(2, nullptr);
    g_path_head = g_path_tail = &path;
    g_box_chars = g_tree_chars = FRAME_CHARS_ASCII;
    g_out_list = g_out_rtf = g_out_html_stat = g_log_fp = stdout;
    g_html_name_stat = "vekstat.htm";
    g_log_echo = 1;
    g_warn_mask = 1;
    g_field_separator = ';';
    g_output_file = "other.lst";
    g_cpp_out_name = "t.i";
    g_include_level = 2;
    g_total_bytes = g_total_lines = 9;
    strlist_append("X", &g_defines);
    ASSERT_NE(str_intern_node("kept"), nullptr);

    state_init_shared("WUF", "SECOND");
    EXPECT_EQ(g_token, "");
    EXPECT_EQ(g_token_class, static_cast<std::uint32_t>(TC_ILLEGAL));
    EXPECT_EQ(g_in_comment, 0);
    EXPECT_EQ(g_ident_offset, 0u);
    EXPECT_EQ(g_literal_lenient, 0);
    EXPECT_EQ(g_context_stack, nullptr);
    EXPECT_EQ(g_cur_file, nullptr);
    EXPECT_EQ(g_top_file, nullptr);
    EXPECT_EQ(g_cur_file_name, "");
    EXPECT_EQ(g_cur_tree_node, nullptr);
    EXPECT_EQ(g_tree_node_count, 0u);
    EXPECT_EQ(g_entity_count, 0u);
    EXPECT_TRUE(g_sorted_entities.empty());
    EXPECT_EQ(g_path_head, nullptr);
    EXPECT_EQ(g_path_tail, nullptr);
    EXPECT_STREQ(g_box_chars, BOX_CHARS_CP437);
    EXPECT_STREQ(g_tree_chars, TREE_CHARS_CP437);
    EXPECT_EQ(g_out_list, nullptr);
    EXPECT_EQ(g_out_rtf, nullptr);
    EXPECT_EQ(g_out_html_stat, nullptr);
    EXPECT_EQ(g_html_name_stat, "");
    EXPECT_EQ(g_log_fp, nullptr);
    EXPECT_EQ(g_log_echo, 0);
    EXPECT_EQ(g_warn_mask, 0x3Fu);  // warning levels 1 to 6
    EXPECT_EQ(g_field_separator, '\t');
    EXPECT_EQ(g_program_name, "WUF");
    EXPECT_EQ(g_banner, "SECOND 2.59");
    EXPECT_EQ(g_output_file, "WUF.LST");
    EXPECT_EQ(g_rtf_file, "WUF.RTF");
    EXPECT_EQ(g_cpp_out_name, "");
    EXPECT_EQ(g_include_level, 0u);
    EXPECT_EQ(g_total_bytes, 0u);
    EXPECT_EQ(g_total_lines, 0u);
    EXPECT_TRUE(g_defines.empty());
    for (NameNode* chain : g_string_table) EXPECT_EQ(chain, nullptr);
    // The table's look-up index went with its chains: the text is interned afresh.
    NameNode* again = str_intern_node("kept");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(g_string_table[name_hash("kept")], again);

    state_free_shared();
    state_init_shared("VEK", "VEK (TM) C DATA LATTICE CHARTER");
}

}  // namespace
