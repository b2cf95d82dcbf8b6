// The type-model finishing passes: name unification for C++ and kind classification. Every pass
// walks the entity table chain by chain, each chain from its head; look-ups go through indexes so
// that no pass is quadratic in the number of names.
#include "vek/model_passes.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/optbits.h"
#include "report/entity.h"
#include "vek/type_table.h"

static void model_copy_kind(TypeEntry* entry, bool with_funcptr = false);

namespace {


template <typename F>
void for_each_entry(F&& f)
{
    for (std::uint32_t c = 0; c < kNameChains; ++c)
        for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry()) f(e);
}

bool ends_with_star(const std::string& name) { return !name.empty() && name.back() == '*'; }

// The base and derived nodes of the table by the entry they name, so that the passes can
// re-point every node that names one entry to another without walking all definitions again.
struct ClassRefs {
    std::unordered_map<TypeEntry*, std::vector<BaseClassNode*>> bases;
    std::unordered_map<TypeEntry*, std::vector<DerivedNode*>> derived;
    std::vector<TypeEntry*> base_order;  // the base entries in the order they were first met

    ClassRefs()
    {
        std::unordered_set<TypeDef*> seen;
        for_each_entry([&](TypeEntry* e) {
            TypeDef* d = e->tdef();
            if (!d || !seen.insert(d).second) return;
            for (BaseClassNode* b = d->bases; b; b = b->next) {
                if (!b->base) continue;
                auto& nodes = bases[b->base];
                if (nodes.empty()) base_order.push_back(b->base);
                nodes.push_back(b);
            }
            for (DerivedNode* n = d->derived; n; n = n->next)
                if (n->derived) derived[n->derived].push_back(n);
        });
    }

    template <typename Node, typename Field>
    static void move(std::unordered_map<TypeEntry*, std::vector<Node*>>& refs, TypeEntry* from,
                     TypeEntry* to, Field field)
    {
        auto it = refs.find(from);
        if (it == refs.end()) return;
        std::vector<Node*> nodes = std::move(it->second);
        refs.erase(it);
        for (Node* n : nodes) n->*field = to;
        auto& dest = refs[to];
        dest.insert(dest.end(), nodes.begin(), nodes.end());
    }

    void repoint(TypeEntry* from, TypeEntry* to)
    {
        move(bases, from, to, &BaseClassNode::base);
        move(derived, from, to, &DerivedNode::derived);
    }

    // A base list that named a bare record, now joined to a class, names the class: the class
    // reports take only class entries as bases.
    void adopt(TypeEntry* bare, TypeEntry* cls)
    {
        if (bare->def == cls->def && bare->keyword_kind == 0 && (cls->keyword_kind & KW_CLASS_KINDS))
            repoint(bare, cls);
    }
};

bool is_defined(const TypeDef* d) { return d->uses != nullptr || (d->kind & TK_BODY); }

// A core whose body was read keeps its definition (and with it its place) against a decorated
// spelling that has none, such as "struct S *" of a cast; an empty body counts as well as members.
void fold_core_into(TypeEntry* core, TypeEntry* spelling)
{
    if (is_defined(core->tdef()) && !is_defined(spelling->tdef())) return;
    type_merge_defs(core, spelling);
}

// A base class is looked up under the keyword names that exist when its derived class is read,
// and named "class X" when none does; its definition may come later under another keyword
// ("struct X : ..." in a header read after the source). The nodes that name such an empty
// keyword name are re-pointed to the keyword name of the same class that has the definition,
// and the empty name, when nothing else uses it, is hidden as its alias.
void join_bases_named_by_another_keyword(ClassRefs& refs)
{
    static constexpr auto kClassWords = aggregate_prefixes<TK_CLASS_KINDS>();
    const std::vector<TypeEntry*> order = refs.base_order;
    for (TypeEntry* p : order) {
        TypeDef* d = p->tdef();
        if (!d || p->is_synonym == 1 || is_defined(d) || d->bases) continue;
        std::string_view name = p->name;
        std::string_view core;
        for (std::string_view w : kClassWords)
            if (name.substr(0, w.size()) == w) core = name.substr(w.size());
        if (core.empty()) continue;
        TypeEntry* k = nullptr;
        for (std::string_view w : kClassWords) {
            std::string other = std::string(w) + std::string(core);
            if (other == p->name) continue;
            TypeEntry* cand = type_lookup(other);
            if (cand && cand->tdef() && cand->def != p->def && is_defined(cand->tdef())) {
                k = cand;
                break;
            }
        }
        if (!k) continue;
        refs.repoint(p, k);
        if (!d->used_by) p->flags |= TF_ALIAS;
    }
}

// Pass 1: keyword names whose bare alias already shares their definition; base and derived
// nodes that name the bare alias are re-pointed to the keyword name.
void unify_shared_aliases(ClassRefs& refs)
{
    for_each_entry([&](TypeEntry* k) {
        if (k->is_synonym == 1 || !k->def) return;
        if (!(k->def->kind & TK_AGGREGATE) || k->keyword_kind2 == 0 || !k->tag) return;
        TypeEntry* b = type_lookup(k->tag);
        if (!b || b == k || b->def != k->def) return;
        model_copy_kind(b);
        b->flags |= TF_ALIAS;
        refs.repoint(b, k);
    });
}

// Pass 2: names that decorate the same core share its definition.
void unify_decorated_names(ClassRefs& refs)
{
    reset_visit_flags();
    std::unordered_map<std::string_view, std::vector<TypeEntry*>> by_core;
    for_each_entry([&](TypeEntry* f) {
        std::string_view key = f->name_stripped ? std::string_view(*f->name_stripped)
                                                : std::string_view(f->name);
        by_core[key].push_back(f);
    });

    for_each_entry([&](TypeEntry* e) {
        if (e->is_synonym == 1 || e->mark != 0) return;
        e->mark = 1;
        std::string_view key;
        if (ends_with_star(e->name) || e->keyword_kind == 0) {
            if (!e->name_stripped) return;
            key = *e->name_stripped;
        } else {
            if (!e->tag || !e->tag_stripped) return;
            key = *e->tag_stripped;
        }
        auto it = by_core.find(key);
        if (it == by_core.end()) return;
        for (TypeEntry* f : it->second) {
            if (f == e) continue;
            if (f->def != e->def) {
                fold_core_into(f, e);
                refs.adopt(f, e);
            }
            model_copy_kind(f);
            f->mark = 1;
        }
    });
}

// Pass 3: bare names with a definition of their own fold into their keyword name.
void unify_bare_names(ClassRefs& refs)
{
    reset_visit_flags();
    for_each_entry([&](TypeEntry* e) {
        if (e->is_synonym == 1 || e->mark != 0) return;
        e->mark = 1;
        if (e->keyword_kind == 0 || !e->tag) return;
        TypeEntry* b = type_lookup(e->tag);
        if (!b || b->def == e->def) return;
        type_merge_defs(b, e);
        model_copy_kind(b);
        b->flags |= TF_ALIAS;
        b->mark = 1;
        refs.adopt(b, e);
    });
}

// Pass 4: stripped names fold into the decorated name that carries a definition.
void unify_stripped_names()
{
    reset_visit_flags();
    for_each_entry([&](TypeEntry* e) {
        if (e->is_synonym == 1 || e->mark != 0) return;
        e->mark = 1;
        if (!e->name_stripped || *e->name_stripped == e->name) return;
        TypeEntry* s = type_lookup(*e->name_stripped);
        if (!s || s->def == e->def) return;
        fold_core_into(s, e);
        s->mark = 1;
        // A core that kept its definition stays a type of its own: a pointer or qualified
        // spelling (a cast "(struct S *)", a member "const struct S") must not hide it.
        if (s->def != e->def) return;
        model_copy_kind(s, true);
        s->flags |= TF_ALIAS;
    });
}

}  // namespace

// Copies the definition's kind into the entry's low flag bits (bit 0x04 and everything from 0x100
// up stay); with `with_funcptr` the entry's own 0x100 is dropped first.
static void model_copy_kind(TypeEntry* entry, bool with_funcptr)
{
    if (!entry || !entry->def) return;
    std::uint32_t cleared = with_funcptr ? KIND_MASK : TK_ENTRY_KINDS;
    entry->flags = (entry->flags & ~cleared) | (entry->def->kind & KIND_MASK);
}

void model_unify_cpp_names()
{
    if (!opt_on(opt_cplusplus)) return;
    ClassRefs refs;
    join_bases_named_by_another_keyword(refs);
    unify_shared_aliases(refs);
    unify_decorated_names(refs);
    unify_bare_names(refs);
    unify_stripped_names();
}

void model_classify_kinds()
{
    for_each_entry([](TypeEntry* e) {
        EntityDef* d = e->def;
        if (!d) return;
        if (d->kind & TK_PLAIN) {
            if (is_basic_type_name(e->name)) {
                d->kind = (d->kind & ~KIND_MASK) | TK_BASIC;
                model_copy_kind(e);
            } else if (d->kind & (TK_BASIC | TK_AGGREGATE)) {
                d->kind &= ~TK_PLAIN;
                model_copy_kind(e);
            }
        }
        std::uint32_t bit;
        switch (e->keyword_kind) {
        case KW_STRUCT: bit = TK_STRUCT; break;
        case KW_UNION: bit = TK_UNION; break;
        case KW_ENUM: bit = TK_ENUM; break;
        case KW_CLASS: bit = TK_CLASS; break;
        case KW_INTERFACE: bit = TK_INTERFACE; break;
        default:
            if (!is_basic_type_name(e->name)) return;
            bit = TK_BASIC;
        }
        d->kind = (d->kind & ~KIND_MASK) | bit;
        model_copy_kind(e);
    });
    for_each_entry([](TypeEntry* e) {
        if (e->def && (e->flags & TK_PLAIN) && !(e->def->kind & TK_PLAIN)) model_copy_kind(e, true);
    });
}
