// The include reports of the list file: the source - include file dependency list (-M) and the
// include file hierarchy tree (-filetree).
#include <vector>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tree.h"
#include "input/include.h"
#include "platform/terminal.h"

// Sources scanned as top-level sources and included by no other source.
static bool is_report_source(const FileRecord* r)
{
    return (r->FLAG & FILE_SCANNED) && !(r->FLAG & FILE_INCLUDED);
}

void rep_include_dependencies()
{
    bool any = false;
    for (FileRecord* r = g_file_list; r; r = r->next) {
        if (!is_report_source(r)) continue;
        if (!any) {
            box_print_title(g_out_list, "SOURCE FILE - INCLUDE FILE DEPENDENCY (option -M)", -1, 1, 1);
            msg_print("writing source file - include file dependency (option -M)\n");
            any = true;
        }
        fprintf_checked(g_out_list, "\n%s%s :\n", r->dir.c_str(), r->name.c_str());
        if (!r->includes) {
            fputs_checked("        no files included\n", g_out_list);
            continue;
        }
        for (IncludeRef* e = r->includes; e; e = e->next) {
            fprintf_checked(g_out_list, "        %s%s", e->file->dir.c_str(), e->file->name.c_str());
            if (e->count > 1) fprintf_checked(g_out_list, " (%u * included)", e->count);
            fputs_checked("\n", g_out_list);
        }
    }
    if (any) fputs_checked("\n", g_out_list);
}

// The nodes below one tree line, level by level. The walk keeps its own stack: a tree read
// from a database may be as deep as the level stack allows.
static void rep_include_tree_level(IncludeNode* first)
{
    term_drop_pending_key();
    // The node being written at each open level; null once the level's last sibling is done.
    std::vector<IncludeNode*> open{first};
    while (!open.empty()) {
        IncludeNode* n = open.back();
        if (!n) {
            open.pop_back();
            if (open.empty()) break;
            // The subtree of the node that the outer level stands at is done.
            IncludeNode* owner = open.back();
            g_tree_levels[g_tree_level].continues = 0;
            if (owner->next) {
                tree_newline_indent(false);
                g_indent_gap = 1;
            }
            --g_tree_level;
            open.back() = owner->next;
            continue;
        }
        std::int32_t col = tree_newline_indent(true);
        if (n->next) {
            fprintf_checked(g_out_list, "%c ", g_tree_chars[FC_TEE_RIGHT]);
        } else {
            fprintf_checked(g_out_list, "%c ", g_tree_chars[FC_BOTTOM_LEFT]);
            g_tree_levels[g_tree_level].continues = 0;
        }
        fprintf_checked(g_out_list, "%s%s", n->file->dir.c_str(), n->file->name.c_str());
        g_indent_gap = 0;
        // The level stack has room for 10000 levels: deeper subtrees are not drawn.
        if (n->child && g_tree_level + 1 < TREE_MAX_LEVELS) {
            ++g_tree_level;
            g_tree_levels[g_tree_level].column = col + 3;
            g_tree_levels[g_tree_level].continues = 1;
            term_drop_pending_key();
            open.push_back(n->child);
            continue;
        }
        open.back() = n->next;
    }
}

void rep_include_tree()
{
    bool any = false;
    for (FileRecord* r = g_file_list; r; r = r->next) {
        if (!is_report_source(r)) continue;
        if (!any) {
            box_print_title(g_out_list, "INCLUDE FILE HIERARCHY TREE (option -filetree)", -1, 1, 1);
            msg_print("writing include file hierarchy tree (option -filetree)\n");
            any = true;
        }
        fprintf_checked(g_out_list, "\n%s%s", r->dir.c_str(), r->name.c_str());
        if (r->tree && r->tree->child) {
            g_tree_level = 0;
            g_tree_levels[0].column = 1;
            g_tree_levels[0].continues = 1;
            g_indent_gap = 0;
            rep_include_tree_level(r->tree->child);
        } else {
            fputs_checked("        no files included", g_out_list);
        }
        fputs_checked("\n", g_out_list);
    }
    if (any) fputs_checked("\n", g_out_list);
}
