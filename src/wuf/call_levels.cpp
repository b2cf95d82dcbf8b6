// Call counts and call depths of WUF's function graph. Both passes are linear in the number of
// call nodes; the depth walk keeps its own stack so that long call chains cannot exhaust the
// program's stack.
#include "wuf/call_levels.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "wuf/calltree.h"
#include "wuf/func_table.h"

std::uint32_t g_graph_nodes = 0;
unsigned long g_graph_connections = 0;

namespace {

constexpr std::uint32_t kNodeKinds = FK_DEFINED | FK_CALLED;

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
    // One key per call site, callee number above caller number: sorted, the calls from one
    // definition to another are a run of equal keys, and the calls to one callee are adjacent.
    auto key = [](std::uint64_t callee, std::uint64_t caller) { return callee << 32 | caller; };
    std::size_t sites = 0;
    for (EntityDef* p : defs)
        for (const UseNode* n = p->uses; n; n = n->next) ++sites;
    std::vector<std::uint64_t> calls;
    calls.reserve(sites);
    for (EntityDef* p : defs)
        for (const UseNode* n = p->uses; n; n = n->next)
            if (n->target && n->target->def && n->target->def->mark)
                calls.push_back(key(n->target->def->mark, p->mark));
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
            if (!u->user || !u->user->def || !u->user->def->mark) continue;
            std::uint32_t count = tally[u->user->def->mark];
            if (count == 0) continue;
            u->count += count;
            d->calls_to += count;
        }
        for (std::size_t i = first; i < next; ++i) tally[calls[i] & 0xFFFFFFFFu] = 0;
    }
    std::vector<std::uint64_t>().swap(calls);
    for (EntityEntry* e : array) {
        FunctionDef* d = fdef(e);
        if (!d || d->call_sites) continue;
        std::uint32_t n = 0;
        for (const UseNode* c = d->uses; c; c = c->next) ++n;
        d->call_sites = n;
    }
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
