// The #define links of the function table: a name #defined (or -D) to another shares that
// name's definition; the merges of definitions, and the definition of its own that a name gets
// when a body is written for it while it shares another's.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/state.h"
#include "input/include.h"
#include "wuf/func_table.h"
#include "wuf/func_table_internal.h"
#include "wuf/wuf_state.h"

using namespace ftab;

namespace {

// Where a #define (or -D) made an entry an alias of another name, and the entry of that name: a
// later #define of the same name to another name keeps this first link, a tag of the alias names
// this place, and when the name linked to gets a body of its own its aliases go with it.
struct LinkPlace {
    const FileRecord* file;
    std::uint32_t line;
    FunctionEntry* target;
};
std::unordered_map<const FunctionEntry*, LinkPlace> g_link_places;
// The aliases linked to each entry, in the order they were linked.
std::unordered_map<const FunctionEntry*, std::vector<FunctionEntry*>> g_linked_to;
// Per spelled name, in link order: the entries of this name that #defines linked; and per name
// and file of the #define, the names #defined to an entry of this name. Few names take part in
// links, so they are kept beside the name indexes rather than in each of them.
struct NameLinks {
    std::vector<FunctionEntry*> linked;
};
std::unordered_map<const FuncNameIndex*, NameLinks> g_name_links;
struct NameInFile {
    const FuncNameIndex* name;
    const FileRecord* file;
    bool operator==(const NameInFile& o) const { return name == o.name && file == o.file; }
};
struct NameInFileHash {
    std::size_t operator()(const NameInFile& k) const
    {
        return std::hash<const void*>()(k.name) * 31 + std::hash<const void*>()(k.file);
    }
};
std::unordered_map<NameInFile, std::vector<FunctionEntry*>, NameInFileHash> g_links_in_file;

// The alias whose #define gives the place of a node that only links made: of several, the one
// whose name is first in byte order, so that the place does not depend on the file order.
std::unordered_map<const FunctionEntry*, const FunctionEntry*> g_place_alias;

// Alias A was linked to B at the current place (the #define's line).
void place_at_first_alias(FunctionEntry* b, const FunctionEntry* a)
{
    FunctionDef* d = fdef(b);
    if (!d || d->owner != b || !(d->kind & FK_LINK) || (d->kind & kDeclaredKinds))
        return;
    auto [at, made] = g_place_alias.emplace(b, a);
    if (!made && a->name < at->second->name) {
        func_stamp_place(d);
        at->second = a;
    }
}

const NameLinks* name_links(const FuncNameIndex* ni)
{
    auto it = g_name_links.find(ni);
    return it == g_name_links.end() ? nullptr : &it->second;
}

void note_link_place(FunctionEntry* a, FunctionEntry* target)
{
    const FileContext* c = g_cur_file;
    const FileRecord* file = current_place_record();
    if (g_link_places.emplace(a, LinkPlace{file, c ? c->line : 0, target}).second) {
        g_linked_to[target].push_back(a);
        g_links_in_file[NameInFile{name_index_of(target), file}].push_back(a);
        g_name_links[name_index_of(a)].linked.push_back(a);
    }
}

void warn_macro_declared(const FunctionEntry* a, const FileRecord* file, std::uint32_t line,
                         std::uint32_t kind)
{
    if (!warn_level(1))
        return;
    std::string name = file ? file->name : std::string();
    msg_warning("macro name '%s' already declared, first declaration in <%s, %u>, status %s\n",
                a->name.c_str(), name.c_str(), line, func_kind_letters(kind).c_str());
}

// Runs FN with the current context's line counter set to LINE.
template <class Fn>
auto with_line(std::uint32_t line, Fn fn)
{
    FileContext* ctx = g_cur_file;
    if (!ctx)
        return fn();
    std::uint32_t saved = ctx->line;
    ctx->line = line;
    struct Restore {
        FileContext* c;
        std::uint32_t v;
        ~Restore() { c->line = v; }
    } restore{ctx, saved};
    return fn();
}

}  // namespace

// ---- links and merges ----

// The entry a #define of an alias to NAME links to: the one a call of NAME would reach here (a
// static function of another unit too), so that calls of the alias and of the name are one.
static FunctionEntry* link_target(std::string_view name)
{
    return func_lookup(name, nullptr, nullptr, FK_CALLED);
}

// A further entry of NAME that shares D's definition.
static FunctionEntry* new_sharing_name(std::string_view name, FunctionDef* d)
{
    FunctionEntry** chain = &g_entity_table[name_hash(name)];
    FunctionEntry* n = func_alloc_entry(chain);
    if (!*chain)
        *chain = n;
    n->name = std::string(name);
    n->def = d;
    add_sharing(d, n);
    d->name_count++;
    index_entry(n);
    return n;
}

FunctionEntry* func_record_link(std::string_view target_in, std::string_view alias_in,
                                std::uint32_t kind, std::uint32_t line)
{
    // Everything here, the warnings too, belongs to the line of the #define.
    return with_line(line, [&]() -> FunctionEntry* {
        std::string alias = alias_in.empty() ? g_possible_error_name : std::string(alias_in);
        std::string target = target_in.empty() ? g_possible_error_name : std::string(target_in);
        FunctionEntry** chain = &g_entity_table[name_hash(alias)];
        // A name #defined again to another name keeps its first link: the second links nothing,
        // so two names that no #define linked to each other stay two functions. The first is
        // the link the name's definition-rule look-up finds, or one read in this unit (whose
        // target may be a static function of another source).
        FunctionEntry* first = func_lookup(alias, nullptr, chain, FK_DEFINED);
        if (first && !g_link_places.count(first))
            first = nullptr;
        if (!first)
            if (const NameLinks* al = name_links(entries_named(alias)))
                for (FunctionEntry* l : al->linked)
                    if (record_in_current_unit(g_link_places.at(l).file)) {
                        first = l;
                        break;
                    }
        if (first) {
            FunctionEntry* known = link_target(target);
            if (!known || fdef(known) != fdef(first)) {
                const LinkPlace& at = g_link_places.at(first);
                warn_macro_declared(first, at.file, at.line, fdef(first)->kind);
                return nullptr;
            }
        }
        // The name linked to is no macro: a link records nothing on an entry it finds, neither a
        // kind nor a place. An entry that the link makes is the macro's, at the #define.
        const std::uint32_t rec = (kind & ~(FK_MACRO_PARAMS | FK_MACRO)) | FK_LINK;
        FunctionEntry* b = link_target(target);
        if (!b) {
            FunctionEntry** tchain = &g_entity_table[name_hash(target)];
            b = func_new_entry(target, "int", tchain, rec);
            b->flags |= rec;
        }
        FunctionEntry* a = func_lookup(alias, nullptr, chain, FK_DEFINED);
        if (!a) {
            FunctionEntry* n = new_sharing_name(alias, fdef(b));
            if (!(kind & FK_MACRO_PARAMS))
                n->flags |= FK_LINK;
            note_link_place(n, b);
            place_at_first_alias(b, n);
            return b;
        }
        if (fdef(a) == fdef(b))
            return b;
        FunctionDef* ad = fdef(a);
        if (!(ad->kind & FK_DEFINED) && (!fdef(b)->uses || !ad->uses)) {
            if (!ad->uses) {
                // What was recorded of the alias joins; a node its own link made is a macro's,
                // and the name linked to is none.
                fdef(b)->kind |= ad->kind & ~FK_LINK;
                func_merge_def(a, b);
                note_link_place(a, b);
                place_at_first_alias(b, a);
            }
            return b;
        }
        warn_macro_declared(a, ad->file, ad->line, ad->kind);
        // A name with a body that is #defined as well is both, as it is when the #define comes
        // first and the body leaves the link.
        if ((ad->kind & FK_DEFINED) && !g_link_places.count(a))
            ad->kind |= FK_LINK;
        return b;
    });
}

bool func_is_link_alias(const EntityEntry* e)
{
    return g_link_places.count(static_cast<const FunctionEntry*>(e)) != 0;
}

bool func_link_place(const EntityEntry* e, const FileRecord** file, std::uint32_t* line)
{
    auto it = g_link_places.find(static_cast<const FunctionEntry*>(e));
    const FunctionDef* d = fdef(e);
    if (it == g_link_places.end() || !d || d->owner == e || d->defined_as == e)
        return false;
    *file = it->second.file;
    *line = it->second.line;
    return true;
}

namespace {

// Alias groups from this size on are not moved entry by entry into a smaller one.
constexpr std::size_t kKeepGroupFrom = 8;

}  // namespace

void func_merge_def(FunctionEntry* a, FunctionEntry* b)
{
    FunctionDef* old = fdef(a);
    FunctionDef* to = fdef(b);
    if (!old || old->uses || old == to)
        return;
    if (old->sharing_count >= kKeepGroupFrom && old->sharing_count > to->sharing_count) {
        // A large group stays where it is: the two records trade contents, so OLD's record holds
        // B's definition, and only B's smaller group is re-pointed. Every entry of a sharing
        // list points at its definition.
        std::uint32_t moved = old->sharing_count;
        const FileRecord* old_file = old->file;
        std::swap(*old, *to);
        swap_caller_indexes(old, to);
        std::swap(old->sharing, to->sharing);
        std::swap(old->sharing_count, to->sharing_count);
        std::swap(old->bucketed_sharers, to->bucketed_sharers);
        FunctionDef* kept = old;
        FunctionDef* emptied = to;
        if (kept->declared_in_unit)
            keep_declared(kept);
        kept->name_count += moved;
        // The group's names now lie in B's file; only the names bucketed by file need moving.
        if (kept->bucketed_sharers && old_file != kept->file)
            for (FunctionEntry* e = kept->sharing; e; e = e->next_sharing)
                move_entry(e, old_file, kept->file);
        for (FunctionEntry* e = emptied->sharing; e;) {
            FunctionEntry* next = e->next_sharing;
            if (fdef(e) == emptied) {
                e->def = kept;
                add_sharing(kept, e);
            }
            e = next;
        }
        merge_callers(kept, emptied);
        free_def(emptied);
        return;
    }
    for (FunctionEntry* e = old->sharing; e;) {
        FunctionEntry* next = e->next_sharing;
        if (e != b && fdef(e) == old) {
            e->def = to;
            move_entry(e, old->file, to->file);
            to->name_count++;
            add_sharing(to, e);
        }
        e = next;
    }
    old->sharing = nullptr;
    old->sharing_count = 0;
    merge_callers(to, old);
    free_def(old);
}

// ---- bodies of names that share a definition ----

bool func_needs_own_definition(const FunctionEntry* e)
{
    const FunctionDef* d = fdef(e);
    if (!d || d->sharing_count < 2)
        return false;
    if (d->kind & FK_DEFINED)
        return (d->defined_as ? d->defined_as : d->owner) != e;
    return d->owner && d->owner != e;
}

namespace {

// Bits of a name's own recordings that its own definition keeps (calls are counted afresh).
constexpr std::uint32_t kOwnKindBits = FK_PROTOTYPE | FK_MACRO | FK_LINK | FK_LIBRARY;

// Removes the callers of MARKED from D's caller list. A long list is reached through its
// anchors, so that the work follows the callers removed and not the length of the list (a
// definition that many names leave one by one); a short one is walked once.
void drop_callers(FunctionDef* d, const std::unordered_set<const FunctionEntry*>& marked)
{
    if (d->has_caller_index || d->caller_count >= kCallerAnchorGap) {
        for (const FunctionEntry* m : marked) {
            const std::string_view name = m->name;
            CallerNode* prev = caller_run_start(d, name);
            for (CallerNode* n = prev ? prev->next : d->used_by; n && std::string_view(n->user->name) == name;) {
                CallerNode* next = n->next;
                if (n->user == m)
                    caller_unlink_node(d, prev, n);
                else
                    prev = n;
                n = next;
            }
        }
    } else {
        CallerNode** link = &d->used_by;
        while (CallerNode* n = *link) {
            if (marked.count(fentry(n->user))) {
                *link = n->next;
                --d->caller_count;
            } else {
                link = &n->next;
            }
        }
    }
    d->last_caller = nullptr;
    if (!d->used_by)
        d->kind &= ~FK_CALLED;
}



// MOVED holds names that share OLD's definition, or E, which left it already: they and the names
// #defined to them (directly or through another alias) that share it still go to E's definition
// D, and so do the callers of the calls written with their names. A caller stays a caller of OLD
// only while it also calls one of the names left there.
void move_names(std::vector<FunctionEntry*> moved, FunctionDef* old, FunctionEntry* e)
{
    FunctionDef* d = fdef(e);
    auto move = [&](FunctionEntry* f) {
        remove_sharing(old, f);
        --old->name_count;
        f->def = d;
        add_sharing(d, f);
        ++d->name_count;
        move_entry(f, old->file, d->file);
    };
    for (FunctionEntry* f : moved)
        if (fdef(f) == old)
            move(f);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        auto it = g_linked_to.find(moved[i]);
        if (it == g_linked_to.end())
            continue;
        for (FunctionEntry* f : it->second) {
            if (fdef(f) != old || old->defined_as == f)
                continue;
            move(f);
            moved.push_back(f);
        }
    }
    for (FunctionEntry* m : moved)
        if (old->owner == m)
            old->owner = old->defined_as ? old->defined_as : old->sharing;

    std::unordered_set<const FunctionEntry*> seen, leaving;
    for (FunctionEntry* m : moved) {
        FuncNameIndex* ni = m->name_index;
        if (!ni)
            continue;
        for (const FuncCallSite* s = site_at(ni->first_call); s; s = site_next(s)) {
            FunctionEntry* p = site_caller(s);
            if (s->node.target != m || p == e || !seen.insert(p).second)
                continue;
            func_add_caller(e, p);
            d->kind |= FK_CALLED;
            bool still_calls = false;
            if (FunctionDef* pd = fdef(p))
                for (CalleeNode* k = pd->uses; k && !still_calls; k = k->next)
                    still_calls = k->target && fdef(k->target) == old;
            if (!still_calls)
                leaving.insert(p);
        }
    }
    if (!leaving.empty())
        drop_callers(old, leaving);
}

}  // namespace

void func_split_definition(FunctionEntry* e, std::string_view type, std::uint32_t kind)
{
    FunctionDef* old = fdef(e);
    FunctionDef* d = new_def();
    // A name that came to share another name's definition is #defined (or -D) itself.
    const std::uint32_t alias = old->owner != e ? FK_LINK : 0;
    remove_sharing(old, e);
    --old->name_count;
    d->type_text = func_intern(type.empty() ? std::string_view("int") : type);
    d->kind = (e->flags & kOwnKindBits) | alias |
              (kind & ~(FK_MACRO_PARAMS | FK_LINK_CALLED | FK_ASM_CALLED));
    if (type_is_static(d->type_text))
        d->kind |= FK_STATIC;
    d->name_count = 1;
    d->owner = e;
    d->defined_as = (kind & FK_DEFINED) ? e : nullptr;
    d->file = old->file;
    e->def = d;
    add_sharing(d, e);
    // The calls written with this name are calls of its own definition now, and the names
    // #defined to it stand for it: they go with it, whatever the order in which the #defines and
    // the body were read.
    move_names({e}, old, e);
    func_stamp_place(d);  // moves the entries' buckets from the old definition's file
    if (old->declared_in_unit)
        func_mark_declared(d);
    e->flags |= kind;
}

// ---- shared with func_table.cpp ----

namespace ftab {

// The name's entry that only calls and #defines have made, when there is one: its definition was
// made for it (calls, or a #define that links another name to it), nothing declared or defined
// it, and its other names are all #defined to it. Such an entry is the name's first, since a
// call or link makes an entry only for a name that has none. A static body found in another
// unit after it is the function those calls and aliases name: had it come first, they would have
// been bound to it (a call, and a link, take a definition outside their unit, static or not).
FunctionEntry* called_only_entry(std::string_view name)
{
    FuncNameIndex* ni = entries_named(name);
    if (!ni || ni->all.empty())
        return nullptr;
    FunctionEntry* e = ni->all.front();
    const FunctionDef* d = fdef(e);
    if (!d || d->merged_away || (d->kind & kDeclaredKinds) || !(d->kind & (FK_CALLED | FK_LINK)) ||
        d->owner != e)
        return nullptr;
    for (const FunctionEntry* s = d->sharing; s; s = s->next_sharing)
        if (s != e && !g_link_places.count(s))
            return nullptr;
    return e;
}

void rebind_link_aliases(FunctionEntry* e, const FuncNameIndex* ni)
{
    const FunctionDef* ed = fdef(e);
    // The names #defined to the name above the definition in its file, which a link took
    // to a function of that name elsewhere, with the calls written with them.
    auto in_file = g_links_in_file.find(NameInFile{ni, ed->file});
    if (in_file == g_links_in_file.end())
        return;
    const std::vector<FunctionEntry*> links = in_file->second;
    for (FunctionEntry* a : links) {
        auto place = g_link_places.find(a);
        FunctionDef* ad = fdef(a);
        if (place == g_link_places.end() || place->second.file != ed->file || !ad || ad == ed ||
            ad->merged_away || fdef(place->second.target) != ad || ad->defined_as == a)
            continue;
        move_names({a}, ad, e);
    }
}

void fold_called_entry(FunctionEntry* c, FunctionEntry* e)
{
    FunctionDef* old = fdef(c);
    // C and the names #defined to it share E's definition, with the callers of their calls.
    move_names({c}, old, e);
    free_def(old);
    if (auto to_c = g_linked_to.find(c); to_c != g_linked_to.end()) {
        std::vector<FunctionEntry*> aliases = std::move(to_c->second);
        g_linked_to.erase(to_c);
        std::vector<FunctionEntry*>& to_e = g_linked_to[e];
        for (FunctionEntry* a : aliases) {
            g_link_places.at(a).target = e;
            to_e.push_back(a);
        }
    }
    g_place_alias.erase(c);
    retire_entry(c, e);
}

void clear_links()
{
    g_link_places.clear();
    g_linked_to.clear();
    g_name_links.clear();
    g_links_in_file.clear();
    g_place_alias.clear();
}

}  // namespace ftab
