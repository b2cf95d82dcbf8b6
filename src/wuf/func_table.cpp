// The function table: recording of definitions, prototypes and calls, the unit and static
// look-up rules, the caller lists, late rebinding to static functions and redefinitions. The
// #define links, merges and the definitions of names that share one are in func_links.cpp.
#include "wuf/func_table.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/pool.h"
#include "common/probe_table.h"
#include "common/state.h"
#include "input/include.h"
#include "input/macro_words.h"
#include "report/entity_places.h"
#include "wuf/func_table_internal.h"
#include "wuf/wuf_state.h"

// Used before they are defined.
// Late binding of calls to a static function just created.
static void func_rebind_static_calls(FunctionEntry* e);
// Removes P from C's callers unless P still calls C through a node other than `moving`.
static void func_unlink_caller(FunctionEntry* c, FunctionEntry* p, const CalleeNode* moving = nullptr);
static void func_check_return_type(FunctionEntry* entry, std::string_view type, std::uint32_t kind);
static NameNode* func_intern_node(std::string_view text);
// Inserts the caller into D's caller list (func_add_caller of an entry of D).
static void add_caller(FunctionDef* d, FunctionEntry* caller);

using namespace ftab;

FunctionEntry* g_entity_table[kNameChains] = {};
std::uint32_t g_entity_count = 0;
std::uint32_t g_multi_defined_count = 0;
CalldefPair* g_calldef_list = nullptr;


namespace {

// The records of the table live in pools and are freed together by the clean-up.
Pool<FunctionEntry> g_entry_pool;
Pool<FunctionDef> g_def_pool;
Pool<CallerNode> g_caller_pool;
Pool<PlaceNode> g_place_pool;
EntityPlaces g_places;
Pool<FuncNameIndex, 256> g_name_pool;
Pool<FuncCallSite> g_call_site_pool;
Pool<FuncCallerIndex, 64> g_caller_index_pool;
std::unordered_map<const FunctionDef*, FuncCallerIndex*> g_caller_indexes;

// Name -> its index: open addressing over (hash, number) slots, the number of the index's
// record + 1; the name is the index's key, the name of the entry that made the index (entries
// never move or rename).
class NameTable {
public:
    FuncNameIndex* find(std::string_view name) const
    {
        return index_at(table_.find(hash(name), [name](std::uint32_t n) { return index_at(n)->named->name == name; }));
    }
    // The slot of NAME, made empty (0) when the name is new; NAME must outlive the table.
    std::uint32_t& slot(std::string_view name)
    {
        return table_.slot(hash(name), [name](std::uint32_t n) { return index_at(n)->named->name == name; });
    }
    template <class Fn>
    void for_each(Fn fn)
    {
        table_.for_each([&fn](std::uint32_t n) { fn(index_at(n)); });
    }
    void clear() { table_.clear(); }
    static FuncNameIndex* index_at(std::uint32_t n) { return n ? g_name_pool.at(n - 1) : nullptr; }

private:
    static std::uint32_t hash(std::string_view name) { return probe_name_hash(name); }
    ProbeTable<std::uint32_t> table_;
};
NameTable g_by_name;
constexpr std::size_t kBucketThreshold = 16;
// From this many calls of a name walked for one file, its calls are kept by file too.
constexpr std::uint32_t kSitesByFileFrom = 256;
// Definitions marked declared in the current unit (the reset clears only these).
std::vector<FunctionDef*> g_declared_defs;

// Tail of every chain of the entity table, so appending stays constant time; other chains
// (a caller's own) are remembered in the map.
FunctionEntry* g_table_tails[kNameChains] = {};
std::unordered_map<FunctionEntry**, FunctionEntry*> g_chain_tails;

FunctionEntry*& chain_tail(FunctionEntry** chain)
{
    if (chain >= g_entity_table && chain < g_entity_table + kNameChains)
        return g_table_tails[chain - g_entity_table];
    return g_chain_tails[chain];
}

// Records of the current unit: the top-level source and every file of its include list.
const FileRecord* g_unit_top = nullptr;
const IncludeRef* g_unit_last = nullptr;
std::unordered_set<const FileRecord*> g_unit_files;

std::string_view drop_inline(std::string_view t)
{
    return t.starts_with("inline ") ? t.substr(7) : t;
}

std::uint32_t current_line()
{
    return g_cur_file ? g_cur_file->line : 0;
}

// The record of g_cur_file_name; the last answer is kept, since the name changes only when
// another file becomes current and every look-up makes the name absolute.
std::string g_place_name;
FileRecord* g_place_record = nullptr;

void take_unit_changes(const FileRecord* top)
{
    if (top != g_unit_top) {
        g_unit_top = top;
        g_unit_last = nullptr;
        g_unit_files.clear();
        if (top)
            g_unit_files.insert(top);
    }
    if (!top)
        return;
    // The include list only grows at its end: take the entries added since the last look.
    const IncludeRef* r = g_unit_last ? g_unit_last->next : top->includes;
    for (; r; r = r->next) {
        g_unit_files.insert(r->file);
        g_unit_last = r;
    }
}

// Asked on every look-up: the unit mostly is the one of the last look, with no new include.
inline void refresh_unit()
{
    const FileRecord* top = g_top_file ? g_top_file->record : nullptr;
    if (top == g_unit_top && (!top || !(g_unit_last ? g_unit_last->next : top->includes)))
        return;
    take_unit_changes(top);
}

bool def_in_unit(const FunctionDef* d)
{
    return d && d->file && record_in_current_unit(d->file);
}

bool def_static(const FunctionDef* d) { return d && type_is_static(d->type_text); }

// The entry's definition was made for it by a #define that links another name to it, and
// nothing else was recorded of it yet but calls written with those other names: a call of its
// own name takes the node, also after them, as it does when it comes before the #define.
bool made_by_links_only(const FunctionEntry* e)
{
    const FunctionDef* d = fdef(e);
    return d && d->owner == e && (d->kind & FK_LINK) && !(d->kind & kDeclaredKinds) &&
           !func_is_link_alias(e);
}

// The entry's definition was made for it by calls alone: nothing declared, defined or linked
// it yet.
bool made_by_calls_only(const FunctionEntry* e)
{
    const FunctionDef* d = fdef(e);
    return d && d->owner == e && (d->kind & FK_CALLED) && !(d->kind & (kDeclaredKinds | FK_LINK));
}

// A link adds no kind and no place to the name it links to: the first call of a name that only
// links made takes its node as if the call had made it.
void take_link_node(FunctionEntry* e)
{
    fdef(e)->kind &= ~FK_LINK;
    e->flags &= ~FK_LINK;
    func_stamp_place(fdef(e));
}

void bucket_insert(FuncNameIndex& ni, const FileRecord* f, FunctionEntry* e)
{
    if (!ni.by_file)
        return;
    auto& v = (*ni.by_file)[f];
    std::uint32_t pos = e->name_pos;
    auto at = std::lower_bound(v.begin(), v.end(), pos,
                               [](const auto& p, std::uint32_t x) { return p.first < x; });
    v.insert(at, {pos, e});
}

void bucket_remove(FuncNameIndex& ni, const FileRecord* f, const FunctionEntry* e)
{
    if (!ni.by_file)
        return;
    auto it = ni.by_file->find(f);
    if (it == ni.by_file->end())
        return;
    auto& v = it->second;
    for (auto p = v.begin(); p != v.end(); ++p)
        if (p->second == e) {
            v.erase(p);
            break;
        }
}

// After refresh_unit: true when the unit rules walk the name's entries rather than the buckets
// of the unit's files.
bool walks_entries(const FuncNameIndex& ni)
{
    return ni.all.size() < kBucketThreshold || ni.all.size() <= g_unit_files.size();
}

// The first entry (creation order) whose definition lies in the unit and passes PRED.
template <class Pred>
FunctionEntry* first_in_unit(FuncNameIndex& ni, Pred pred)
{
    if (!g_top_file)
        return nullptr;
    refresh_unit();
    if (walks_entries(ni)) {
        for (FunctionEntry* e : ni.all)
            if (def_in_unit(fdef(e)) && pred(fdef(e)))
                return e;
        return nullptr;
    }
    if (!ni.by_file) {
        ni.by_file = std::make_unique<FuncNameIndex::Buckets>();
        for (FunctionEntry* e : ni.all) {
            (*ni.by_file)[fdef(e)->file].push_back({e->name_pos, e});
            ++fdef(e)->bucketed_sharers;
        }
    }
    std::uint32_t best = UINT32_MAX;
    for (const FileRecord* f : g_unit_files) {
        auto it = ni.by_file->find(f);
        if (it == ni.by_file->end())
            continue;
        for (const auto& [pos, e] : it->second)
            if (fdef(e)->file == f && pred(fdef(e))) {
                best = std::min(best, pos);
                break;
            }
    }
    return best == UINT32_MAX ? nullptr : ni.all[best];
}

}  // namespace

// ---- shared with func_links.cpp ----

namespace ftab {

FuncNameIndex* entries_named(std::string_view name)
{
    return g_by_name.find(name);
}

// The index of the entry's name, made on first use; its key is the entry's own name.
FuncNameIndex* name_index_of(FunctionEntry* e)
{
    if (e->name_index)
        return e->name_index;
    std::uint32_t& slot = g_by_name.slot(std::string_view(e->name));
    if (!slot) {
        g_name_pool.make()->named = e;
        slot = static_cast<std::uint32_t>(g_name_pool.made());
    }
    e->name_index = NameTable::index_at(slot);
    return e->name_index;
}

// The entry's definition now lies in TO instead of FROM.
void move_entry(FunctionEntry* e, const FileRecord* from, const FileRecord* to)
{
    if (from == to)
        return;
    FuncNameIndex* ni = e->name_index;
    if (!ni)
        return;
    bucket_remove(*ni, from, e);
    bucket_insert(*ni, to, e);
}

FunctionDef* new_def() { return g_def_pool.make(); }

void retire_entry(FunctionEntry* e, FunctionEntry* into)
{
    FunctionDef* d = fdef(e);
    FuncNameIndex* ni = e->name_index;
    if (ni)
        for (FuncCallSite* s = site_at(ni->first_call); s; s = site_next(s))
            if (s->node.target == e)
                s->node.target = into;
    remove_sharing(d, e);
    --d->name_count;
    if (d->owner == e)
        d->owner = into;
    if (ni) {
        if (ni->by_file)
            bucket_remove(*ni, d->file, e);
        ni->all.erase(e);
        // The positions after E close up, in the buckets too.
        std::uint32_t pos = 0;
        for (FunctionEntry* f : ni->all)
            f->name_pos = pos++;
        if (ni->by_file)
            for (auto& [file, v] : *ni->by_file)
                for (auto& p : v)
                    p.first = p.second->name_pos;
    }
    FunctionEntry** chain = &g_entity_table[name_hash(e->name)];
    FunctionEntry* prev = nullptr;
    for (EntityEntry* f = *chain; f && f != e; f = f->next)
        prev = fentry(f);
    if (prev)
        prev->next = e->next;
    else
        *chain = fentry(e->next);
    if (chain_tail(chain) == e)
        chain_tail(chain) = prev;
    e->next = nullptr;
    e->def = nullptr;
    --g_entity_count;
}

// D no longer has a caller index.
static void drop_caller_index(FunctionDef* d)
{
    if (d->has_caller_index) {
        d->has_caller_index = 0;
        g_caller_indexes.erase(d);
    }
}

// A definition whose names a merge moved elsewhere: it is no longer reached; its records stay
// in the pools until the clean-up.
void free_def(FunctionDef* d)
{
    d->merged_away = 1;
    d->sharing = nullptr;
    d->sharing_count = 0;
    d->bucketed_sharers = 0;
    drop_caller_index(d);
}

static bool is_bucketed(const FunctionEntry* e) { return e->name_index && e->name_index->by_file; }

void add_sharing(FunctionDef* d, FunctionEntry* e)
{
    if (is_bucketed(e))
        ++d->bucketed_sharers;
    e->next_sharing = d->sharing;
    e->prev_sharing = nullptr;
    if (d->sharing)
        d->sharing->prev_sharing = e;
    d->sharing = e;
    ++d->sharing_count;
}

void remove_sharing(FunctionDef* d, FunctionEntry* e)
{
    if (is_bucketed(e))
        --d->bucketed_sharers;
    (e->prev_sharing ? e->prev_sharing->next_sharing : d->sharing) = e->next_sharing;
    if (e->next_sharing)
        e->next_sharing->prev_sharing = e->prev_sharing;
    e->next_sharing = e->prev_sharing = nullptr;
    --d->sharing_count;
}

FileRecord* current_place_record()
{
    if (!g_place_record || g_place_name != g_cur_file_name) {
        g_place_record = filereg_lookup(g_cur_file_name);
        g_place_name = g_cur_file_name;
    }
    return g_place_record;
}

void keep_declared(FunctionDef* d) { g_declared_defs.push_back(d); }

}  // namespace ftab


// ---- helpers ----

const char* func_intern(std::string_view text)
{
    g_strtab_keep_empty = true;
    return str_intern(text);
}

NameNode* func_intern_node(std::string_view text)
{
    g_strtab_keep_empty = true;
    return str_intern_node(text);
}

bool type_is_static(const char* type)
{
    return type && std::strncmp(type, "static ", 7) == 0;
}

bool is_ctor_dtor_name(std::string_view name)
{
    for (std::size_t pos = name.find("::"); pos != std::string_view::npos;
         pos = name.find("::", pos + 1)) {
        std::string_view before = name.substr(0, pos);
        std::string_view after = name.substr(pos + 2);
        if (!after.empty() && after[0] == '~')
            after.remove_prefix(1);
        // The class name is the last component before the "::".
        std::size_t q = before.rfind("::");
        std::string_view cls = q == std::string_view::npos ? before : before.substr(q + 2);
        if (!after.empty() && (after == before || after == cls))
            return true;
    }
    return false;
}

std::string func_kind_letters(std::uint32_t kind)
{
    if (!(kind & FK_LETTERED))
        return "";
    std::string s = "<";
    if (kind & FK_DEFINED)
        s += 'D';
    if (kind & (FK_MACRO | FK_LINK))
        s += 'M';
    if (kind & FK_PROTOTYPE)
        s += 'P';
    if (kind & FK_CALLED)
        s += 'C';
    if (kind & FK_ASM)
        s += 'A';
    if (kind & FK_LIBRARY)
        s += 'L';
    s += '>';
    return s;
}

bool func_kind_listed_by_options(std::uint32_t kind)
{
    return (opt_on(opt_list_all) && kind != FK_LINK && kind != FK_PROTOTYPE && kind != (FK_PROTOTYPE | FK_FUNCPTR)) ||
           (opt_on(opt_list_unused_prototypes) && kind != FK_LINK);
}

// ---- unit and place ----

bool record_in_current_unit(const FileRecord* rec)
{
    if (!g_top_file) {
        // Between sources the cache is dropped: the include lists may be pruned after the last.
        g_unit_top = nullptr;
        g_unit_last = nullptr;
        g_unit_files.clear();
        return false;
    }
    if (!rec)
        return false;
    refresh_unit();
    // A unit without includes (every plain read) is its own source alone.
    if (g_unit_files.size() == 1)
        return rec == g_unit_top;
    return g_unit_files.count(rec) != 0;
}

void func_stamp_place(FunctionDef* def)
{
    FileRecord* old = def->file;
    def->file = current_place_record();
    if (old != def->file && def->bucketed_sharers)
        for (FunctionEntry* e = def->sharing; e; e = e->next_sharing)
            move_entry(e, old, def->file);
    if (!g_cur_file) {
        def->line = 0;
        def->abs_line = 0;
        def->place_elsewhere = 0;
        return;
    }
    def->line = g_cur_file->line;
    def->abs_line = g_cur_file->phys_lines;
    def->place_elsewhere = g_cur_file->record && def->file != g_cur_file->record;
}

void func_mark_declared(FunctionDef* def)
{
    if (!def || def->declared_in_unit)
        return;
    def->declared_in_unit = 1;
    g_declared_defs.push_back(def);
}

void func_reset_declared()
{
    for (FunctionDef* d : g_declared_defs)
        if (!d->merged_away)
            d->declared_in_unit = 0;
    g_declared_defs.clear();
}

// ---- look-up and creation ----

FunctionEntry* func_alloc_entry(FunctionEntry** chain)
{
    FunctionEntry* e = g_entry_pool.make();
    e->number = static_cast<std::uint32_t>(g_entry_pool.made() - 1);
    if (chain) {
        FunctionEntry*& tail = chain_tail(chain);
        if (*chain) {
            EntityEntry* last = tail ? tail : *chain;
            while (last->next)
                last = last->next;
            last->next = e;
        }
        tail = e;
    }
    ++g_entity_count;
    return e;
}

void ftab::index_entry(FunctionEntry* e)
{
    FuncNameIndex& ni = *name_index_of(e);
    e->name_pos = static_cast<std::uint32_t>(ni.all.size());
    ni.all.push_back(e);
    bucket_insert(ni, fdef(e)->file, e);
    if (ni.by_file)
        ++fdef(e)->bucketed_sharers;
}

void func_reindex_places()
{
    g_by_name.for_each([](FuncNameIndex* ni) {
        if (!ni->by_file)
            return;
        ni->by_file->clear();
        for (FunctionEntry* e : ni->all)
            (*ni->by_file)[fdef(e)->file].push_back({e->name_pos, e});
    });
}

FunctionEntry* func_lookup(std::string_view name, const char* type, FunctionEntry** chain,
                           std::uint32_t kind)
{
    (void)chain;
    FuncNameIndex* ni = entries_named(name);
    if (!ni)
        return nullptr;
    auto any = [](const FunctionDef*) { return true; };
    auto is_static = [](const FunctionDef* d) { return def_static(d); };
    auto not_static = [](const FunctionDef* d) { return !def_static(d); };
    // A static prototype of another source declares nothing for this one.
    auto declares = [](const FunctionDef* d) {
        return (d->kind & (FK_DEFINED | FK_PROTOTYPE)) != FK_PROTOTYPE || !def_static(d);
    };
    auto outside_candidate = [&declares](const FunctionDef* d) { return !def_in_unit(d) && declares(d); };
    if (kind & FK_CALLED) {
        // The three rules below in one walk of the entries: a static definition of the unit
        // first, then one of the unit that is not static, then one of another unit.
        if (g_top_file) {
            refresh_unit();
            if (walks_entries(*ni)) {
                FunctionEntry* in_unit = nullptr;
                FunctionEntry* outside = nullptr;
                for (FunctionEntry* e : ni->all) {
                    const FunctionDef* d = fdef(e);
                    if (def_in_unit(d)) {
                        if (def_static(d))
                            return e;
                        if (!in_unit)
                            in_unit = e;
                    } else if (!outside && declares(d)) {
                        outside = e;
                    }
                }
                return in_unit ? in_unit : outside;
            }
        }
        if (FunctionEntry* e = first_in_unit(*ni, is_static))
            return e;
        if (FunctionEntry* e = first_in_unit(*ni, not_static))
            return e;
        for (FunctionEntry* e : ni->all)
            if (outside_candidate(fdef(e)))
                return e;
        return nullptr;
    }
    if (type_is_static(type))
        return first_in_unit(*ni, any);
    if (FunctionEntry* e = first_in_unit(*ni, any))
        return e;
    for (FunctionEntry* e : ni->all)
        if (!def_static(fdef(e)) && !def_in_unit(fdef(e)))
            return e;
    return nullptr;
}

FunctionEntry* func_new_entry(std::string_view name, std::string_view type, FunctionEntry** chain,
                              std::uint32_t kind)
{
    FunctionEntry* e = func_alloc_entry(chain);
    if (!*chain)
        *chain = e;
    e->name = std::string(name);
    if ((kind & FK_MACRO) && !(kind & (FK_MACRO_PARAMS | FK_LINK_CALLED)))
        e->flags = FK_LINK;
    FunctionDef* d = new_def();
    if (!type.empty())
        d->type_text = func_intern(type);
    else if (kind & FK_ASM_CALLED)
        d->type_text = func_intern("<assembler procedure>");
    else if (is_ctor_dtor_name(name))
        d->type_text = func_intern("");
    else
        d->type_text = func_intern("int");
    d->kind = kind & ~(FK_MACRO_PARAMS | FK_LINK_CALLED | FK_ASM_CALLED);
    if (type_is_static(d->type_text))
        d->kind |= FK_STATIC;
    d->name_count = 1;
    func_stamp_place(d);
    e->def = d;
    d->owner = e;
    if (d->kind & FK_DEFINED)
        d->defined_as = e;
    add_sharing(d, e);
    index_entry(e);
    return e;
}

FunctionEntry* func_new_sharing_entry(std::string_view name, FunctionEntry* first)
{
    FunctionEntry** chain = &g_entity_table[name_hash(name)];
    FunctionEntry* e = func_alloc_entry(chain);
    if (!*chain)
        *chain = e;
    e->name = std::string(name);
    e->def = first->def;
    add_sharing(fdef(first), e);
    index_entry(e);
    return e;
}

FunctionEntry* func_record(std::string_view name_in, std::string_view type, std::uint32_t kind)
{
    bool always = (kind & FK_ALWAYS_NEW) != 0;
    kind &= ~FK_ALWAYS_NEW;
    std::string name = name_in.empty() ? g_possible_error_name : std::string(name_in);
    std::string type_s(type);
    FunctionEntry* e = nullptr;
    bool is_new = false, adopted = false;
    FunctionEntry* folded = nullptr;
    // A name with no entry has no index either, so the look-up alone tells a new name; the
    // chain is only needed for a new entry.
    if (!always) {
        e = func_lookup(name, type_s.c_str(), nullptr, kind & FK_LOOKUP_KINDS);
        if (!e && (kind & FK_DEFINED) && type_is_static(type_s.c_str())) {
            e = called_only_entry(name);
            adopted = e != nullptr;
        }
    }
    if (!e) {
        e = func_new_entry(name, type_s, &g_entity_table[name_hash(name)], kind);
        is_new = true;
    } else if ((kind & FK_MACRO) && func_needs_own_definition(e)) {
        // A macro with a body of its own text is not the function its name was linked to.
        func_split_definition(e, type_s, kind);
        return e;
    } else {
        FunctionDef* d = fdef(e);
        std::uint32_t K = d->kind;
        // A prototype (or library declaration) of a name that only links made is the name's own,
        // as a call or a body is: the node leaves the #define and takes the declaration's place,
        // as it would have had the declaration come first.
        const bool declaration = (kind & (FK_PROTOTYPE | FK_LIBRARY)) && !(kind & FK_MACRO);
        const bool declares_link_node = declaration && made_by_links_only(e);
        // So is the place of a node that only calls made: the unit rules then find the name in
        // the unit of its declaration, as they do when the declaration comes first.
        const bool declares_called_node = declaration && made_by_calls_only(e);
        std::string_view oldt = d->type_text ? d->type_text : "";
        bool differs = !type_s.empty() && drop_inline(type_s) != drop_inline(oldt);
        if (differs && (kind & (FK_DEFINED | FK_PROTOTYPE | FK_MACRO | FK_LIBRARY))) {
            bool replace = false, check = false;
            if (kind & FK_DEFINED) {
                if (kind & FK_ASM) {
                } else if (K & FK_PROTOTYPE) {
                    check = replace = true;
                } else if (K & (FK_LIBRARY | FK_ASM | FK_ASM_CALLED | FK_MACRO | FK_LINK | FK_CALLED)) {
                    replace = true;
                    check = (K & (FK_DEFINED | FK_LIBRARY)) != 0;
                }
            } else if (kind & (FK_PROTOTYPE | FK_LIBRARY)) {
                bool last_case = (kind & FK_PROTOTYPE) ? K == FK_LIBRARY : K == FK_PROTOTYPE;
                // A link target's "int" was written by nobody: the first prototype or library
                // declaration gives the type.
                const bool link_only =
                    (K & FK_LINK) && !(K & (FK_DEFINED | FK_PROTOTYPE | FK_LIBRARY));
                if (((K & FK_MACRO) && !(K & FK_DEFINED)) ||
                    ((K & FK_DEFINED) && (K & FK_ASM) && !(K & FK_PROTOTYPE)) || K == FK_CALLED ||
                    last_case || link_only) {
                    replace = true;
                } else if ((K & FK_DEFINED) ||
                           !(K & (FK_CALLED | FK_MACRO | FK_LINK | FK_ASM | FK_ASM_CALLED))) {
                    check = true;
                }
            } else if (kind & FK_MACRO) {
                replace = strcasecmp(std::string(oldt).c_str(), "<assembler procedure>") == 0;
            }
            if (check)
                func_check_return_type(e, type_s, kind);
            if (replace)
                d->type_text = func_intern(type_s);
        }
        // A definition keeps its place: a #define read after it does not move it.
        if ((kind & FK_DEFINED) || ((kind & FK_MACRO) && !(K & FK_DEFINED)))
            func_stamp_place(d);
        if ((kind & FK_DEFINED) && !(K & FK_DEFINED))
            d->defined_as = e;
        if (declares_link_node)
            take_link_node(e);
        else if (declares_called_node)
            func_stamp_place(d);
        // A static body after its static prototype: calls of the name made in sources read
        // before (which found no function of it) are its, as they are when this unit comes first.
        if ((kind & FK_DEFINED) && !(K & FK_DEFINED) && (K & FK_PROTOTYPE) && d->owner == e &&
            def_static(d))
            if (FunctionEntry* c = called_only_entry(name); c && c != e)
                folded = c;
        d->kind |= kind & ~(FK_MACRO_PARAMS | FK_LINK_CALLED);
    }
    if (adopted)
        fdef(e)->kind |= FK_STATIC;
    e->flags |= kind;
    // A node that a #define made for the name it links to was the macro's only until the name
    // got a body: it is that function's now, as when the body comes first.
    if ((kind & FK_DEFINED) && fdef(e)->owner == e && !func_is_link_alias(e)) {
        fdef(e)->kind &= ~FK_LINK;
        e->flags &= ~FK_LINK;
    }
    if (folded)
        fold_called_entry(folded, e);
    if (is_new && type_is_static(type_s.c_str()))
        func_rebind_static_calls(e);
    return e;
}

// ---- calls ----

FunctionEntry* site_caller(const FuncCallSite* s) { return g_entry_pool.at(s->caller); }

FuncCallSite* site_at(std::uint32_t number) { return number ? g_call_site_pool.at(number - 1) : nullptr; }

FuncCallSite* site_next(const FuncCallSite* s) { return site_at(s->next_call); }

FuncCallerIndex* caller_index_of(const FunctionDef* d)
{
    return d->has_caller_index ? g_caller_indexes.find(d)->second : nullptr;
}

CallerNode* caller_run_start(FunctionDef* d, std::string_view name)
{
    CallerNode* prev = nullptr;
    FuncCallerIndex* idx = caller_index_of(d);
    if (idx) {
        auto it = idx->anchors.lower_bound(CallerKey(name));
        if (it != idx->anchors.begin())
            prev = std::prev(it)->second;
    }
    // The nodes passed lie between the nearest anchor and NAME, so none of them is an anchor; an
    // anchor goes on the last node of a name's run.
    std::uint32_t passed = 0;
    for (CallerNode* n = prev ? prev->next : d->used_by; n; n = n->next) {
        const std::string_view here = n->user->name;
        if (here >= name)
            break;
        if (++passed >= kCallerAnchorGap && (!n->next || std::string_view(n->next->user->name) != here)) {
            if (!idx) {
                idx = g_caller_indexes[d] = g_caller_index_pool.make();
                d->has_caller_index = 1;
            }
            idx->anchors.emplace(CallerKey(here), n);
            passed = 0;
        }
        prev = n;
    }
    return prev;
}

void caller_unlink_node(FunctionDef* d, CallerNode* prev, CallerNode* n)
{
    (prev ? prev->next : d->used_by) = n->next;
    --d->caller_count;
    FuncCallerIndex* idx = caller_index_of(d);
    if (!idx)
        return;
    auto it = idx->anchors.find(CallerKey(n->user->name));
    if (it == idx->anchors.end() || it->second != n)
        return;
    // The anchor stays on its name's run while the run has nodes.
    if (prev && prev->user->name == n->user->name)
        it->second = prev;
    else
        idx->anchors.erase(it);
}

void func_add_caller(FunctionEntry* callee, FunctionEntry* caller)
{
    if (FunctionDef* d = fdef(callee))
        add_caller(d, caller);
}

static void add_caller(FunctionDef* d, FunctionEntry* caller)
{
    if (d->last_caller == caller)
        return;
    const std::string_view name = caller->name;
    // The list is in name order, so the caller, when it is there already, is in the run of its
    // own name. A new node goes after the last node whose caller name is <= the new name, or at
    // the front when the list is empty or the new name is <= the first.
    const bool front = !d->used_by || name <= std::string_view(d->used_by->user->name);
    CallerNode* const start = caller_run_start(d, name);
    CallerNode* prev = start;
    for (CallerNode* n = start ? start->next : d->used_by; n && std::string_view(n->user->name) == name;
         n = n->next) {
        if (n->user == caller) {
            d->last_caller = caller;
            return;
        }
        prev = n;
    }
    CallerNode* node = g_caller_pool.make();
    node->user = caller;
    d->last_caller = caller;
    ++d->caller_count;
    if (front) {
        node->next = d->used_by;
        d->used_by = node;
        return;
    }
    node->next = prev->next;
    prev->next = node;
    // The node ends its name's run now: an anchor on the run moves to it.
    FuncCallerIndex* idx = prev != start ? caller_index_of(d) : nullptr;
    if (idx) {
        auto it = idx->anchors.find(CallerKey(name));
        if (it != idx->anchors.end())
            it->second = node;
    }
}

namespace {

std::string_view caller_name(const CallerNode* n) { return n->user->name; }

// N ends its name's run now: the run's anchor, when there is one, moves to it.
void anchor_run_end(FunctionDef* d, CallerNode* n)
{
    if (n->next && caller_name(n->next) == caller_name(n))
        return;
    if (FuncCallerIndex* idx = caller_index_of(d)) {
        auto it = idx->anchors.find(CallerKey(caller_name(n)));
        if (it != idx->anchors.end())
            it->second = n;
    }
}

}  // namespace

void ftab::swap_caller_indexes(FunctionDef* a, FunctionDef* b)
{
    auto ia = g_caller_indexes.find(a);
    auto ib = g_caller_indexes.find(b);
    FuncCallerIndex* xa = ia != g_caller_indexes.end() ? ia->second : nullptr;
    FuncCallerIndex* xb = ib != g_caller_indexes.end() ? ib->second : nullptr;
    g_caller_indexes.erase(a);
    g_caller_indexes.erase(b);
    if (xa)
        g_caller_indexes[b] = xa;
    if (xb)
        g_caller_indexes[a] = xb;
}

// The result is the list that func_add_caller gives when FROM's callers are added one by one, in
// FROM's order, to TO's list: for each name the callers TO had, then FROM's new ones, except on
// the run of the smallest name, where each added caller is not after but in front of the first
// node (it is <= the first caller's name), so FROM's callers of that name come first, in reverse
// order. The shorter list's nodes go into the longer one, so that a definition that many merges
// join takes its caller list along and does not rebuild it.
void ftab::merge_callers(FunctionDef* to, FunctionDef* from)
{
    if (!from->used_by || to == from)
        return;
    to->last_caller = nullptr;
    if (from->caller_count <= to->caller_count) {
        for (CallerNode* n = from->used_by; n; n = n->next)
            add_caller(to, fentry(n->user));
    } else {
        CallerNode* small = to->used_by;
        drop_caller_index(to);
        to->used_by = from->used_by;
        to->caller_count = from->caller_count;
        if (from->has_caller_index) {
            g_caller_indexes[to] = g_caller_indexes[from];
            to->has_caller_index = 1;
            from->has_caller_index = 0;
            g_caller_indexes.erase(from);
        }
        from->used_by = nullptr;
        struct Callers {
            FunctionDef* to;
            CallerNode* before(std::string_view name) const { return caller_run_start(to, name); }
            // The caller, when FROM had it too, keeps TO's place.
            void drop_same_user(CallerNode* prev, const CallerNode* l) const
            {
                CallerNode* p = prev;
                for (CallerNode* n = prev ? prev->next : to->used_by; n && n->user->name == l->user->name;
                     n = n->next) {
                    if (n->user == l->user) {
                        caller_unlink_node(to, p, n);
                        break;
                    }
                    p = n;
                }
            }
            void added(CallerNode*) const { ++to->caller_count; }
            void run_end(CallerNode* n) const { anchor_run_end(to, n); }
        } callers{to};
        user_list_merge_shorter(to->used_by, small, callers);
    }
    from->used_by = nullptr;
    from->caller_count = 0;
    from->last_caller = nullptr;
    drop_caller_index(from);
}

bool func_order_caller_run(FunctionEntry* callee, const std::vector<FunctionEntry*>& run)
{
    FunctionDef* d = fdef(callee);
    if (!d || run.empty())
        return false;
    const std::string_view name = run.front()->name;
    CallerNode* const before = caller_run_start(d, name);
    CallerNode*& head = before ? before->next : d->used_by;
    std::unordered_map<const EntityEntry*, CallerNode*> nodes;
    CallerNode* after = head;
    for (; after && caller_name(after) == name; after = after->next)
        nodes.emplace(after->user, after);
    // The run's nodes in RUN's order, then those RUN does not name in the order they had.
    std::vector<CallerNode*> order;
    order.reserve(nodes.size());
    for (FunctionEntry* e : run) {
        auto it = nodes.find(e);
        if (it == nodes.end() || !it->second)
            return false;
        order.push_back(it->second);
        it->second = nullptr;
    }
    for (CallerNode* n = head; n != after; n = n->next)
        if (nodes[n->user])
            order.push_back(n);
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        order[i]->next = order[i + 1];
    order.back()->next = after;
    head = order.front();
    anchor_run_end(d, order.back());
    return true;
}

CalleeNode* func_add_call(std::string_view callee_name, FunctionEntry* caller, FunctionEntry* callee)
{
    if (!caller || !fdef(caller))
        return nullptr;
    FunctionDef* pd = fdef(caller);
    FuncCallSite* site = g_call_site_pool.make();
    const auto site_number = static_cast<std::uint32_t>(g_call_site_pool.made());  // + 1
    CalleeNode* node = &site->node;
    if (!pd->uses) {
        pd->uses = node;
    } else {
        CalleeNode* last = pd->uses_tail ? pd->uses_tail : pd->uses;
        while (last->next)
            last = last->next;
        last->next = node;
    }
    pd->uses_tail = node;
    std::uint32_t call_kind = FK_CALLED;
    if (pd->kind & (FK_ASM | FK_ASM_CALLED))
        call_kind |= FK_ASM_CALLED;
    if (!callee) {
        callee = func_lookup(callee_name, nullptr, nullptr, FK_CALLED);
        if (!callee) {
            callee = func_record(callee_name, "", call_kind);
        } else {
            if (made_by_links_only(callee))
                take_link_node(callee);
            fdef(callee)->kind |= call_kind;
        }
    } else {
        fdef(callee)->kind |= call_kind;
    }
    node->target = callee;
    node->line = current_line();
    FuncNameIndex* ni = name_index_of(callee);
    site->caller = caller->number;
    site->file = pd->file;
    if (ni->calls_by_file)
        (*ni->calls_by_file)[site->file].push_back(site_number);
    if (ni->last_call)
        site_at(ni->last_call)->next_call = site_number;
    else
        ni->first_call = site_number;
    ni->last_call = site_number;
    func_add_caller(callee, caller);
    return node;
}

// ---- late binding to static functions ----

void func_unlink_caller(FunctionEntry* c, FunctionEntry* p, const CalleeNode* moving)
{
    FunctionDef* cd = fdef(c);
    if (!cd || !fdef(p))
        return;
    CallerNode* prev = nullptr;
    CallerNode* n = cd->used_by;
    for (; n; prev = n, n = n->next)
        if (fdef(n->user) == fdef(p))
            break;
    if (!n)
        return;
    // P stays a caller only while it still calls C through another node.
    bool still_calls = false;
    for (CalleeNode* k = fdef(p)->uses; k; k = k->next)
        if (k != moving && k->target && fdef(k->target) == cd) {
            still_calls = true;
            break;
        }
    if (!still_calls) {
        if (cd->last_caller == n->user)
            cd->last_caller = nullptr;
        caller_unlink_node(cd, prev, n);
    }
    if (!cd->used_by) {
        c->flags &= ~FK_CALLED;
        cd->kind &= ~FK_CALLED;
    }
}

void func_rebind_static_calls(FunctionEntry* e)
{
    FunctionDef* ed = fdef(e);
    if (!ed)
        return;
    FuncNameIndex* ni = e->name_index;
    if (!ni)
        return;
    // Rebinding adds no call, so the lists do not change under the walk.
    auto rebind = [e, ed](FuncCallSite* s) {
        FunctionEntry* p = site_caller(s);
        FunctionDef* pd = fdef(p);
        if (p == e || !pd || pd == ed || s->node.target == e)
            return;
        if (pd->merged_away)
            return;
        if (pd->file != ed->file || pd->line > ed->line)
            return;
        func_unlink_caller(fentry(s->node.target), p, &s->node);
        s->node.target = e;
        e->flags |= FK_CALLED;
        ed->kind |= FK_CALLED;
        func_add_caller(e, p);
    };
    if (!ni->calls_by_file) {
        std::uint32_t walked = 0;
        for (FuncCallSite* s = site_at(ni->first_call); s; s = site_next(s), ++walked)
            if (s->file == ed->file)
                rebind(s);
        // A name called from many files (a static function of that name in each of them) gets
        // its calls by file, so that the next one walks only its own file's calls.
        if (walked >= kSitesByFileFrom) {
            ni->calls_by_file = std::make_unique<
                std::unordered_map<const FileRecord*, std::vector<std::uint32_t>>>();
            for (std::uint32_t n = ni->first_call; n; n = site_at(n)->next_call)
                (*ni->calls_by_file)[site_at(n)->file].push_back(n);
        }
    } else if (auto own = ni->calls_by_file->find(ed->file); own != ni->calls_by_file->end()) {
        for (std::uint32_t n : own->second)
            rebind(site_at(n));
    }
    rebind_link_aliases(e, ni);
}

// ---- redefinitions and types ----

bool func_record_definition_place(FunctionEntry* entry, FileRecord* file, NameNode* type)
{
    std::uint32_t line = current_line();
    if (g_places.has(entry, file, line))
        return true;
    PlaceNode* node = g_place_pool.make();
    node->file = file;
    node->line = line;
    if ((!type || type->text.empty()) && fdef(entry) && fdef(entry)->type_text)
        node->type = func_intern_node(fdef(entry)->type_text);
    else
        node->type = type ? type : func_intern_node("");
    g_places.append(entry, node);
    return false;
}

bool func_note_redefinition(FunctionEntry* entry, std::string_view type)
{
    FunctionDef* d = fdef(entry);
    FileRecord* here = current_place_record();
    std::uint32_t line = current_line();
    if (here == d->file && line == d->line)
        return false;
    NameNode* tnode = func_intern_node(type);
    // In C++ a further body of the name within the unit's files is an overload; a body in a
    // source that repeats a name defined in another source's files is a further definition as
    // in C (the main of each of several programs), counted in its file.
    if (!opt_on(opt_cplusplus) || (g_top_file && !def_in_unit(d))) {
        if (!func_record_definition_place(entry, here, tnode)) {
            if (warn_level(1)) {
                std::string dir = d->file ? d->file->dir : std::string();
                std::string nm = d->file ? d->file->name : std::string();
                msg_warning("function '%s' redefinition, first definition in <%s%s, %u>",
                            entry->name.c_str(), dir.c_str(), nm.c_str(), d->line);
            }
            if (!(entry->flags & FK_MULTI)) {
                ++g_multi_defined_count;
                entry->flags |= FK_MULTI;
            }
            entry->def_count = entry->def_count == 0 ? 2 : entry->def_count + 1;
            if (g_cur_file && g_cur_file->record)
                g_cur_file->record->MCNT++;
            return true;
        }
    } else if (!func_record_definition_place(entry, here, tnode)) {
        d->overload_count = d->overload_count == 0 ? 2 : d->overload_count + 1;
        d->kind |= FK_OVERLOADED;
        return true;
    }
    return false;
}

namespace {

std::unordered_map<std::string, std::string> g_type_aliases;

// A type text as a plain reader can compare it: the words that look like macros (#defined in
// the files read, written in capitals only, or beginning with "__": storage, linkage and
// attribute macros such as ZEXTERN, local, LUA_API, FAR, notrace or __must_check) are left
// out, since what they stand for is not known without preprocessing; a plain typedef's name
// stands for its type (to a few levels, so that a typedef of itself ends), also where the name
// is #defined as well (zlib's `#define uLong z_uLong`); the rest is joined with single blanks.
std::string type_without_macro_words(std::string_view t, int alias_levels = 8)
{
    std::string out;
    std::size_t i = 0;
    while (i < t.size()) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == ' ') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        const bool word = std::isalnum(c) || c == '_' || c == '$';
        if (word)
            while (j < t.size() && (std::isalnum(static_cast<unsigned char>(t[j])) || t[j] == '_' ||
                                    t[j] == '$'))
                ++j;
        std::string_view tok = t.substr(i, j - i);
        i = j;
        std::string spelled(tok);
        auto alias = word && alias_levels > 0 ? g_type_aliases.find(spelled) : g_type_aliases.end();
        if (alias != g_type_aliases.end()) {
            // A typedef of words that all look like macros keeps its own name.
            std::string type = type_without_macro_words(alias->second, alias_levels - 1);
            if (!type.empty())
                spelled = type;
        } else if (word && macro_looks_like(tok))
            continue;
        if (spelled.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += spelled;
    }
    return out;
}

}  // namespace

void func_note_type_alias(std::string_view name, std::string_view text)
{
    g_type_aliases.emplace(std::string(name), std::string(text));
}

void func_check_return_type(FunctionEntry* entry, std::string_view type, std::uint32_t kind)
{
    if (!warn_level(1) || opt_on(opt_cplusplus))
        return;
    FunctionDef* d = fdef(entry);
    FileRecord* here = current_place_record();
    if (here == d->file && current_line() == d->line)
        return;
    std::string oldt = d->type_text ? d->type_text : "";
    std::string newt(type);
    const std::string oldp = type_without_macro_words(oldt), newp = type_without_macro_words(newt);
    if (oldp == newp || oldp == "static " + newp || newp == "static " + oldp)
        return;
    if (d->file && d->file->dir == g_user_defined_name)
        return;
    if (oldt == "<assembler procedure>")
        return;
    std::string dir = d->file ? d->file->dir : std::string();
    std::string nm = d->file ? d->file->name : std::string();
    msg_warning("function '%s' - return type mismatch, first declaration in <%s%s, %u> with type "
                "'%s%s' %s, type found here '%s%s' %s",
                entry->name.c_str(), dir.c_str(), nm.c_str(), d->line, oldt.c_str(),
                (d->kind & FK_FUNCPTR) ? "())()" : "", func_kind_letters(d->kind).c_str(),
                newt.c_str(), (kind & FK_FUNCPTR) ? "())()" : "", func_kind_letters(kind).c_str());
}

// ---- clean-up ----

void func_free_all()
{
    for (std::uint32_t i = 0; i < kNameChains; ++i) {
        g_entity_table[i] = nullptr;
        g_table_tails[i] = nullptr;
    }
    g_by_name.clear();
    g_entry_pool.clear();
    g_def_pool.clear();
    g_caller_pool.clear();
    g_place_pool.clear();
    g_places.clear();
    g_name_pool.clear();
    g_call_site_pool.clear();
    g_caller_indexes.clear();
    g_caller_index_pool.clear();
    for (CalldefPair* p = g_calldef_list; p;) {
        CalldefPair* nx = p->next;
        delete p;
        p = nx;
    }
    g_calldef_list = nullptr;
    g_declared_defs.clear();
    macro_clear_defined();
    g_type_aliases.clear();
    clear_links();
    g_unit_top = nullptr;
    g_unit_last = nullptr;
    g_unit_files.clear();
    g_chain_tails.clear();
    g_place_record = nullptr;
    g_place_name.clear();
    g_entity_count = 0;
    g_multi_defined_count = 0;
}
