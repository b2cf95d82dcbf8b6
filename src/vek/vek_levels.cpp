// VEK's walks over the type model: use counts (a member of type T in S is a call from S to T),
// nesting levels, the further names of a definition and the reset of the visit marks.
#include "vek/vek_levels.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "common/boxes.h"
#include "common/messages.h"
#include "report/entity.h"
#include "vek/type_table.h"

namespace {

// A type of these kinds is a node of the graph even when nothing uses it and it uses nothing.
constexpr std::uint32_t kNodeKinds = TK_BASIC | TK_ANON | TK_AGGREGATE;

// Positions of the names of each definition in the sorted array, so that listing the further
// names of an item does not scan the rest of the array on every call. The positions of a
// definition are trusted while the array is the same one and each still holds a name of that
// definition (a re-sort that moved any of them forces a rebuild, once per re-sort).
struct AliasPositions {
    const EntityEntry* const* data = nullptr;
    std::size_t size = 0;
    std::unordered_map<const EntityDef*, std::vector<std::uint32_t>> of;

    const std::vector<std::uint32_t>& positions(const EntityDef* d)
    {
        const std::vector<EntityEntry*>& a = g_sorted_entities;
        if (data == a.data() && size == a.size()) {
            auto it = of.find(d);
            if (it != of.end()) {
                bool valid = true;
                for (std::uint32_t p : it->second)
                    if (a[p]->def != d) valid = false;
                if (valid) return it->second;
            }
        }
        of.clear();
        data = a.data();
        size = a.size();
        for (std::uint32_t i = 0; i < a.size(); ++i) of[a[i]->def].push_back(i);
        return of[d];
    }
};

AliasPositions g_alias_positions;

}  // namespace

std::uint32_t g_graph_nodes = 0;
std::uint64_t g_graph_connections = 0;

void rpt_count_uses(std::vector<EntityEntry*>& array)
{
    reset_visit_flags();
    // Members of each owner definition per member-type definition, counted once per owner, so
    // that a structure with many members is not walked once per member type.
    std::unordered_map<const EntityDef*, std::unordered_map<const EntityDef*, std::uint32_t>> of_owner;
    auto members_of_type = [&](const EntityDef* owner, const EntityDef* type) -> std::uint32_t {
        auto it = of_owner.find(owner);
        if (it == of_owner.end()) {
            it = of_owner.emplace(owner, std::unordered_map<const EntityDef*, std::uint32_t>()).first;
            for (const UseNode* m = owner->uses; m; m = m->next)
                if (m->target) ++it->second[m->target->def];
        }
        auto c = it->second.find(type);
        return c == it->second.end() ? 0 : c->second;
    };

    for (EntityEntry* e : array) {
        EntityDef* d = e->def;
        if (d->mark) continue;
        if ((d->kind & kNodeKinds) || d->used_by || d->uses) ++g_graph_nodes;
        for (UserNode* u = d->used_by; u; u = u->next) {
            ++g_graph_connections;
            std::uint32_t n = u->user && u->user->def ? members_of_type(u->user->def, d) : 0;
            u->count += n;
            d->calls_to += n;
        }
        d->mark = 1;
    }
    for (EntityEntry* e : array) {
        TypeDef* d = type_entry(e)->tdef();
        if (d->member_count) continue;
        for (const MemberRec* m = d->members(); m; m = m->next_member()) {
            ++d->member_count;
            if (m->target && m->target->def && m->target->def->uses) ++d->composite_member_count;
        }
    }
    reset_visit_flags();
}

void reset_visit_flags()
{
    for (std::uint32_t c = 0; c < kNameChains; ++c)
        for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry()) {
            e->mark = 0;
            if (e->def) e->def->mark = 0;
        }
}

static void level_compute(EntityEntry* entry) { entity_level_walk(entry); }

void level_compute_all(std::vector<EntityEntry*>& array)
{
    g_alias_positions = AliasPositions();  // a new report run: nothing cached is valid
    reset_visit_flags();
    for (EntityEntry* e : array) e->def->level = e->def->uses ? 0 : 1;
    for (EntityEntry* e : array)
        if (!e->def->used_by && e->def->level == 0) level_compute(e);
    for (EntityEntry* e : array)
        if (e->def->level == 0) level_compute(e);
}

void print_aliases(std::uint32_t index, EntityEntry* const* element, std::uint32_t indent)
{
    EntityDef* d = (*element)->def;
    if (d->mark == 0) {
        bool first = true;
        for (std::uint32_t i : g_alias_positions.positions(d)) {
            if (i <= index) continue;
            fprintf_checked(g_out_list, "%*s%s", static_cast<int>(indent), "",
                            first ? "  alias: " : "         ");
            fputs_checked(g_sorted_entities[i]->name, g_out_list);
            fputs_checked("\n", g_out_list);
            first = false;
        }
    }
    d->mark = 1;
}
