// VEK's walks over the type model: nesting levels, the further names of a definition and the
// reset of the visit marks.
#include <cstdio>

#include "common/boxes.h"
#include "common/messages.h"
#include "report/entity.h"
#include "vek/type_table.h"

// Gives each definition a nesting level, 1 without uses and otherwise one above its deepest
// target, and lists the other names that share a definition. The walks share the mark in the
// definition: the level walk sets it while a definition is on the recursion path and clears it on
// return, while the alias listing leaves it set, so the marks must be reset between them.
void reset_visit_flags()
{
    for (std::uint32_t c = 0; c < kNameChains; ++c)
        for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry()) {
            e->mark = 0;
            if (e->def) e->def->mark = 0;
        }
}

void level_compute(EntityEntry* entry)
{
    EntityDef* d = entry->def;
    d->mark = 1;
    if (!d->uses) {
        d->level = 1;
        d->mark = 0;
        return;
    }
    std::uint32_t max = 0;
    for (UseNode* u = d->uses; u; u = u->next) {
        // Of a run of consecutive uses of one target only the last is looked at.
        if (u->next && u->next->target == u->target) continue;
        EntityDef* t = u->target->def;
        // A marked target is still being computed, so the uses form a cycle; the provisional 2
        // ends it. If A and B use each other, starting at A gives B 3 and A 4.
        if (t->mark) {
            if (t->level == 0) t->level = 2;
        } else if (t->level == 0) {
            level_compute(u->target);
        }
        if (t->level > max) max = t->level;
    }
    d->level = max + 1;
    d->mark = 0;
}

void level_compute_all(std::vector<EntityEntry*>& array)
{
    reset_visit_flags();
    // Level 0 means not yet computed, which both passes below test.
    for (EntityEntry* e : array) e->def->level = e->def->uses ? 0 : 1;
    for (EntityEntry* e : array)
        if (!e->def->used_by && e->def->level == 0) level_compute(e);
    // Picks up cycles that no unused definition leads to.
    for (EntityEntry* e : array)
        if (e->def->level == 0) level_compute(e);
}

void print_aliases(std::uint32_t index, EntityEntry* const* element, std::uint32_t indent)
{
    EntityDef* d = (*element)->def;
    bool first = true;
    // A mark already set means the aliases were listed under an earlier name, so nothing is
    // printed.
    for (std::size_t i = std::size_t(index) + 1; i < g_sorted_entities.size() && d->mark == 0; ++i) {
        EntityEntry* e = g_sorted_entities[i];
        if (e->def != d) continue;
        fprintf_checked(g_out_list, "%*s%s", static_cast<int>(indent), "",
                        first ? "  alias: " : "         ");
        fputs_checked(e->name, g_out_list);
        fputs_checked("\n", g_out_list);
        first = false;
    }
    d->mark = 1;
}
