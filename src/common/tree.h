// The margins of the list file's trees: a stack of levels, each with the column of its vertical
// bar and whether more items of that level follow.
#pragma once
#include <array>
#include <cstdint>

struct TreeLevel {
    std::int32_t column = 0;     // 0-based column of the level's vertical bar
    std::uint32_t continues = 0; // non-zero while more items of the level follow
};

// Levels 0 to 9999; the nesting limit of -d keeps the report trees below the last one.
constexpr std::int32_t TREE_MAX_LEVELS = 10000;
extern std::array<TreeLevel, TREE_MAX_LEVELS> g_tree_levels;
// Index of the innermost level in use; -1 for none.
extern std::int32_t g_tree_level;

// Writes a newline to the list file and the margin of the next line; returns the column reached.
// On an item line the innermost level's bar is left for the item's own connector; on a line
// between items the bars of levels that have ended are not drawn.
std::int32_t tree_newline_indent(bool item_line);
