// The function table: recording of definitions, prototypes, calls, macros and links, the unit
// and static look-up rules, merges, late rebinding to static functions and redefinitions.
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
#include "wuf/wuf_state.h"

FunctionEntry* g_entity_table[kNameChains] = {};
std::uint32_t g_entity_count = 0;
std::uint32_t g_multi_defined_count = 0;
CalldefPair* g_calldef_list = nullptr;

// A call node with the entry that made the call and the caller's file at that time (late
// rebinding to a static function looks only at the calls of its own file).
struct FuncCallSite {
    FunctionEntry* caller = nullptr;
    CalleeNode* node = nullptr;
    const FileRecord* file = nullptr;
    FuncCallSite* next = nullptr;  // the name's next call
};

// Entries of one spelled name in creation order: every look-up rule compares names exactly, so
// walking only these gives the same first match as walking the whole chain.
// Once a name has many entries they are also bucketed by the file of their definition, so the
// unit rules look only at the unit's files (a static function of one name in thousands of
// files). The calls to the name are kept here too, in the order they were made.
// The entries of one name in creation order: most names have one, which is kept in place; a
// second moves them all to a list of their own.
class EntryList {
public:
    EntryList() = default;
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;
    EntryList(EntryList&& o) noexcept { take(o); }
    EntryList& operator=(EntryList&& o) noexcept
    {
        if (this != &o) {
            delete[] many_;
            take(o);
        }
        return *this;
    }
    ~EntryList() { delete[] many_; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    FunctionEntry* const* begin() const { return many_ ? many_ : &one_; }
    FunctionEntry* const* end() const { return begin() + size_; }
    FunctionEntry* operator[](std::size_t i) const { return begin()[i]; }
    FunctionEntry* front() const { return begin()[0]; }
    void push_back(FunctionEntry* e)
    {
        if (!many_ && size_ == 0) {
            one_ = e;
            size_ = 1;
            return;
        }
        if (!many_ || size_ == room_) {
            std::uint32_t room = many_ ? room_ * 2 : 4;
            auto* grown = new FunctionEntry*[room];
            std::copy(begin(), end(), grown);
            delete[] many_;
            many_ = grown;
            room_ = room;
        }
        many_[size_++] = e;
    }

private:
    void take(EntryList& o)
    {
        one_ = o.one_;
        many_ = o.many_;
        size_ = o.size_;
        room_ = o.room_;
        o.one_ = nullptr;
        o.many_ = nullptr;
        o.size_ = o.room_ = 0;
    }
    FunctionEntry* one_ = nullptr;
    FunctionEntry** many_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t room_ = 0;
};

struct FuncNameIndex {
    using Buckets =
        std::unordered_map<const FileRecord*, std::vector<std::pair<std::uint32_t, FunctionEntry*>>>;
    EntryList all;
    std::unique_ptr<Buckets> by_file;  // (position in all, entry), in creation order; made on demand
    // Pooled: most names are called a few times, and a list grows without slack.
    FuncCallSite* calls = nullptr;
    FuncCallSite* calls_tail = nullptr;
    std::string_view key;  // views the name of the entry that made the index
};

// The caller list of a definition in name order, as an index of insertion points; made once
// the list is long, so that adding a caller does not walk it.
// The key holds the name's first eight bytes as a big-endian number, so that most comparisons
// are decided without reading the names; equal prefixes compare the names themselves.
struct CallerKey {
    std::uint64_t prefix;
    std::string_view name;
    explicit CallerKey(std::string_view n) : prefix(0), name(n)
    {
        for (std::size_t i = 0; i < 8; ++i)
            prefix = prefix << 8 | (i < n.size() ? static_cast<unsigned char>(n[i]) : 0u);
    }
    bool operator<(const CallerKey& o) const
    {
        return prefix != o.prefix ? prefix < o.prefix : name < o.name;
    }
};

struct FuncCallerIndex {
    std::multimap<CallerKey, CallerNode*, std::less<CallerKey>,
                  NodeAllocator<std::pair<const CallerKey, CallerNode*>>>
        by_name;
};

namespace {

// Name -> its index: open addressing over (hash, index) slots; the name is the index's key, a
// view of the first entry's own name (entries never move or rename).
class NameTable {
public:
    FuncNameIndex* find(std::string_view name) const
    {
        return table_.find(hash(name), [name](const FuncNameIndex* ni) { return ni->key == name; });
    }
    // The slot of NAME, made empty (null) when the name is new; NAME must outlive the table.
    FuncNameIndex*& slot(std::string_view name)
    {
        return table_.slot(hash(name), [name](const FuncNameIndex* ni) { return ni->key == name; });
    }
    template <class Fn>
    void for_each(Fn fn)
    {
        table_.for_each(fn);
    }
    void clear() { table_.clear(); }

private:
    static std::uint32_t hash(std::string_view name) { return probe_name_hash(name); }
    ProbeTable<FuncNameIndex*> table_;
};
NameTable g_by_name;
constexpr std::size_t kBucketThreshold = 16;
constexpr std::uint32_t kCallerIndexThreshold = 16;
// Definitions marked declared in the current unit (the reset clears only these).
std::vector<FunctionDef*> g_declared_defs;

// The records of the table live in pools and are freed together by the clean-up.
Pool<FunctionEntry> g_entry_pool;
Pool<FunctionDef> g_def_pool;
Pool<CalleeNode> g_callee_pool;
Pool<CallerNode> g_caller_pool;
Pool<PlaceNode> g_place_pool;
Pool<FuncNameIndex, 256> g_name_pool;
Pool<FuncCallSite> g_call_site_pool;
Pool<FuncCallerIndex, 64> g_caller_index_pool;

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

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string_view drop_inline(std::string_view t)
{
    return starts_with(t, "inline ") ? t.substr(7) : t;
}

FileContext* current_context() { return g_cur_file; }

std::uint32_t current_line()
{
    return g_cur_file ? g_cur_file->line : 0;
}

// The record of g_cur_file_name; the last answer is kept, since the name changes only when
// another file becomes current and every look-up makes the name absolute.
std::string g_place_name;
FileRecord* g_place_record = nullptr;

FileRecord* current_place_record()
{
    if (!g_place_record || g_place_name != g_cur_file_name) {
        g_place_record = filereg_lookup(g_cur_file_name);
        g_place_name = g_cur_file_name;
    }
    return g_place_record;
}

void refresh_unit()
{
    const FileRecord* top = g_top_file ? g_top_file->record : nullptr;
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

bool def_in_unit(const FunctionDef* d)
{
    return d && d->file && record_in_current_unit(d->file);
}

bool def_static(const FunctionDef* d) { return d && type_is_static(d->type_text); }

FuncNameIndex* entries_named(std::string_view name)
{
    return g_by_name.find(name);
}

// The index of the entry's name, made on first use; the key views the entry's own name.
FuncNameIndex* name_index_of(FunctionEntry* e)
{
    if (e->name_index)
        return e->name_index;
    FuncNameIndex*& slot = g_by_name.slot(std::string_view(e->name));
    if (!slot) {
        slot = g_name_pool.make();
        slot->key = std::string_view(e->name);
    }
    e->name_index = slot;
    return slot;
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

// The first entry (creation order) whose definition lies in the unit and passes PRED.
template <class Pred>
FunctionEntry* first_in_unit(FuncNameIndex& ni, Pred pred)
{
    if (!g_top_file)
        return nullptr;
    refresh_unit();
    if (ni.all.size() < kBucketThreshold || ni.all.size() <= g_unit_files.size()) {
        for (FunctionEntry* e : ni.all)
            if (def_in_unit(fdef(e)) && pred(fdef(e)))
                return e;
        return nullptr;
    }
    if (!ni.by_file) {
        ni.by_file = std::make_unique<FuncNameIndex::Buckets>();
        for (FunctionEntry* e : ni.all)
            (*ni.by_file)[fdef(e)->file].push_back({e->name_pos, e});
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

FunctionDef* new_def() { return g_def_pool.make(); }

// A definition whose names a merge moved elsewhere: it is no longer reached; its records stay
// in the pools until the clean-up.
void free_def(FunctionDef* d)
{
    d->merged_away = 1;
    d->sharing = nullptr;
    d->sharing_count = 0;
    d->caller_index = nullptr;
}

void add_sharing(FunctionDef* d, FunctionEntry* e)
{
    e->next_sharing = d->sharing;
    e->prev_sharing = nullptr;
    if (d->sharing)
        d->sharing->prev_sharing = e;
    d->sharing = e;
    ++d->sharing_count;
}

void remove_sharing(FunctionDef* d, FunctionEntry* e)
{
    (e->prev_sharing ? e->prev_sharing->next_sharing : d->sharing) = e->next_sharing;
    if (e->next_sharing)
        e->next_sharing->prev_sharing = e->prev_sharing;
    e->next_sharing = e->prev_sharing = nullptr;
    --d->sharing_count;
}

// Runs FN with the current context's line counter set to LINE.
template <class Fn>
auto with_line(std::uint32_t line, Fn fn)
{
    FileContext* ctx = current_context();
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
    if (!(kind & 0x8237))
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

bool path_in_current_unit(const std::string& path)
{
    if (!g_top_file)
        return false;
    return record_in_current_unit(filereg_lookup(path));
}

void func_stamp_place(FunctionDef* def)
{
    FileRecord* old = def->file;
    def->file = current_place_record();
    if (old != def->file)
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

static void index_entry(FunctionEntry* e)
{
    FuncNameIndex& ni = *name_index_of(e);
    e->name_pos = static_cast<std::uint32_t>(ni.all.size());
    ni.all.push_back(e);
    bucket_insert(ni, fdef(e)->file, e);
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
    if (kind & FK_CALLED) {
        if (FunctionEntry* e = first_in_unit(*ni, is_static))
            return e;
        if (FunctionEntry* e = first_in_unit(*ni, not_static))
            return e;
        for (FunctionEntry* e : ni->all)
            if (!def_in_unit(fdef(e)))
                return e;
        return nullptr;
    }
    if (type && starts_with(type, "static "))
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
// Per spelled name, in link order: the names #defined to an entry of this name, and the entries
// of this name that #defines linked. Few names take part in links, so they are kept beside the
// name indexes rather than in each of them.
struct NameLinks {
    std::vector<FunctionEntry*> links;
    std::vector<FunctionEntry*> linked;
};
std::unordered_map<const FuncNameIndex*, NameLinks> g_name_links;

const NameLinks* name_links(const FuncNameIndex* ni)
{
    auto it = g_name_links.find(ni);
    return it == g_name_links.end() ? nullptr : &it->second;
}

void note_link_place(FunctionEntry* a, FunctionEntry* target)
{
    const FileContext* c = current_context();
    if (g_link_places.emplace(a, LinkPlace{current_place_record(), c ? c->line : 0, target}).second) {
        g_linked_to[target].push_back(a);
        g_name_links[name_index_of(target)].links.push_back(a);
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
    constexpr std::uint32_t kDeclared =
        FK_DEFINED | FK_PROTOTYPE | FK_MACRO | FK_ASM | FK_ASM_CALLED | FK_LIBRARY;
    if (!d || d->merged_away || (d->kind & kDeclared) || !(d->kind & (FK_CALLED | FK_LINK)) ||
        d->owner != e)
        return nullptr;
    for (const FunctionEntry* s = d->sharing; s; s = s->next_sharing)
        if (s != e && !g_link_places.count(s))
            return nullptr;
    return e;
}

}  // namespace

FunctionEntry* func_record(std::string_view name_in, std::string_view type, std::uint32_t kind)
{
    bool always = (kind & FK_ALWAYS_NEW) != 0;
    kind &= ~FK_ALWAYS_NEW;
    std::string name = name_in.empty() ? g_possible_error_name : std::string(name_in);
    FunctionEntry** chain = &g_entity_table[name_hash(name)];
    std::string type_s(type);
    FunctionEntry* e = nullptr;
    bool is_new = false, adopted = false;
    if (*chain && !always) {
        e = func_lookup(name, type_s.c_str(), chain, kind & 0x8017);
        if (!e && (kind & FK_DEFINED) && starts_with(type_s, "static ")) {
            e = called_only_entry(name);
            adopted = e != nullptr;
        }
    }
    if (!e) {
        e = func_new_entry(name, type_s, chain, kind);
        is_new = true;
    } else if ((kind & FK_MACRO) && func_needs_own_definition(e)) {
        // A macro with a body of its own text is not the function its name was linked to.
        func_split_definition(e, type_s, kind);
        return e;
    } else {
        FunctionDef* d = fdef(e);
        std::uint32_t K = d->kind;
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
        d->kind |= kind & ~(FK_MACRO_PARAMS | FK_LINK_CALLED);
    }
    if (adopted)
        fdef(e)->kind |= FK_STATIC;
    e->flags |= kind;
    // A node that a #define made for the name it links to was the macro's only until the name
    // got a body: it is that function's now, as when the body comes first.
    if ((kind & FK_DEFINED) && fdef(e)->owner == e && !g_link_places.count(e)) {
        fdef(e)->kind &= ~FK_LINK;
        e->flags &= ~FK_LINK;
    }
    if (is_new && starts_with(type_s, "static "))
        func_rebind_static_calls(e);
    return e;
}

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
            }
            return b;
        }
        warn_macro_declared(a, ad->file, ad->line, ad->kind);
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
    if (old->sharing_count >= kKeepGroupFrom && old->sharing_count > to->sharing_count &&
        old->file == to->file) {
        // A large group in the same file stays where it is: the two records trade contents, so
        // OLD's record holds B's definition, and only B's smaller group is re-pointed. Every
        // entry of a sharing list points at its definition.
        std::uint32_t moved = old->sharing_count;
        std::swap(*old, *to);
        std::swap(old->sharing, to->sharing);
        std::swap(old->sharing_count, to->sharing_count);
        FunctionDef* kept = old;
        FunctionDef* emptied = to;
        if (kept->declared_in_unit)
            g_declared_defs.push_back(kept);
        kept->name_count += moved;
        for (FunctionEntry* e = emptied->sharing; e;) {
            FunctionEntry* next = e->next_sharing;
            if (fdef(e) == emptied) {
                e->def = kept;
                add_sharing(kept, e);
            }
            e = next;
        }
        for (CallerNode* n = emptied->used_by; n; n = n->next)
            func_add_caller(b, fentry(n->user));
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
    for (CallerNode* n = old->used_by; n; n = n->next)
        func_add_caller(b, fentry(n->user));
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

// Removes the callers of MARKED from D's caller list. A long list is reached through its index,
// which holds its nodes in list order, so that the work follows the callers removed and not the
// length of the list (a definition that many names leave one by one); a short one is walked.
void drop_callers(FunctionDef* d, const std::unordered_set<const FunctionEntry*>& marked)
{
    if (FuncCallerIndex* idx = d->caller_index) {
        for (const FunctionEntry* m : marked) {
            auto [it, end] = idx->by_name.equal_range(CallerKey(m->name));
            while (it != end) {
                if (it->second->user != m) {
                    ++it;
                    continue;
                }
                CallerNode* n = it->second;
                (it == idx->by_name.begin() ? d->used_by : std::prev(it)->second->next) = n->next;
                it = idx->by_name.erase(it);
                --d->caller_count;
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

}  // namespace

namespace {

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
        for (const FuncCallSite* s = ni->calls; s; s = s->next) {
            if (s->node->target != m || s->caller == e || !seen.insert(s->caller).second)
                continue;
            FunctionEntry* p = s->caller;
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

// ---- calls ----

void func_add_caller(FunctionEntry* callee, FunctionEntry* caller)
{
    FunctionDef* d = fdef(callee);
    if (!d)
        return;
    if (d->last_caller == caller)
        return;
    const std::string_view name = caller->name;
    FuncCallerIndex* idx = d->caller_index;
    // The list is in name order, so the caller, when it is there already, is among the nodes of
    // its own name: one search finds both that run and the place of a new node, which goes after
    // the last node whose caller name is <= the new name, or at the front when the list is empty
    // or the new name is <= the first.
    const bool front = !d->used_by || name <= std::string_view(d->used_by->user->name);
    CallerNode* prev = nullptr;
    using Slot = decltype(idx->by_name)::iterator;
    Slot hint{};
    if (idx) {
        auto [it, end] = idx->by_name.equal_range(CallerKey(name));
        for (Slot j = it; j != end; ++j)
            if (j->second->user == caller) {
                d->last_caller = caller;
                return;
            }
        hint = front ? it : end;
        if (!front)
            prev = std::prev(end)->second;
    } else {
        for (CallerNode* n = d->used_by; n; n = n->next) {
            if (std::string_view(n->user->name) > name)
                break;
            if (n->user == caller) {
                d->last_caller = caller;
                return;
            }
            prev = n;
        }
    }
    CallerNode* node = g_caller_pool.make();
    node->user = caller;
    d->last_caller = caller;
    ++d->caller_count;
    if (front) {
        node->next = d->used_by;
        d->used_by = node;
    } else {
        node->next = prev->next;
        prev->next = node;
    }
    if (idx)
        idx->by_name.emplace_hint(hint, CallerKey(name), node);
    if (!idx && d->caller_count >= kCallerIndexThreshold) {
        idx = d->caller_index = g_caller_index_pool.make();
        for (CallerNode* n = d->used_by; n; n = n->next)
            idx->by_name.emplace_hint(idx->by_name.end(), CallerKey(n->user->name), n);
    }
}

CalleeNode* func_add_call(std::string_view callee_name, FunctionEntry* caller, FunctionEntry* callee)
{
    if (!caller || !fdef(caller))
        return nullptr;
    FunctionDef* pd = fdef(caller);
    CalleeNode* node = g_callee_pool.make();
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
        if (!callee)
            callee = func_record(callee_name, "", call_kind);
        else
            fdef(callee)->kind |= call_kind;
    } else {
        fdef(callee)->kind |= call_kind;
    }
    node->target = callee;
    node->line = current_line();
    FuncNameIndex* ni = name_index_of(callee);
    FuncCallSite* site = g_call_site_pool.make();
    site->caller = caller;
    site->node = node;
    site->file = pd->file;
    (ni->calls_tail ? ni->calls_tail->next : ni->calls) = site;
    ni->calls_tail = site;
    func_add_caller(callee, caller);
    return node;
}

// ---- late binding to static functions ----

bool func_def_called_by_other(const FunctionDef* c, const FunctionDef* p)
{
    for (CallerNode* n = c->used_by; n; n = n->next) {
        const FunctionDef* cd = fdef(n->user);
        if (cd == p || !cd)
            continue;
        for (CalleeNode* k = cd->uses; k; k = k->next)
            if (k->target && fdef(k->target) == c)
                return true;
    }
    return false;
}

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
        (prev ? prev->next : cd->used_by) = n->next;
        --cd->caller_count;
        if (cd->last_caller == n->user)
            cd->last_caller = nullptr;
        if (FuncCallerIndex* idx = cd->caller_index) {
            auto range = idx->by_name.equal_range(CallerKey(n->user->name));
            for (auto it = range.first; it != range.second; ++it)
                if (it->second == n) {
                    idx->by_name.erase(it);
                    break;
                }
        }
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
    // Rebinding adds no call, so the list does not change under the walk.
    for (const FuncCallSite* s = ni->calls; s; s = s->next) {
        if (s->file != ed->file)
            continue;
        FunctionEntry* p = s->caller;
        FunctionDef* pd = fdef(p);
        if (p == e || !pd || pd == ed || s->node->target == e)
            continue;
        if (pd->merged_away)
            continue;
        if (pd->file != ed->file || pd->line > ed->line)
            continue;
        func_unlink_caller(fentry(s->node->target), p, s->node);
        s->node->target = e;
        e->flags |= FK_CALLED;
        ed->kind |= FK_CALLED;
        func_add_caller(e, p);
    }
    // So do the names #defined to the name above the definition in its file, which a link took
    // to a function of that name elsewhere, with the calls written with them.
    const NameLinks* nl = name_links(ni);
    for (FunctionEntry* a : nl ? nl->links : std::vector<FunctionEntry*>()) {
        auto place = g_link_places.find(a);
        FunctionDef* ad = fdef(a);
        if (place == g_link_places.end() || place->second.file != ed->file || !ad || ad == ed ||
            ad->merged_away || fdef(place->second.target) != ad || ad->defined_as == a)
            continue;
        move_names({a}, ad, e);
    }
}

// ---- redefinitions and types ----

bool func_record_definition_place(FunctionEntry* entry, FileRecord* file, NameNode* type)
{
    std::uint32_t line = current_line();
    EntityPlace* last = nullptr;
    for (EntityPlace* n = entry->extra_places; n; n = n->next) {
        if (n->file == file && n->line == line)
            return true;
        last = n;
    }
    PlaceNode* node = g_place_pool.make();
    node->file = file;
    node->line = line;
    if ((!type || type->text.empty()) && fdef(entry) && fdef(entry)->type_text)
        node->type = func_intern_node(fdef(entry)->type_text);
    else
        node->type = type ? type : func_intern_node("");
    (last ? last->next : entry->extra_places) = node;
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
    if (!opt_on(opt_cplusplus)) {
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
    g_callee_pool.clear();
    g_caller_pool.clear();
    g_place_pool.clear();
    g_name_pool.clear();
    g_call_site_pool.clear();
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
    g_link_places.clear();
    g_linked_to.clear();
    g_name_links.clear();
    g_unit_top = nullptr;
    g_unit_last = nullptr;
    g_unit_files.clear();
    g_chain_tails.clear();
    g_place_record = nullptr;
    g_place_name.clear();
    g_entity_count = 0;
    g_multi_defined_count = 0;
}
