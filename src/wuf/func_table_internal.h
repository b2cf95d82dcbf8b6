// What the two files of the function table share: the name indexes and call sites, the caller
// index, the table's own operations and the helpers that keep the sharing lists and buckets of
// entries. Only func_table.cpp, func_links.cpp and the table's tests include it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/pool.h"
#include "wuf/func_table.h"

// A call: its node on the caller's callee list, with the entry that made the call and the
// caller's file at that time (late rebinding to a static function looks only at the calls of
// its own file). The node lives in the record, so a call takes one record of the pools; the
// caller and the name's next call are kept as numbers of the table's records, so the record
// takes 40 bytes.
struct FuncCallSite {
    CalleeNode node;
    const FileRecord* file = nullptr;
    std::uint32_t caller = 0;     // number of the entry that made the call
    std::uint32_t next_call = 0;  // the name's next call: its record's number + 1; 0 when none
};

// The entries of one name in creation order: most names have one, which is kept in place; a
// second moves them all to a vector of their own, so a name of one entry holds two pointers.
class EntryList {
public:
    std::size_t size() const { return many_ ? many_->size() : (one_ ? 1 : 0); }
    bool empty() const { return !one_; }
    FunctionEntry* const* begin() const { return many_ ? many_->data() : &one_; }
    FunctionEntry* const* end() const { return begin() + size(); }
    FunctionEntry* operator[](std::size_t i) const { return begin()[i]; }
    FunctionEntry* front() const { return one_; }
    // Takes E out, keeping the order of the others.
    void erase(const FunctionEntry* e)
    {
        if (!many_) {
            if (one_ == e)
                one_ = nullptr;
            return;
        }
        for (auto it = many_->begin(); it != many_->end(); ++it)
            if (*it == e) {
                many_->erase(it);
                break;
            }
        one_ = many_->empty() ? nullptr : many_->front();
    }
    void push_back(FunctionEntry* e)
    {
        if (!one_) {
            one_ = e;
            return;
        }
        if (!many_) {
            many_ = std::make_unique<std::vector<FunctionEntry*>>();
            many_->reserve(4);
            many_->push_back(one_);
        }
        many_->push_back(e);
    }

private:
    FunctionEntry* one_ = nullptr;  // the first entry, also while the vector holds them all
    std::unique_ptr<std::vector<FunctionEntry*>> many_;
};

// Entries of one spelled name in creation order: every look-up rule compares names exactly, so
// walking only these gives the same first match as walking the whole chain.
// Once a name has many entries they are also bucketed by the file of their definition, so the
// unit rules look only at the unit's files (a static function of one name in thousands of
// files). The calls to the name are kept here too, in the order they were made.
struct FuncNameIndex {
    using Buckets =
        std::unordered_map<const FileRecord*, std::vector<std::pair<std::uint32_t, FunctionEntry*>>>;
    EntryList all;
    std::unique_ptr<Buckets> by_file;  // (position in all, entry), in creation order; made on demand
    const FunctionEntry* named = nullptr;  // the entry that made the index: its name is the key
    // The first and the last call, as numbers of call records + 1 (0: none); a list of pooled
    // records, since most names are called a few times and a list grows without slack.
    std::uint32_t first_call = 0;
    std::uint32_t last_call = 0;
    // The same calls by the file of their caller, once a walk for one file met many: a static
    // function made in a file looks only at that file's calls. Call record numbers + 1, in order.
    std::unique_ptr<std::unordered_map<const FileRecord*, std::vector<std::uint32_t>>> calls_by_file;
};

// Anchors into a definition's caller list (which is in name order): for some names, the last
// node of the name's run, so that a walk to a name starts at the nearest anchor before it and
// not at the list's head. Walks set an anchor on the node they pass every kCallerAnchorGap nodes,
// so the gaps stay short where callers come in, and the index holds a small part of the list.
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

constexpr std::uint32_t kCallerAnchorGap = 16;

struct FuncCallerIndex {
    std::map<CallerKey, CallerNode*, std::less<CallerKey>, NodeAllocator<std::pair<const CallerKey, CallerNode*>>>
        anchors;
};

// The kinds that something of the name's own recorded: a body, a prototype, a macro, an
// assembler procedure or a call from one, a library entry. A node without them was made by calls
// or links alone.
constexpr std::uint32_t kDeclaredKinds =
    FK_DEFINED | FK_PROTOTYPE | FK_MACRO | FK_ASM | FK_ASM_CALLED | FK_LIBRARY;

// ---- the table's own operations ----
FunctionEntry* func_alloc_entry(FunctionEntry** chain);
void func_add_caller(FunctionEntry* callee, FunctionEntry* caller);
// The last node of D's caller list whose caller's name is < NAME (null: none), where NAME's run
// begins; the walk to it sets anchors on its way.
CallerNode* caller_run_start(FunctionDef* d, std::string_view name);
// The entry that made the call; the call record of a number + 1 (null for 0), and the name's
// next call (null after the last).
FunctionEntry* site_caller(const FuncCallSite* s);
FuncCallSite* site_at(std::uint32_t number);
FuncCallSite* site_next(const FuncCallSite* s);
// The anchors of D's caller list, or null while it has none.
FuncCallerIndex* caller_index_of(const FunctionDef* d);
// N, the node after PREV (null: N is the head), leaves D's caller list.
void caller_unlink_node(FunctionDef* d, CallerNode* prev, CallerNode* n);
bool record_in_current_unit(const FileRecord* rec);
void func_stamp_place(FunctionDef* def);
bool type_is_static(const char* type);

namespace ftab {

// ---- kept by func_table.cpp ----
FuncNameIndex* entries_named(std::string_view name);
// The index of the entry's name, made on first use; the key views the entry's own name.
FuncNameIndex* name_index_of(FunctionEntry* e);
// Puts a new entry on its name's list, and in the bucket of its definition's file.
void index_entry(FunctionEntry* e);
// The entry's definition now lies in TO instead of FROM.
void move_entry(FunctionEntry* e, const FileRecord* from, const FileRecord* to);
// E, which shares INTO's definition and is no name of its own, leaves the table: no look-up
// finds it and no report lists it; the calls written with it are calls of INTO.
void retire_entry(FunctionEntry* e, FunctionEntry* into);
FunctionDef* new_def();
// A definition whose names a merge moved elsewhere: it is no longer reached; its records stay
// in the pools until the clean-up.
void free_def(FunctionDef* d);
// The sharing list of D gains or loses E (and counts the entries whose name is bucketed by file).
void add_sharing(FunctionDef* d, FunctionEntry* e);
void remove_sharing(FunctionDef* d, FunctionEntry* e);
// The record of g_cur_file_name.
FileRecord* current_place_record();
// Remembers a definition that is marked declared, for the next reset.
void keep_declared(FunctionDef* d);
// The callers of FROM join TO's caller list as func_add_caller would add them one by one, in
// FROM's order; FROM's list is left empty.
void merge_callers(FunctionDef* to, FunctionDef* from);
// Two records traded their contents: their caller anchors follow them.
void swap_caller_indexes(FunctionDef* a, FunctionDef* b);

// ---- kept by func_links.cpp ----
// The name's entry that only calls and #defines have made, when there is one (a static body
// found in another unit after it is the function those calls and aliases name).
FunctionEntry* called_only_entry(std::string_view name);
// The names #defined to E's name above E's definition in its file, which a link took to a
// function of that name elsewhere, go to E with the calls written with them.
void rebind_link_aliases(FunctionEntry* e, const FuncNameIndex* ni);
// C, the name's entry that only calls and #defines of other sources made, is the static function
// E whose body this unit gives after its static prototype: C's calls, aliases and callers go to
// E, and C leaves the table.
void fold_called_entry(FunctionEntry* c, FunctionEntry* e);
// Forgets every link (the clean-up).
void clear_links();

}  // namespace ftab
