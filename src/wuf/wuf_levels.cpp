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
    // One key per call site, callee number above caller number: sorted, the calls from one
    // definition to another are a run of equal keys, and the calls to one callee are adjacent.
    auto key = [](std::uint64_t callee, std::uint64_t caller) { return callee << 32 | caller; };
    // The call sites of each definition are counted once here: for the key list's room and for
    // the definition's own count.
    std::size_t sites = 0;
    for (EntityDef* p : defs) {
        std::uint32_t n = 0;
        for (const UseNode* u = p->uses; u; u = u->next) ++n;
        sites += n;
        FunctionDef* fd = static_cast<FunctionDef*>(p);
        if (!fd->call_sites) fd->call_sites = n;
    }
    std::vector<std::uint64_t> calls;
    calls.reserve(sites);
    for (EntityDef* p : defs)
        for (const UseNode* n = p->uses; n; n = n->next)
            if (std::uint32_t t = number_of(n->target)) calls.push_back(key(t, p->mark));
    std::sort(calls.begin(), calls.end());
    // The definitions come in number order, so the runs of their callees follow one another;
    // each run is tallied by caller number, read off per caller node and cleared again.
    std::vector<std::uint32_t> tally(defs.size() + 1, 0);
    std::size_t next = 0;
    for (EntityDef* d : defs) {
        if (d->kind & kNodeKinds) ++g_graph_nodes;
        std::size_t first = next;
        while (next < calls.size() && (calls[next] >> 32) == d->mark) ++tally[calls[next++] & 0xFFFFFFFFu];
        for (UserNode* u = d->used_by; u; u = u->next) {
            if (d->kind & kNodeKinds) ++g_graph_connections;
            std::uint32_t caller = number_of(u->user);
            if (!caller) continue;
            std::uint32_t count = tally[caller];
            if (count == 0) continue;
            u->count += count;
            d->calls_to += count;
        }
        for (std::size_t i = first; i < next; ++i) tally[calls[i] & 0xFFFFFFFFu] = 0;
    }
    std::vector<std::uint64_t>().swap(calls);
    for (EntityEntry* e : array) e->mark = 0;
    reset_visit_flags();
}

void level_compute(EntityEntry* entry) { entity_level_walk(entry); }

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
