// The critical function call path. Each function is expanded once (the mark holds the number
// under which it was first shown), so the report is linear in the call nodes; the walk keeps
// its own stack and stops at the tree's last level, so a long chain neither exhausts the
// program's stack nor overruns the level stack.
#include "wuf/critical_path.h"

#include <string_view>
#include <unordered_set>

#include "common/boxes.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "common/tree.h"
#include "platform/terminal.h"
#include "report/entity.h"
#include "wuf/hierarchy.h"
#include "wuf/func_table.h"
#include "wuf/wuf_levels.h"
#include "wuf/wuf_state.h"

namespace {

std::uint32_t g_path_number = 0;
bool on_path(const EntityEntry* e) { return path_holds(e); }

bool has_callees(const EntityEntry* e) { return e->def->uses != nullptr; }

// "name()", with the type text in front when it ends with ':' (a class qualifier).
void print_name(const EntityEntry* e)
{
    const FunctionDef* d = fdef(e);
    std::string_view type = d->type_text ? d->type_text : "";
    if (!type.empty() && type.back() == ':') fputs_checked(type, g_out_list);
    fputs_checked(e->name, g_out_list);
    fputs_checked("()", g_out_list);
}

// The callees of F to show: those off the path with the greatest depth among the off-path
// callees, and those on the path at least that deep; in list order, each once.
void choose(const EntityEntry* f, std::vector<EntityEntry*>& chosen)
{
    chosen.clear();
    std::uint32_t greatest = 0;
    for (const UseNode* n = f->def->uses; n; n = n->next) {
        if ((n->next && n->next->target == n->target) || !n->target || !n->target->def) continue;
        if (!on_path(n->target) && n->target->def->level > greatest) greatest = n->target->def->level;
    }
    std::unordered_set<const EntityEntry*> taken;
    for (const UseNode* n = f->def->uses; n; n = n->next) {
        if ((n->next && n->next->target == n->target) || !n->target || !n->target->def) continue;
        EntityEntry* t = n->target;
        std::uint32_t level = t->def->level;
        bool here = on_path(t);
        if (((!here && level == greatest) || (here && level >= greatest)) && taken.insert(t).second)
            chosen.push_back(t);
    }
}

struct Frame {
    EntityEntry* owner;
    std::vector<EntityEntry*> chosen;
    std::size_t index = 0;
    bool subtree_open = false;
};

}  // namespace

// The critical subtree below a function already shown as a root.
static void crit_print_tree(EntityEntry* entry)
{
    std::vector<Frame> stack;
    stack.push_back({entry, {}});
    choose(entry, stack.back().chosen);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.subtree_open) {
            // Back from the subtree of the chosen callee at f.index.
            f.subtree_open = false;
            EntityEntry* t = f.chosen[f.index];
            g_tree_levels[static_cast<std::size_t>(g_tree_level)].continues = 0;
            if (f.index + 1 < f.chosen.size() && has_callees(t) && has_callees(f.chosen[f.index + 1]))
                tree_newline_indent(false);
            --g_tree_level;
            path_leave();
            ++f.index;
            continue;
        }
        if (f.index >= f.chosen.size()) {
            stack.pop_back();
            continue;
        }
        term_drop_pending_key();
        const std::size_t j = f.index;
        EntityEntry* t = f.chosen[j];
        FunctionDef* d = fdef(t);
        const bool last = j + 1 == f.chosen.size();
        std::int32_t col = tree_newline_indent(true);
        fputc_checked(static_cast<unsigned char>(g_tree_chars[last ? FC_BOTTOM_LEFT : FC_TEE_RIGHT]),
                      g_out_list);
        if (last) g_tree_levels[static_cast<std::size_t>(g_tree_level)].continues = 0;
        fputc_checked(' ', g_out_list);
        print_name(t);
        if (d->mark == 0) {
            ++g_tree_level;
            d->mark = ++g_path_number;
            fprintf_checked(g_out_list, "  (%u)", d->item_number);
            if (j == 0 || has_callees(t)) fprintf_checked(g_out_list, " (NL %d)", g_tree_level);
            if (has_callees(t) && g_tree_level + 1 < TREE_MAX_LEVELS) {
                path_enter(t);
                g_tree_levels[static_cast<std::size_t>(g_tree_level)] = {col + 3, 1};
                f.subtree_open = true;
                Frame next{t, {}};
                choose(t, next.chosen);
                stack.push_back(std::move(next));
                continue;
            }
            --g_tree_level;
            ++f.index;
            continue;
        }
        bool here = on_path(t);
        if (here) {
            fputs_checked(g_recursion_text, g_out_list);
            fprintf_checked(g_out_list, " of (%u)", d->item_number);
        } else if (has_callees(t)) {
            fprintf_checked(g_out_list, g_relations_shown_fmt, d->item_number);
        }
        if (j == 0) {
            if (!has_callees(t) && !here) fputc_checked(' ', g_out_list);
            fprintf_checked(g_out_list, " (NL %d)", g_tree_level + 1);
        }
        ++f.index;
    }
}

void rpt_critical_path(std::vector<EntityEntry*>& names)
{
    clear_marks(names);
    // The report walks the functions by call depth; the shared array keeps its name order, which
    // the reports after this one would otherwise have to sort back.
    std::vector<EntityEntry*> array = names;
    entity_sort(array, cmp_entry_by_level);
    FunctionEntry* start = func_lookup(g_start_name, nullptr, &g_entity_table[name_hash(g_start_name)], 0);

    std::uint32_t max = 0;
    for (const EntityEntry* e : array)
        if (has_callees(e) && e->def->level > max) max = e->def->level;
    if (max < 2) return;

    std::vector<EntityEntry*> roots;
    std::unordered_set<const EntityEntry*> listed;
    auto add = [&](EntityEntry* e) {
        if (listed.insert(e).second) roots.push_back(e);
    };
    if (start && start->def && start->def->level == max && g_entity_count > 1) add(start);
    for (EntityEntry* e : array)
        if (e->def->level == max) add(e);
    if (opt_on(opt_nesting_all))
        for (EntityEntry* e : array)
            if (has_callees(e)) add(e);

    g_path_number = 0;
    bool first = true;
    for (EntityEntry* root : roots) {
        FunctionDef* d = fdef(root);
        if (d->mark || root->name == g_possible_error_name) continue;
        if (first) {
            box_print_title(g_out_list, "CRITICAL FUNCTION CALL PATH (option -n[a], NL...nestinglevel)", -1, 1, 2);
            msg_print("writing critical function call path (option -n[a])\n");
            first = false;
        } else {
            fputs_checked("\n", g_out_list);
        }
        g_tree_levels[0] = {1, 1};
        g_tree_level = 0;
        d->mark = ++g_path_number;
        print_name(root);
        fprintf_checked(g_out_list, "  (%u) (NL %u)", d->item_number, 0u);
        path_clear();
        path_enter(root);
        crit_print_tree(root);
        path_clear();
        fputs_checked("\n", g_out_list);
    }
    fputs_checked("\n", g_out_list);
}
