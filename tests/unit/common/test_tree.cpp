// Tree margins: bars of continuing levels, the item line's open column and lines between items.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/tree.h"

namespace {

struct Margin {
    std::string text;
    std::int32_t column;
};

Margin margin(const std::vector<TreeLevel>& levels, std::int32_t level, bool item_line,
              const char* chars = FRAME_CHARS_ASCII)
{
    for (std::size_t i = 0; i < levels.size(); ++i) g_tree_levels[i] = levels[i];
    g_tree_level = level;
    const char* tree = g_tree_chars;
    FILE* list = g_out_list;
    g_tree_chars = chars;
    g_out_list = std::tmpfile();
    Margin m;
    m.column = tree_newline_indent(item_line);
    std::fflush(g_out_list);
    std::rewind(g_out_list);
    for (int c; (c = std::fgetc(g_out_list)) != EOF;) m.text.push_back(static_cast<char>(c));
    std::fclose(g_out_list);
    g_out_list = list;
    g_tree_chars = tree;
    return m;
}

} // namespace

TEST(Tree, Margins)
{
    auto sp = [](std::size_t n) { return std::string(n, ' '); };
    struct Case {
        const char* what;
        std::vector<TreeLevel> levels;
        std::int32_t level;
        bool item_line;
        std::string text;
        std::int32_t column;
    } cases[] = {
        {"no level", {}, -1, true, "\n", 0},
        {"no level, between items", {}, -1, false, "\n", 0},
        {"first level item", {{1, 1}}, 0, true, "\n ", 1},
        {"item below a continuing level", {{1, 1}, {5, 1}}, 1, true, "\n |   ", 5},
        {"between items, both continue", {{1, 1}, {5, 1}}, 1, false, "\n |   |", 6},
        // The subtree of level 1 (and 2) is finished: only the bar of level 0 is drawn.
        {"below a finished subtree", {{1, 1}, {5, 0}}, 1, false, "\n |", 2},
        {"below two finished levels", {{1, 1}, {5, 0}, {8, 0}}, 2, false, "\n |", 2},
        {"finished levels between continuing ones", {{1, 1}, {5, 0}, {8, 1}}, 2, false,
         "\n |      |", 9},
        // Lowering stops at level 0, which then shows a blank.
        {"everything finished", {{1, 0}, {5, 0}}, 1, false, "\n  ", 2},
        // An item line keeps ended outer levels as blanks.
        {"item line under an ended level", {{1, 1}, {5, 0}, {8, 1}}, 2, true, "\n |      ", 8},
        // A level whose column is not to the right of the margin gets no padding.
        {"columns side by side", {{0, 1}, {1, 1}}, 1, false, "\n||", 2},
        // Deep margins are folded: past column 1000 the line is drawn whole steps of 500 to the
        // left, levels left of the shift are dropped and the mark stands for them.
        {"innermost column at the fold column", {{1, 1}, {1000, 1}}, 1, true, "\n |" + sp(998), 1000},
        {"one column past it", {{1, 1}, {499, 1}, {600, 1}, {1001, 1}}, 3, true,
         "\n..." + sp(100) + "|" + sp(400), 1001},
        {"one column past it, between items", {{1, 1}, {499, 1}, {600, 1}, {1001, 1}}, 3, false,
         "\n..." + sp(100) + "|" + sp(400) + "|", 1002},
        // Column 2000 needs a shift of 1500 to come back within the fold column.
        {"far past it", {{1, 1}, {1600, 0}, {2000, 1}}, 2, true, "\n..." + sp(100) + " " + sp(399), 2000},
        // Lowered to level 1 (column 600), the line between items is not folded at all.
        {"between items below a deep finished level", {{1, 1}, {600, 1}, {1500, 0}}, 2, false,
         "\n |" + sp(598) + "|", 601},
    };
    for (const Case& c : cases) {
        Margin m = margin(c.levels, c.level, c.item_line);
        EXPECT_EQ(m.text, c.text) << c.what;
        EXPECT_EQ(m.column, c.column) << c.what;
    }
}

TEST(Tree, CodePage437Bar)
{
    Margin m = margin({{1, 1}, {4, 1}}, 1, false, TREE_CHARS_CP437);
    EXPECT_EQ(m.text, "\n \xB3  \xB3");
    EXPECT_EQ(m.column, 5);
}

// Every line of a tree as deep as the level stack stays within the fold column, its bars stand
// where the levels' columns put them less one shift, and the column reached is the unfolded one.
TEST(Tree, MarginWidthIsBoundedAtEveryDepth)
{
    std::vector<TreeLevel> levels(TREE_MAX_LEVELS);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = {static_cast<std::int32_t>(1 + 9 * i), 1};
    for (std::int32_t level = 0; level < TREE_MAX_LEVELS; level += 37) {
        for (bool item_line : {true, false}) {
            Margin m = margin(levels, level, item_line);
            const std::int32_t inner = levels[static_cast<std::size_t>(level)].column;
            const bool folded = inner > TREE_FOLD_COLUMN;
            ASSERT_LE(m.text.size(), 1u + TREE_FOLD_COLUMN + 1) << level;
            ASSERT_EQ(m.column, inner + (item_line ? 0 : 1)) << level;
            ASSERT_EQ(m.text.compare(0, 4, "\n...") == 0, folded) << level;
            // How far left the line is drawn: nothing unfolded, whole steps less the mark folded.
            const std::int32_t offset = m.column - static_cast<std::int32_t>(m.text.size() - 1);
            ASSERT_EQ(offset == 0, !folded) << level;
            if (folded) {
                ASSERT_EQ((offset + 3) % TREE_FOLD_STEP, 0) << level;
            }
            std::size_t bars = 0;
            for (std::int32_t i = 0; i <= level; ++i) {
                std::int32_t at = levels[static_cast<std::size_t>(i)].column - offset;
                if (at < (folded ? 3 : 0) || (i == level && item_line)) continue;
                ASSERT_EQ(m.text[static_cast<std::size_t>(at) + 1], '|') << level << " " << i;
                ++bars;
            }
            EXPECT_EQ(static_cast<std::size_t>(std::count(m.text.begin(), m.text.end(), '|')), bars) << level;
        }
    }
}
