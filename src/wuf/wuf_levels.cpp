// WUF's walks over the function graph: call counts, call depths, the further names of a
// definition ("alias:" lines) and the reset of the visit marks. The passes are linear in the
// number of call nodes; the depth walk keeps its own stack so that long call chains cannot
// exhaust the program's stack.
#include "wuf/wuf_levels.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/boxes.h"
#include "common/messages.h"
#include "wuf/func_table.h"

std::uint32_t g_graph_nodes = 0;
unsigned long g_graph_connections = 0;

namespace {

constexpr std::uint32_t kNodeKinds = FK_DEFINED | FK_CALLED;

// Positions of the names of each definition in the array as last sorted by a report.
std::unordered_map<const EntityDef*, std::vector<std::uint32_t>> g_alias_positions;
const std::vector<EntityEntry*>* g_alias_array = nullptr;

}  // namespace

void rpt_count_calls(std::vector<EntityEntry*>& array)
{
    reset_visit_flags();
    // Each definition once, in the order of its first entry; its mark holds its number (from 1).
    std::vector<EntityDef*> defs;
    defs.reserve(array.size());
    for (EntityEntry* e : array) {
        EntityDef* d = e->def;
        if (!d || d->mark) continue;
        defs.push_back(d);
        d->mark = static_cast<std::uint32_t>(defs.size());
    }
    // Each entry of the array carries its definition's number too, so that the walks below read
    // it from the entry a node names, one step short of the definition.
    for (EntityEntry* e : array)
        if (e->def) e->mark = e->def->mark;
    auto number_of = [](const EntityEntry* e) -> std::uint32_t {
        if (!e) return 0;
        if (e->mark) return e->mark;
        return e->def ? e->def->mark : 0;
    };
    // The callers of each call site, grouped by callee number (a counting sort): FIRST[t + 1]
    // counts the sites that call definition t, then, summed up, ends their slice; each site is
    // put at the end of its slice's free part, so that afterwards FIRST[t + 1] to FIRST[t + 2]
    // are the sites that call definition t (the order within a slice does not matter). The sites
    // of each definition are counted in the same walk for its own count.
    std::vector<std::uint32_t> first(defs.size() + 3, 0);
    for (EntityDef* p : defs) {
        std::uint32_t n = 0;
        for (const UseNode* u = p->uses; u; u = u->next, ++n)
            if (std::uint32_t t = number_of(u->target)) ++first[t + 1];
        FunctionDef* fd = static_cast<FunctionDef*>(p);
        if (!fd->call_sites) fd->call_sites = n;
    }
    for (std::size_t t = 1; t < first.size(); ++t) first[t] += first[t - 1];
    std::vector<std::uint32_t> callers(first.back());
    for (EntityDef* p : defs)
        for (const UseNode* u = p->uses; u; u = u->next)
            if (std::uint32_t t = number_of(u->target)) callers[--first[t + 1]] = p->mark;
    // Each callee's sites are tallied by caller number, read off per caller node and cleared
    // again.
    std::vector<std::uint32_t> tally(defs.size() + 1, 0);
    for (EntityDef* d : defs) {
        if (d->kind & kNodeKinds) ++g_graph_nodes;
        const std::uint32_t* from = callers.data() + first[d->mark + 1];
        const std::uint32_t* to = callers.data() + first[d->mark + 2];
        for (const std::uint32_t* c = from; c != to; ++c) ++tally[*c];
        for (UserNode* u = d->used_by; u; u = u->next) {
            if (d->kind & kNodeKinds) ++g_graph_connections;
            std::uint32_t caller = number_of(u->user);
            if (!caller) continue;
            std::uint32_t count = tally[caller];
            if (count == 0) continue;
            u->count += count;
            d->calls_to += count;
        }
        for (const std::uint32_t* c = from; c != to; ++c) tally[*c] = 0;
    }
    for (EntityEntry* e : array) e->mark = 0;
    reset_visit_flags();
}

static void level_compute(EntityEntry* entry) { entity_level_walk(entry); }

void level_compute_all(std::vector<EntityEntry*>& array)
{
    reset_visit_flags();
    for (EntityEntry* e : array)
        if (e->def) e->def->level = e->def->uses ? 0 : 1;
    for (EntityEntry* e : array)
        if (e->def && !e->def->used_by && e->def->level == 0) level_compute(e);
    for (EntityEntry* e : array)
        if (e->def && e->def->level == 0) level_compute(e);
}

void reset_visit_flags()
{
    for (std::uint32_t c = 0; c < kNameChains; ++c)
        for (EntityEntry* e = g_entity_table[c]; e; e = e->next)
            if (e->def) e->def->mark = 0;
}

void clear_marks(const std::vector<EntityEntry*>& array)
{
    for (EntityEntry* e : array)
        if (e->def) e->def->mark = 0;
}

void alias_positions_rebuild(const std::vector<EntityEntry*>& array)
{
    g_alias_positions.clear();
    g_alias_array = &array;
    // The marks count the names of each definition first, so that only definitions with further
    // names get an entry; they are all clear again afterwards.
    for (EntityEntry* e : array)
        if (e->def) ++e->def->mark;
    for (std::uint32_t i = 0; i < array.size(); ++i)
        if (array[i]->def && array[i]->def->mark > 1) g_alias_positions[array[i]->def].push_back(i);
    clear_marks(array);
}

void print_aliases(std::uint32_t index, EntityEntry* const* element, std::uint32_t indent)
{
    EntityDef* d = (*element)->def;
    if (!d) return;
    if (d->mark == 0) {
        auto it = g_alias_positions.find(d);
        bool first = true;
        if (it != g_alias_positions.end() && g_alias_array) {
            const std::vector<EntityEntry*>& a = *g_alias_array;
            for (std::uint32_t i : it->second) {
                if (i <= index || i >= a.size() || a[i]->def != d) continue;
                const EntityEntry* alias = a[i];
                fprintf_checked(g_out_list, "%*s%s", static_cast<int>(indent), "",
                                first ? "  alias: " : "         ");
                fputs_checked(alias->name, g_out_list);
                bool bare = (alias->flags & FK_LINK) && !(d->kind & (FK_PROTOTYPE | FK_CALLED));
                fputs_checked(bare ? "\n" : "()\n", g_out_list);
                first = false;
            }
        }
    }
    d->mark = 1;
}
