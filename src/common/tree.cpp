// Tree margins of the list file: blanks up to each level's column and a vertical bar for every
// level that continues; margins of very deep trees are folded.
#include "common/tree.h"

#include "common/boxes.h"
#include "common/messages.h"

std::array<TreeLevel, TREE_MAX_LEVELS> g_tree_levels{};
std::int32_t g_tree_level = 0;

std::int32_t tree_append_margin(std::string& out, std::int32_t last, bool draw_last, char bar)
{
    if (last < 0) return 0;
    if (last >= TREE_MAX_LEVELS) last = TREE_MAX_LEVELS - 1;

    // Columns grow with the level, so the levels a folded line shows are the innermost ones down
    // to the first that lies left of the shift; the walk is as long as the line it draws.
    constexpr std::int32_t mark = static_cast<std::int32_t>(sizeof TREE_FOLD_MARK - 1);
    const std::int64_t inner = g_tree_levels[static_cast<std::size_t>(last)].column;
    std::int64_t shift = 0;
    std::int32_t first = 0;
    if (inner > TREE_FOLD_COLUMN) {
        std::int64_t over = inner + mark - TREE_FOLD_COLUMN;
        shift = (over + TREE_FOLD_STEP - 1) / TREE_FOLD_STEP * TREE_FOLD_STEP;
        first = last;
        while (first > 0 && g_tree_levels[static_cast<std::size_t>(first) - 1].column >= shift)
            --first;
        out.append(TREE_FOLD_MARK, static_cast<std::size_t>(mark));
    }

    // col is the column of the unfolded margin; a folded one is drawn shift - mark to the left.
    std::int64_t col = shift == 0 ? 0 : shift;
    for (std::int32_t i = first; i <= last; ++i) {
        const TreeLevel& level = g_tree_levels[static_cast<std::size_t>(i)];
        if (level.column > col) {
            out.append(static_cast<std::size_t>(level.column - col), ' ');
            col = level.column;
        }
        if (i == last && !draw_last) break;
        out.push_back(level.continues ? bar : ' ');
        ++col;
    }
    return static_cast<std::int32_t>(col);
}

std::int32_t tree_newline_indent(bool item_line)
{
    std::int32_t last = g_tree_level;
    if (last >= TREE_MAX_LEVELS) last = TREE_MAX_LEVELS - 1;
    if (!item_line && last >= 1)
        while (last > 0 && !g_tree_levels[static_cast<std::size_t>(last)].continues) --last;

    // The margin is collected and written with one call; the buffer keeps its capacity.
    static std::string margin;
    margin.assign(1, '\n');
    std::int32_t col = tree_append_margin(margin, last, !item_line, g_tree_chars[FC_VERTICAL]);
    fwrite_checked(margin.data(), 1, margin.size(), g_out_list);
    return col;
}
