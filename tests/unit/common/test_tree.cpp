// Tree margins: bars of continuing levels, the item line's open column and lines between items.
#include <gtest/gtest.h>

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
