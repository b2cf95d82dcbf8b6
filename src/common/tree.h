// The margins of the list file's trees: a stack of levels, each with the column of its vertical
// bar and whether more items of that level follow.
#pragma once
#include <array>
#include <cstdint>
#include <string>

struct TreeLevel {
    std::int32_t column = 0;     // 0-based column of the level's vertical bar
    std::uint32_t continues = 0; // non-zero while more items of the level follow
};

// Levels 0 to 9999; the nesting limit of -d keeps the report trees below the last one.
constexpr std::int32_t TREE_MAX_LEVELS = 10000;
extern std::array<TreeLevel, TREE_MAX_LEVELS> g_tree_levels;
// Index of the innermost level in use; -1 for none.
extern std::int32_t g_tree_level;

// A margin whose innermost column lies past TREE_FOLD_COLUMN is folded: its left part, in whole
// steps of TREE_FOLD_STEP columns, is dropped and TREE_FOLD_MARK stands in its place, so that no
// margin is wider than TREE_FOLD_COLUMN + 1 characters at any depth. The levels keep their own
// columns; only the drawing is shifted.
constexpr std::int32_t TREE_FOLD_COLUMN = 1000;
constexpr std::int32_t TREE_FOLD_STEP = 500;
constexpr char TREE_FOLD_MARK[] = "...";

// Appends the margin of levels 0 to LAST (folded as above): blanks up to each level's column and
// BAR for a level that continues, else a blank; the bar of level LAST is drawn only with
// DRAW_LAST. Returns the column reached, counted on the unfolded margin.
std::int32_t tree_append_margin(std::string& out, std::int32_t last, bool draw_last, char bar);

// Writes a newline to the list file and the margin of the next line; returns the column reached.
// On an item line the innermost level's bar is left for the item's own connector; on a line
// between items the bars of levels that have ended are not drawn.
std::int32_t tree_newline_indent(bool item_line);
