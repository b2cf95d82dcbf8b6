// Tree margins of the list file: blanks up to each level's column and a vertical bar for every
// level that continues.
#include "common/tree.h"

#include <string>

#include "common/boxes.h"
#include "common/messages.h"

std::array<TreeLevel, TREE_MAX_LEVELS> g_tree_levels{};
std::int32_t g_tree_level = 0;

std::int32_t tree_newline_indent(bool item_line)
{
    std::int32_t last = g_tree_level;
    if (last >= TREE_MAX_LEVELS) last = TREE_MAX_LEVELS - 1;
    if (!item_line && last >= 1)
        while (last > 0 && !g_tree_levels[last].continues) --last;

    // The margin is collected and written with one call; the buffer keeps its capacity.
    static std::string margin;
    margin.assign(1, '\n');
    std::int32_t col = 0;
    for (std::int32_t i = 0; i <= last; ++i) {
        const TreeLevel& level = g_tree_levels[i];
        if (level.column > col) {
            margin.append(static_cast<std::size_t>(level.column - col), ' ');
            col = level.column;
        }
        if (item_line && i == last) break;
        margin.push_back(level.continues ? g_tree_chars[FC_VERTICAL] : ' ');
        ++col;
    }
    fwrite_checked(margin.data(), 1, margin.size(), g_out_list);
    return col;
}
