// The nesting report: each tree starts at a type of greatest nesting level (with -na then at
// every other type with members) and follows at every step only the members whose types are the
// deepest. A type printed once is referred to by its number afterwards; a type met again below
// itself ends its branch as a recursive declaration.
#include "vek/nesting.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/boxes.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/strtab.h"
#include "common/tree.h"
#include "report/entity.h"
#include "vek/ref_print.h"
#include "vek/type_table.h"

namespace {

struct NestingWalk {
    std::uint32_t visits = 0;
    // How often each definition stands on the current path (the path is tested by definition).
    std::unordered_map<const EntityDef*, std::uint32_t> on_path;

    bool here(const EntityEntry* e) const
    {
        auto it = on_path.find(e->def);
        return it != on_path.end() && it->second != 0;
    }

    // One printed type whose rows are being written: its chosen children and the next one.
    struct Frame {
        std::vector<TypeEntry*> children;
        std::size_t index = 0;
        bool subtree_open = false;  // the child at index is being expanded below
    };

    void choose_children(TypeEntry* entry, std::vector<TypeEntry*>& children) const;
    // Writes the row of the child at f.index; true when its subtree is to follow.
    bool print_row(const Frame& f);
    void print_tree(TypeEntry* entry);
};

void NestingWalk::choose_children(TypeEntry* entry, std::vector<TypeEntry*>& children) const
{
    // Of a run of members of one type only the last counts.
    std::vector<TypeEntry*> candidates;
    for (MemberRec* m = entry->tdef()->members(); m; m = m->next_member()) {
        if (m->next_member() && m->next_member()->type() == m->type()) continue;
        if (m->type() && m->type()->def) candidates.push_back(m->type());
    }
    std::uint32_t deepest = 0;
    for (TypeEntry* t : candidates)
        if (!here(t) && t->def->level > deepest) deepest = t->def->level;

    children.clear();
    std::unordered_set<const EntityDef*> taken;
    for (TypeEntry* t : candidates) {
        bool on = here(t);
        if (((!on && t->def->level >= deepest) || (on && t->def->level == deepest)) &&
            taken.insert(t->def).second)
            children.push_back(t);
    }
}

bool NestingWalk::print_row(const Frame& f)
{
    TypeEntry* k = f.children[f.index];
    EntityDef* cd = k->def;
    bool first = f.index == 0;
    bool more = f.index + 1 < f.children.size();

    std::int32_t col = tree_newline_indent(true);
    fputc_checked(static_cast<unsigned char>(g_tree_chars[more ? FC_TEE_RIGHT : FC_BOTTOM_LEFT]),
                  g_out_list);
    if (!more) g_tree_levels[static_cast<std::size_t>(g_tree_level)].continues = 0;
    fprintf_checked(g_out_list, " %s", k->name.c_str());

    if (cd->mark) {
        bool on = here(k);
        bool written = true;
        if (!on && cd->uses)
            fprintf_checked(g_out_list, g_relations_shown_fmt, cd->item_number);
        else if (on)
            fprintf_checked(g_out_list, "%s of (%u)", g_recursive_fmt, cd->item_number);
        else
            written = false;
        if (first) {
            if (!written) fputs_checked(" ", g_out_list);
            fprintf_checked(g_out_list, " (NL %u)", static_cast<std::uint32_t>(g_tree_level + 1));
        }
        return false;
    }

    ++g_tree_level;
    cd->mark = ++visits;
    fprintf_checked(g_out_list, "  (%u)", cd->item_number);
    ref_print_kind(cd, FLAVOUR_LIST);
    if (first || cd->uses)
        fprintf_checked(g_out_list, " (NL %u)", static_cast<std::uint32_t>(g_tree_level));
    // The margin stack bounds the depth of the printed tree; deeper types stay numbered rows.
    if (g_tree_level < TREE_MAX_LEVELS) {
        ++on_path[cd];
        g_tree_levels[static_cast<std::size_t>(g_tree_level)] = {col + 3, 1};
        return true;
    }
    if (more && f.children[f.index + 1]->def->uses && cd->uses) tree_newline_indent(false);
    --g_tree_level;
    return false;
}

// The walk keeps its own stack of frames, so that a long chain of nested types does not exhaust
// the program's stack.
void NestingWalk::print_tree(TypeEntry* entry)
{
    std::vector<Frame> stack(1);
    choose_children(entry, stack[0].children);
    std::size_t depth = 1;  // frames in use; deeper ones keep their vectors for reuse
    while (depth > 0) {
        Frame& f = stack[depth - 1];
        if (f.subtree_open) {
            // Back from the subtree of the child at f.index.
            f.subtree_open = false;
            EntityDef* cd = f.children[f.index]->def;
            g_tree_levels[static_cast<std::size_t>(g_tree_level)].continues = 0;
            --on_path[cd];
            if (f.index + 1 < f.children.size() && f.children[f.index + 1]->def->uses && cd->uses)
                tree_newline_indent(false);
            --g_tree_level;
            ++f.index;
            continue;
        }
        if (f.index >= f.children.size()) {
            --depth;
            continue;
        }
        if (!print_row(f)) {
            ++f.index;
            continue;
        }
        f.subtree_open = true;
        TypeEntry* k = f.children[f.index];
        if (stack.size() == depth) stack.emplace_back();
        Frame& next = stack[depth];
        next.index = 0;
        next.subtree_open = false;
        choose_children(k, next.children);
        ++depth;
    }
}

}  // namespace

void rpt_nesting(std::vector<EntityEntry*>& array)
{
    NestingWalk walk;
    reset_visit_flags();
    entity_sort(array, cmp_entry_by_level);

    std::uint32_t greatest = 0;
    for (EntityEntry* e : array)
        if (e->def->uses && e->def->level > greatest) greatest = e->def->level;
    if (greatest < 2) return;

    std::vector<TypeEntry*> starts;
    std::unordered_set<const EntityDef*> taken;
    for (EntityEntry* e : array)
        if (e->def->level == greatest && taken.insert(e->def).second) starts.push_back(type_entry(e));
    if (opt_on(opt_nesting_all))
        for (EntityEntry* e : array)
            if (e->def->uses && taken.insert(e->def).second) starts.push_back(type_entry(e));

    bool title = false;
    for (TypeEntry* e : starts) {
        EntityDef* d = e->def;
        if (d->mark || e->name == g_possible_error_name) continue;
        if (!title) {
            box_print_title(g_out_list, "DATA STRUCTURE NESTING (option -n[a], NL...nestinglevel)",
                            -1, 1, 2);
            msg_print("writing data structure nesting (option -n[a])\n");
            title = true;
        } else {
            fputs_checked("\n", g_out_list);
        }
        d->mark = ++walk.visits;
        g_tree_level = 0;
        g_tree_levels[0] = {1, 1};
        fprintf_checked(g_out_list, "%s  (%u)", e->name.c_str(), d->item_number);
        ref_print_kind(d, FLAVOUR_LIST);
        fprintf_checked(g_out_list, " (NL %u)", 0u);
        walk.on_path[d] = 1;
        walk.print_tree(e);
        walk.on_path[d] = 0;
        fputs_checked("\n", g_out_list);
    }
    if (title) fputs_checked("\n", g_out_list);
}
