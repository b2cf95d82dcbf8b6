// Derived-class lists, inheritance heights and depths. The walks keep their own stack, so a
// long inheritance chain cannot exhaust the call stack, and a class reached again while it is
// still being measured (mutual derivation) counts as 2 instead of being entered again.
#include "vek/class_passes.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "report/entity.h"
#include "vek/type_table.h"

bool cls_is_report_class(const TypeEntry* entry)
{
    return !(entry->flags & TF_ALIAS) && !entry->has_qualifier && !entry->is_pseudo &&
           (entry->keyword_kind & KW_CLASS_KINDS);
}

void cls_build_derived_lists(std::vector<EntityEntry*>& array)
{
    // Each pair (base definition, derived entry) once, appended at the list's end; the lists may
    // already hold nodes from an earlier call. This is type_add_derived with an index, so that a
    // base with many derived classes stays linear.
    struct PairHash {
        std::size_t operator()(const std::pair<const TypeDef*, const TypeEntry*>& p) const
        {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };
    std::unordered_set<std::pair<const TypeDef*, const TypeEntry*>, PairHash> known;
    std::unordered_map<TypeDef*, DerivedNode**> tail;
    auto tail_of = [&](TypeDef* d) -> DerivedNode**& {
        auto it = tail.find(d);
        if (it != tail.end()) return it->second;
        DerivedNode** link = &d->derived;
        for (; *link; link = &(*link)->next) known.insert({d, (*link)->derived});
        return tail[d] = link;
    };

    for (EntityEntry* ee : array) {
        TypeEntry* e = type_entry(ee);
        TypeDef* d = e->tdef();
        // Interfaces derive from interfaces too; their bases belong in the lists as well.
        if (!d || !(d->kind & TK_CLASS_KINDS)) continue;
        if (!d->bases) continue;
        if (tname_has_qualifier(e->name) || tname_is_pseudo_type(e->name)) continue;
        for (BaseClassNode* b = d->bases; b; b = b->next) {
            if (!b->base || !b->base->def) continue;
            TypeDef* bd = b->base->tdef();
            DerivedNode**& link = tail_of(bd);
            if (!known.insert({bd, e}).second) continue;
            DerivedNode* node = type_alloc_derived();
            node->derived = e;
            *link = node;
            link = &node->next;
        }
    }
}

namespace {

// One inheritance measure (height over the derived lists, depth over the bases): a class without
// neighbours gets 1, any other 1 + the greatest measure of its neighbours; a neighbour in
// progress gets 2 when it has no value yet. Of a run of nodes naming one entry only the last
// counts.
template <class Node>
struct InheritanceWalk {
    Node* (*first)(TypeDef*);
    TypeEntry* (*target)(Node*);
    std::uint32_t TypeDef::*value;

    struct Frame {
        TypeDef* def;
        Node* node;
        std::uint32_t max;
    };
    std::vector<Frame> stack;

    void measure(TypeDef* start)
    {
        start->mark = 1;
        stack.push_back({start, first(start), 0});
        while (!stack.empty()) {
            Frame& f = stack.back();
            Node* n = f.node;
            if (!n) {
                f.def->*value = f.max + 1;
                f.def->mark = 0;
                stack.pop_back();
                continue;
            }
            TypeEntry* t = target(n);
            if ((n->next && target(n->next) == t) || !t || !t->def) {
                f.node = n->next;
                continue;
            }
            TypeDef* x = t->tdef();
            if (x->mark) {
                if (x->*value == 0) x->*value = 2;
            } else if (x->*value == 0) {
                // Measured first; the node is looked at again when that is done.
                x->mark = 1;
                stack.push_back({x, first(x), 0});
                continue;
            }
            if (x->*value > f.max) f.max = x->*value;
            f.node = n->next;
        }
    }
};

DerivedNode* first_derived(TypeDef* d) { return d->derived; }
TypeEntry* derived_entry(DerivedNode* n) { return n->derived; }
BaseClassNode* first_base(TypeDef* d) { return d->bases; }
TypeEntry* base_entry(BaseClassNode* n) { return n->base; }

template <class Node>
void compute(std::vector<EntityEntry*>& array, InheritanceWalk<Node> walk, bool (*first_pass)(TypeDef*))
{
    reset_visit_flags();
    for (EntityEntry* e : array) {
        TypeDef* d = type_entry(e)->tdef();
        if (d) d->*walk.value = walk.first(d) ? 0 : 1;
    }
    for (EntityEntry* e : array) {
        TypeDef* d = type_entry(e)->tdef();
        if (d && first_pass(d) && d->*walk.value == 0) walk.measure(d);
    }
    for (EntityEntry* e : array) {
        TypeDef* d = type_entry(e)->tdef();
        if (d && d->*walk.value == 0) walk.measure(d);
    }
}

}  // namespace

void cls_compute_heights(std::vector<EntityEntry*>& array)
{
    compute(array, InheritanceWalk<DerivedNode>{first_derived, derived_entry, &TypeDef::inh_height, {}},
            [](TypeDef* d) { return d->bases == nullptr; });
}

void cls_compute_depths(std::vector<EntityEntry*>& array)
{
    compute(array, InheritanceWalk<BaseClassNode>{first_base, base_entry, &TypeDef::inh_depth, {}},
            [](TypeDef* d) { return d->derived == nullptr; });
}
