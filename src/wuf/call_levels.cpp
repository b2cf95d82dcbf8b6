// Call counts and call depths of WUF's function graph. Both passes are linear in the number of
// call nodes; the depth walk keeps its own stack so that long call chains cannot exhaust the
// program's stack.
#include "wuf/call_levels.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "wuf/calltree.h"
#include "wuf/func_table.h"

std::uint32_t g_graph_nodes = 0;
unsigned long g_graph_connections = 0;

namespace {

// One call site: the caller's and the callee's definitions. The sites sorted by the pair make
// the number of calls from one definition to another a range of equal pairs.
struct CallPair {
    const EntityDef* caller;
    const EntityDef* callee;
    bool operator<(const CallPair& o) const
    {
        return caller != o.caller ? std::less<const EntityDef*>()(caller, o.caller)
                                  : std::less<const EntityDef*>()(callee, o.callee);
    }
};

constexpr std::uint32_t kNodeKinds = FK_DEFINED | FK_CALLED;

// A node whose successor names the same callee is left out: of a run of equal consecutive
// callees only the last counts.
bool run_continues(const UseNode* n) { return n->next && n->next->target == n->target; }

}  // namespace

void rpt_count_calls(std::vector<EntityEntry*>& array)
{
    reset_visit_flags();
    // Calls from each caller definition to each callee definition, counted over the call sites.
    std::vector<CallPair> calls;
    for (EntityEntry* e : array) {
        EntityDef* p = e->def;
        if (!p || p->mark) continue;
        p->mark = 1;
        for (const UseNode* n = p->uses; n; n = n->next)
            if (n->target && n->target->def) calls.push_back({p, n->target->def});
    }
    std::sort(calls.begin(), calls.end());
    reset_visit_flags();
    for (EntityEntry* e : array) {
        EntityDef* d = e->def;
        if (!d || d->mark) continue;
        if (d->kind & kNodeKinds) ++g_graph_nodes;
        for (UserNode* u = d->used_by; u; u = u->next) {
            if (d->kind & kNodeKinds) ++g_graph_connections;
            if (!u->user || !u->user->def) continue;
            auto [first, last] = std::equal_range(calls.begin(), calls.end(), CallPair{u->user->def, d});
            if (first == last) continue;
            auto count = static_cast<std::uint32_t>(last - first);
            u->count += count;
            d->calls_to += count;
        }
        d->mark = 1;
    }
    for (EntityEntry* e : array) {
        FunctionDef* d = fdef(e);
        if (!d || d->call_sites) continue;
        std::uint32_t n = 0;
        for (const UseNode* c = d->uses; c; c = c->next) ++n;
        d->call_sites = n;
    }
    reset_visit_flags();
}

void level_compute(EntityEntry* entry)
{
    if (!entry || !entry->def) return;
    // One frame per function on the current descent: the next callee node to consider and the
    // greatest callee depth seen so far.
    struct Frame {
        EntityDef* def;
        const UseNode* node;
        std::uint32_t greatest;
    };
    std::vector<Frame> stack;
    entry->def->mark = 1;
    stack.push_back({entry->def, entry->def->uses, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (!f.node) {
            f.def->level = f.greatest + 1;
            f.def->mark = 0;
            std::uint32_t depth = f.def->level;
            stack.pop_back();
            if (!stack.empty() && depth > stack.back().greatest) stack.back().greatest = depth;
            continue;
        }
        const UseNode* n = f.node;
        f.node = n->next;
        if (run_continues(n) || !n->target || !n->target->def) continue;
        EntityDef* t = n->target->def;
        if (!t->mark && t->level == 0) {
            t->mark = 1;
            stack.push_back({t, t->uses, 0});
            continue;  // its depth is folded into this frame when it is done
        }
        if (t->mark && t->level == 0) t->level = 2;
        if (t->level > f.greatest) f.greatest = t->level;
    }
}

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
