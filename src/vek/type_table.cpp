// VEK's type table: creation and look-up of type entries, synonyms sharing a definition,
// members, users, base and derived classes, merges, redefinitions and the -D alias hook.
#include "vek/type_table.h"
#include "vek/type_table_internal.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/blank_words.h"
#include "common/chain_index.h"
#include "common/filereg.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/pool.h"
#include "common/state.h"
#include "input/word_sets.h"
#include "report/entity_places.h"

static void type_add_trimmed(std::string_view name, std::uint32_t kind);

TypeEntry* g_entity_table[kNameChains] = {};
std::uint32_t g_entity_count = 0;
std::uint32_t g_multi_defined_count = 0;
StrList g_pending_bases;
std::string g_base_word_buf;

// Index of a long user list: the owners present, and the last node of each run of equal names.
struct TypeUserIndex {
    std::unordered_set<const EntityEntry*> owners;
    std::map<std::string_view, TypeUserNode*> last_of_name;
};

namespace {

constexpr std::uint32_t kUserIndexFrom = 8;  // user lists longer than this get an index

struct EntryName {
    std::string_view operator()(const TypeEntry* e) const { return e->name; }
};

ChainIndex<TypeEntry, EntryName>& entry_index()
{
    static ChainIndex<TypeEntry, EntryName> idx(g_entity_table);
    return idx;
}

// The records of the table live in pools and are freed together by the clean-up. A merge gives
// the emptied definition and its user nodes back, so the next ones made take their slots: the
// pools hold what is alive, however often synonyms are merged.
Pool<TypeEntry> g_entry_pool;
Pool<TypeDef> g_def_pool;
Pool<MemberRec> g_member_pool;
Pool<TypeUserNode> g_user_pool;
Pool<BaseClassNode> g_base_pool;
Pool<DerivedNode> g_derived_pool;
Pool<RedefSite> g_site_pool;
Pool<TypeUserIndex, 64> g_user_index_pool;
EntityPlaces g_redef_places;

std::uint64_t g_entry_order = 0;
std::uint64_t g_allocated_entries = 0;
// Entries whose definition the table set itself; when every entry is accounted for, the sharer
// lists of the definitions are exact and merges need no scan of the table.
std::uint64_t g_tracked_entries = 0;
std::uint64_t g_defless_at_rebuild = 0;

// Chain order: by chain, then by position in the chain (creation order).
bool chain_before(const TypeEntry* a, const TypeEntry* b)
{
    std::uint32_t ha = name_hash(a->name), hb = name_hash(b->name);
    return ha != hb ? ha < hb : a->order < b->order;
}

// 0: no basic type text; 1: one in C and C++; 2: one in C++ only ("bool", "char16_t").
int basic_name_class(std::string_view name);

void note_sharer(TypeDef* d, TypeEntry* e)
{
    d->sharers.push_back(e);
    if (!e->is_synonym) d->plain_sharers.push_back(e);
    switch (basic_name_class(e->name)) {
        case 1: ++d->basic_names; break;
        case 2: ++d->cpp_basic_names; break;
        default: break;
    }
    if (!d->first_sharer || chain_before(e, d->first_sharer)) d->first_sharer = e;
}

void track(TypeEntry* e, TypeDef* d)
{
    e->def = d;
    note_sharer(d, e);
    ++g_tracked_entries;
}

// Rebuilds every sharer list from the table (entries were attached to definitions elsewhere,
// as the database reader does).
void rebuild_sharers()
{
    for (std::uint32_t c = 0; c < kNameChains; ++c)
        for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry())
            if (e->def) {
                e->tdef()->sharers.clear();
                e->tdef()->plain_sharers.clear();
                e->tdef()->first_sharer = nullptr;
                e->tdef()->basic_names = e->tdef()->cpp_basic_names = 0;
            }
    g_tracked_entries = 0;
    g_defless_at_rebuild = 0;
    for (std::uint32_t c = 0; c < kNameChains; ++c)
        for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry()) {
            if (e->def) {
                note_sharer(e->tdef(), e);
                ++g_tracked_entries;
            } else {
                ++g_defless_at_rebuild;
            }
        }
    g_allocated_entries = g_tracked_entries + g_defless_at_rebuild;
}

void ensure_sharers()
{
    if (g_tracked_entries + g_defless_at_rebuild != g_allocated_entries) rebuild_sharers();
}

// Gives every node of a list back to its pool.
template <class Node, class Base>
void release_list(Pool<Node>& pool, Base* first)
{
    while (first) {
        Base* n = first->next;
        pool.release(static_cast<Node*>(first));
        first = n;
    }
}

void free_users(TypeDef* d)
{
    release_list(g_user_pool, d->used_by);
    d->used_by = nullptr;
    d->user_len = 0;
    if (d->user_index) g_user_index_pool.release(d->user_index);
    d->user_index = nullptr;
}

// A definition freed by a merge; the clean-up frees the others with their pools.
void free_def(TypeDef* d)
{
    release_list(g_member_pool, d->uses);
    free_users(d);
    release_list(g_base_pool, d->bases);
    release_list(g_derived_pool, d->derived);
    g_def_pool.release(d);
}

void build_user_index(TypeDef* d)
{
    d->user_index = g_user_index_pool.make();
    for (TypeUserNode* u = d->users(); u; u = u->next_user()) {
        d->user_index->owners.insert(u->user);
        d->user_index->last_of_name[u->user->name] = u;
    }
}

std::uint32_t current_line() { return g_cur_file ? g_cur_file->line : 0; }

// The owners of members typed by a name that a #define made a synonym, each once, in the order
// met: at every #undef they follow the name to its own definition.
struct MacroMemberOwners {
    std::vector<TypeEntry*> order;
    std::unordered_set<const TypeEntry*> seen;
};
std::unordered_map<const TypeEntry*, MacroMemberOwners> g_macro_member_owners;

void note_macro_member_owner(const TypeEntry* type, TypeEntry* owner)
{
    auto it = g_macro_member_owners.find(type);
    if (it == g_macro_member_owners.end()) {
        if (!type->macro_value) return;
        it = g_macro_member_owners.emplace(type, MacroMemberOwners{}).first;
    }
    if (it->second.seen.insert(owner).second) it->second.order.push_back(owner);
}

std::string_view user_name(const UserNode* u) { return u->user->name; }

// The last node of D's user list whose owner's name is lower than NAME; null when there is none.
UserNode* users_before(const TypeDef* d, std::string_view name)
{
    if (const TypeUserIndex* ix = d->user_index) {
        auto it = ix->last_of_name.lower_bound(name);
        return it == ix->last_of_name.begin() ? nullptr : std::prev(it)->second;
    }
    UserNode* prev = nullptr;
    for (UserNode* u = d->used_by; u && user_name(u) < name; u = u->next) prev = u;
    return prev;
}

// Takes OWNER out of D's user list; P is the node before the run of its name there.
void remove_user_after(TypeDef* d, UserNode* p, const EntityEntry* owner)
{
    const std::string_view name = owner->name;
    for (UserNode* u = p ? p->next : d->used_by; u && user_name(u) == name; p = u, u = u->next) {
        if (u->user != owner) continue;
        (p ? p->next : d->used_by) = u->next;
        --d->user_len;
        if (TypeUserIndex* ix = d->user_index) {
            ix->owners.erase(owner);
            if (ix->last_of_name[name] == u) {
                if (p && user_name(p) == name)
                    ix->last_of_name[name] = static_cast<TypeUserNode*>(p);
                else
                    ix->last_of_name.erase(name);
            }
        }
        g_user_pool.release(static_cast<TypeUserNode*>(u));
        return;
    }
}

// Takes OWNER out of D's user list.
void remove_user(TypeDef* d, const TypeEntry* owner)
{
    remove_user_after(d, users_before(d, owner->name), owner);
}

bool has_member_of(const TypeDef* owner, const TypeDef* d)
{
    for (MemberRec* m = owner->members(); m; m = m->next_member())
        if (m->type() && m->type()->def == d) return true;
    return false;
}

}  // namespace

// Closes every "* *" to "**" in place.
static void type_close_stars(std::string& name)
{
    if (name.find("* *") == std::string::npos) return;
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ' ' && !out.empty() && out.back() == '*' && i + 1 < name.size() &&
            name[i + 1] == '*')
            continue;
        out.push_back(name[i]);
    }
    name.swap(out);
}

// ---------------------------------------------------------------- creation and look-up

TypeEntry* type_alloc_entry(std::uint32_t chain)
{
    TypeEntry* e = g_entry_pool.make();
    e->order = ++g_entry_order;
    entry_index().append(chain, e);
    ++g_entity_count;
    ++g_allocated_entries;
    return e;
}

TypeEntry* type_lookup(std::string_view name) { return entry_index().find(name, name_hash(name)); }

TypeEntry* name_list_find(std::string_view name, TypeEntry* chain)
{
    std::uint32_t h = name_hash(name);
    if (chain && chain == g_entity_table[h]) return entry_index().find(name, h);
    for (TypeEntry* e = chain; e; e = e->next_entry())
        if (e->name == name) return e;
    return nullptr;
}

void type_stamp_def(TypeDef* def)
{
    if (!def) return;
    def->file = filereg_lookup(g_cur_file_name);
    def->line = current_line();
}

void type_stamp_entry(TypeEntry* entry)
{
    if (!entry) return;
    entry->file = filereg_lookup(g_cur_file_name);
    entry->line = current_line();
}

void type_stamp_name(TypeEntry* entry)
{
    if (!entry || entry->name_line) return;
    entry->name_file = filereg_lookup(g_cur_file_name);
    entry->name_line = current_line();
}

void type_place_at_name(TypeEntry* entry)
{
    if (!entry || !entry->name_line) return;
    entry->file = entry->name_file;
    entry->line = entry->name_line;
}

TypeEntry* type_find_or_add_named(std::string& text)
{
    type_close_stars(text);
    const bool seen = !text.empty() && entry_index().find(text, name_hash(text)) != nullptr;
    TypeEntry* e = type_find_or_add(text, TK_PLAIN);
    if (!seen && e->def && !is_basic_type_name(e->name) && !type_def_is_settled(e->tdef())) {
        e->file = e->def->file = nullptr;
        e->line = e->def->line = 0;
    }
    return e;
}

bool type_def_has_basic_name(TypeDef* d)
{
    if (!d) return false;
    ensure_sharers();
    return d->basic_names || (opt_on(opt_cplusplus) && d->cpp_basic_names);
}

bool type_def_is_settled(TypeDef* d)
{
    if (!d) return false;
    constexpr std::uint32_t kOwn = TK_AGGREGATE | TK_BODY;
    return d->uses || (d->kind & kOwn) || type_def_has_basic_name(d);
}

// The entry a declaration of E's name gives its type to: for a macro name the text it stands
// for, followed through further macros (a chain too long or circular ends at a macro name);
// else E itself.
static TypeEntry* type_macro_target(TypeEntry* e)
{
    // As deep as a preprocessor expands macros within macros; a longer chain is rare in sources
    // and ends here at a macro name, which counts as typed.
    constexpr int kMacroDepth = 200;
    for (int i = 0; e && e->macro_value && i < kMacroDepth; ++i) e = e->macro_value;
    return e;
}

bool type_name_is_typed(const TypeEntry* e)
{
    return e && (e->is_synonym || e->typed_through_macro);
}

bool type_name_has_type(TypeEntry* e)
{
    TypeEntry* named = type_macro_target(e);
    if (type_name_is_typed(named)) return true;
    // A macro standing for a type of its own (#define off_t long) gave its name that type; one
    // standing for a name with no type yet (#define Byte z_Byte) leaves it to a typedef.
    return named != e && e->def && type_def_is_settled(e->tdef());
}

// The definition a new name gets: one name, one body line, unused, of KIND.
static TypeDef* new_def(std::uint32_t kind)
{
    TypeDef* d = g_def_pool.make();
    d->body_lines = 1;
    d->used = 0;
    d->name_count = 1;
    d->kind = kind;
    return d;
}

TypeEntry* type_new_entry(std::string_view name, std::uint32_t chain, std::uint32_t kind)
{
    TypeEntry* e = type_alloc_entry(chain);
    e->name.assign(name);
    TypeDef* d = new_def(kind == TK_PLAIN ? type_kind_of(name, true) : kind);
    track(e, d);
    // One registry look-up stamps both (the same place as type_stamp_def and type_stamp_entry).
    d->file = e->file = filereg_lookup(g_cur_file_name);
    d->line = e->line = current_line();
    return e;
}

TypeEntry* type_find_or_add(std::string& name, std::uint32_t kind)
{
    type_close_stars(name);
    if (name.empty()) name = g_possible_error_name;
    std::uint32_t chain = name_hash(name);
    TypeEntry* e = nullptr;
    if (kind & TK_ALWAYS_NEW) {
        kind &= ~TK_ALWAYS_NEW;
    } else {
        e = entry_index().find(name, chain);
        if (e && e->def) e->def->kind |= kind;
    }
    if (!e) e = type_new_entry(name, chain, kind);
    if (tname_has_qualifier(name)) type_add_trimmed(name, kind);
    return e;
}

TypeEntry* type_find_or_add(std::string_view name, std::uint32_t kind)
{
    std::string buf(name);
    return type_find_or_add(buf, kind);
}

static void type_add_trimmed(std::string_view name, std::uint32_t kind)
{
    if (std::optional<std::string> core = tname_strip_qualifiers(name)) type_find_or_add(*core, kind);
}

TypeEntry* type_new_synonym_entry(std::string_view name, std::uint32_t chain, TypeEntry* existing)
{
    TypeEntry* e = type_alloc_entry(chain);
    e->name.assign(name);
    e->flags |= TF_SYNONYM;
    TypeDef* d = existing->tdef();
    d->kind |= type_kind_of(name, true);
    d->name_count += 1;
    track(e, d);
    type_stamp_entry(e);
    return e;
}

TypeEntry* type_add_synonym(std::string& name, TypeEntry* existing)
{
    type_close_stars(name);
    if (name.empty()) name = g_possible_error_name;
    if (!existing || !existing->def) return type_find_or_add(name, TK_PLAIN);
    std::uint32_t chain = name_hash(name);
    TypeEntry* found = entry_index().find(name, chain);
    TypeDef* target = existing->tdef();
    if (!found) {
        // A basic type text is a type of its own, never another basic type's synonym
        // (typedef int bool; in C++).
        if (is_basic_type_name(name) && type_def_has_basic_name(target)) return type_find_or_add(name, TK_PLAIN);
        return type_new_synonym_entry(name, chain, existing);
    }
    if (!found->def || found->def == existing->def) return found;
    // A name typedef'd or #defined again (as in two branches of a conditional) keeps its first
    // type, whatever the two types are: joining them would make the one a synonym of the other
    // (u32 of u64, size_t of a structure). It is a redefinition of the name. A typedef of a
    // macro's name gives its type to the text the macro stands for.
    TypeEntry* named = type_macro_target(found);
    if (type_name_has_type(found)) {
        type_note_name_redefinition(found);
        return found;
    }
    // A name only used so far takes the type, unless it is a type of its own already.
    const bool settled = type_def_is_settled(found->tdef());
    if (settled && type_def_is_settled(target)) {
        type_note_name_redefinition(found);
        return found;
    }
    if (found->def->uses) return found;
    type_merge_defs(found, existing);
    if (named != found) {
        named->typed_through_macro = 1;
        type_stamp_name(named);
    }
    return found;
}

TypeEntry* type_add_synonym(std::string_view name, TypeEntry* existing)
{
    std::string buf(name);
    return type_add_synonym(buf, existing);
}

void type_undefine_macro(TypeEntry* e)
{
    if (!e || !e->macro_value || !e->def) return;
    ensure_sharers();
    TypeDef* d = e->tdef();
    if (d->name_count > 1) --d->name_count;
    switch (basic_name_class(e->name)) {
        case 1: if (d->basic_names) --d->basic_names; break;
        case 2: if (d->cpp_basic_names) --d->cpp_basic_names; break;
        default: break;
    }
    e->macro_value = nullptr;
    e->is_synonym = 0;
    e->flags &= ~TF_SYNONYM;
    e->name_file = nullptr;
    e->name_line = 0;
    // A fresh definition, as a new name gets one; the entry stays in D's sharer list, where a
    // sharer whose definition is another one is passed over.
    TypeDef* nd = new_def(type_kind_of(e->name, true));
    nd->file = e->file;
    nd->line = e->line;
    e->def = nd;
    note_sharer(nd, e);
    // The members the name typed keep it as their type: their owners become users of its own
    // definition, and stay users of the text's only through members of their own of that type.
    if (auto it = g_macro_member_owners.find(e); it != g_macro_member_owners.end()) {
        for (TypeEntry* owner : it->second.order) {
            type_add_user(e, owner);
            if (!has_member_of(owner->tdef(), d)) remove_user(d, owner);
        }
        nd->used = 1;
    }
    if (d->first_sharer == e) {
        d->first_sharer = nullptr;
        for (TypeEntry* s : d->sharers)
            if (s->def == d && (!d->first_sharer || chain_before(s, d->first_sharer))) d->first_sharer = s;
    }
}

// ---------------------------------------------------------------- members, users, bases

// A new member at the end of the owner's member list.
static MemberRec* append_member(TypeDef* od)
{
    MemberRec* m = g_member_pool.make();
    UseNode* tail = od->uses ? od->members_tail : nullptr;
    if (od->uses && !tail) tail = od->uses;
    while (tail && tail->next) tail = tail->next;
    if (tail)
        tail->next = m;
    else
        od->uses = m;
    od->members_tail = m;
    return m;
}

MemberRec* type_add_member(std::string& type_text, std::string_view member_name, TypeEntry* owner,
                           std::uint32_t access, std::uint32_t params)
{
    if (!owner || !owner->def) return nullptr;
    TypeDef* od = owner->tdef();

    MemberRec* m = append_member(od);

    // Constructors and destructors are typed by their class.
    if (type_text == "virtual" && member_name.starts_with('~')) {
        type_text = "virtual [C++ destructor]";
    } else if ((type_text.empty() || type_text == "virtual") && contains(member_name, "(") &&
               contains(owner->name, " ")) {
        std::string_view mn = member_name.substr(0, member_name.find('('));
        if (mn.starts_with('~')) mn.remove_prefix(1);
        std::string_view cls = std::string_view(owner->name).substr(owner->name.rfind(' ') + 1);
        // The whole class name must match (template arguments aside): Foo() is no constructor
        // of FooBar.
        if (cls.size() >= mn.size() && cls.substr(0, mn.size()) == mn &&
            (cls.size() == mn.size() || cls[mn.size()] == '<'))
            type_text = type_text.empty() ? owner->name : "virtual " + owner->name;
    }

    m->name = str_intern(member_name);
    m->line = current_line();
    m->access = access;
    m->param_count = params;
    TypeEntry* t = type_find_or_add(type_text, TK_PLAIN);
    if (t->name == g_possible_error_name) {
        if (warn_level(4))
            msg_warning("identifier '%s' in '%s' lacks type or storage class",
                        std::string(member_name).c_str(), owner->name.c_str());
        type_text = "int";
        t = type_find_or_add(type_text, TK_PLAIN);
    }
    m->target = t;
    t->tdef()->used = 1;
    type_add_user(t, owner);
    if (!g_macro_member_owners.empty() || t->macro_value) note_macro_member_owner(t, owner);
    return m;
}

MemberRec* type_attach_member(TypeEntry* owner, TypeEntry* type, std::string_view member_name,
                              std::uint32_t access, std::uint32_t params, std::uint32_t line)
{
    if (!owner || !owner->def || !type || !type->def) return nullptr;
    MemberRec* m = append_member(owner->tdef());
    m->name = str_intern(member_name);
    m->line = line;
    m->access = access;
    m->param_count = params;
    m->target = type;
    type->tdef()->used = 1;
    type_add_user(type, owner);
    return m;
}

BaseClassNode* type_attach_base(TypeEntry* owner, TypeEntry* base, std::string_view access_text)
{
    if (!owner || !owner->def || !base) return nullptr;
    BaseClassNode** link = &owner->tdef()->bases;
    while (*link) link = &(*link)->next;
    BaseClassNode* node = g_base_pool.make();
    node->access = str_intern(access_text);
    node->base = base;
    *link = node;
    return node;
}

MemberRec* type_add_member_once(std::string& type_text, std::string_view member_name,
                                TypeEntry* owner, std::uint32_t access, std::uint32_t params)
{
    if (!owner || !owner->def) return nullptr;
    for (MemberRec* m = owner->tdef()->members(); m; m = m->next_member())
        if (m->type() && m->type()->name == type_text) return m;
    return type_add_member(type_text, member_name, owner, access, params);
}

void type_add_user(TypeEntry* type, TypeEntry* owner)
{
    if (!type || !type->def || !owner) return;
    TypeDef* d = type->tdef();
    TypeUserIndex* ix = d->user_index;
    if (!ix && d->user_len >= kUserIndexFrom) {
        build_user_index(d);
        ix = d->user_index;
    }
    if (ix) {
        if (ix->owners.count(owner)) return;
    } else {
        for (UserNode* u = d->used_by; u; u = u->next)
            if (u->user == owner) return;
    }

    TypeUserNode* node = g_user_pool.make();
    node->user = owner;
    const std::string& name = owner->name;
    UserNode* first = d->used_by;
    UserNode* after = nullptr;  // insert behind this node; null: becomes the first
    if (first && name > first->user->name) {
        if (ix) {
            auto it = ix->last_of_name.upper_bound(name);
            --it;  // exists: the first node's name is lower
            after = it->second;
        } else {
            after = first;
            while (after->next && after->next->user->name <= name) after = after->next;
        }
    }
    if (after) {
        node->next = after->next;
        after->next = node;
    } else {
        node->next = first;
        d->used_by = node;
    }
    ++d->user_len;
    if (ix) {
        ix->owners.insert(owner);
        auto it = ix->last_of_name.find(name);
        if (it == ix->last_of_name.end())
            ix->last_of_name.emplace(name, node);
        else if (after)  // placed behind the run of its name: it is the run's last node now
            it->second = node;
    }
}

namespace {

// N ends its name's run in D's list now.
void note_run_end(TypeDef* d, TypeUserNode* n)
{
    if (d->user_index && (!n->next || user_name(n->next) != user_name(n)))
        d->user_index->last_of_name[user_name(n)] = n;
}

// Hands D's users to TD, in the order type_add_user gives them one by one in D's order: for each
// name the users TD had, then D's new ones, except on the run of the smallest name, where each
// user handed over goes in front of the first node (its name is <= the first user's), so that
// D's users of that name come first, in reverse order. The shorter list's nodes go into the
// longer one, so that a definition that many merges join takes its user list along.
void merge_users(TypeDef* d, TypeEntry* to)
{
    TypeDef* td = to->tdef();
    if (d->user_len <= td->user_len) {
        for (TypeUserNode* u = d->users(); u; u = u->next_user()) type_add_user(to, u->owner());
        free_users(d);
        return;
    }
    UserNode* small = td->used_by;
    if (td->user_index) g_user_index_pool.release(td->user_index);
    td->used_by = d->used_by;
    td->user_len = d->user_len;
    td->user_index = d->user_index;
    d->used_by = nullptr;
    d->user_len = 0;
    d->user_index = nullptr;
    if (!td->user_index && td->user_len >= kUserIndexFrom) build_user_index(td);
    struct Users {
        TypeDef* td;
        TypeUserIndex* ix;
        UserNode* before(std::string_view name) const { return users_before(td, name); }
        // An owner that D had too keeps TD's place.
        void drop_same_user(UserNode* prev, const UserNode* l) const
        {
            if (!ix || ix->owners.count(l->user)) remove_user_after(td, prev, l->user);
        }
        void added(UserNode* l) const
        {
            ++td->user_len;
            if (ix) ix->owners.insert(l->user);
        }
        void run_end(UserNode* n) const { note_run_end(td, static_cast<TypeUserNode*>(n)); }
    } users{td, td->user_index};
    user_list_merge_shorter(td->used_by, small, users);
}

// Hands the base and derived lists of D to TD, skipping the nodes TD already has.
void carry_class_lists(TypeDef* d, TypeDef* td)
{
    // A class with bases keeps them when a synonym's definition is merged into it.
    for (BaseClassNode* b = d->bases; b;) {
        BaseClassNode* n = b->next;
        BaseClassNode** link = &td->bases;
        bool dup = false;
        for (; *link; link = &(*link)->next)
            if ((*link)->base == b->base) dup = true;
        if (dup) {
            g_base_pool.release(b);
        } else {
            b->next = nullptr;
            *link = b;
        }
        b = n;
    }
    d->bases = nullptr;
    for (DerivedNode* x = d->derived; x;) {
        DerivedNode* n = x->next;
        DerivedNode** link = &td->derived;
        bool dup = false;
        for (; *link; link = &(*link)->next)
            if ((*link)->derived == x->derived) dup = true;
        if (dup) {
            g_derived_pool.release(x);
        } else {
            x->next = nullptr;
            *link = x;
        }
        x = n;
    }
    d->derived = nullptr;
}

void take_place(TypeEntry* e, const TypeDef* td)
{
    e->file = td->file;
    e->line = td->line;
}

// Groups of synonyms from this size on are not moved entry by entry into a smaller one.
constexpr std::size_t kKeepGroupFrom = 8;

}  // namespace

void type_merge_defs(TypeEntry* from, TypeEntry* to)
{
    if (!from || !to || !from->def || !to->def) return;
    TypeDef* d = from->tdef();
    TypeDef* td = to->tdef();
    if (d == td) return;  // one definition already: nothing to move, and it must not be freed
    if (d->uses) return;

    merge_users(d, to);

    ensure_sharers();
    if (d->sharers.size() < kKeepGroupFrom || d->sharers.size() <= td->sharers.size()) {
        std::vector<TypeEntry*> moving;
        moving.reserve(d->sharers.size());
        for (TypeEntry* e : d->sharers)
            if (e->def == d && e != to) moving.push_back(e);
        std::sort(moving.begin(), moving.end(), chain_before);
        bool first = true;
        for (TypeEntry* e : moving) {
            e->def = td;
            note_sharer(td, e);
            td->name_count += 1;
            if ((first || !e->is_synonym) && !e->name_line) take_place(e, td);
            first = false;
        }
        d->sharers.clear();
        td->used |= d->used;
        carry_class_lists(d, td);
        free_def(d);
        return;
    }

    // A large group stays where it is: the merged definition's contents move into its record
    // and the smaller group of TO is re-pointed. The entries of the large group that take the
    // definition's place are its first in chain order and those that are no synonyms; a name
    // placed where a typedef or #define declared it keeps that place.
    if (d->first_sharer && !d->first_sharer->name_line) take_place(d->first_sharer, td);
    std::vector<TypeEntry*> plain;
    for (TypeEntry* e : d->plain_sharers) {
        if (e->def != d || e->is_synonym) continue;
        if (e != d->first_sharer && !e->name_line) take_place(e, td);
        plain.push_back(e);
    }
    d->plain_sharers.swap(plain);
    td->name_count += static_cast<std::uint32_t>(d->sharers.size());
    td->used |= d->used;
    carry_class_lists(d, td);

    std::swap(*d, *td);  // the record D now holds TO's definition, TD the emptied one
    std::swap(d->sharers, td->sharers);
    std::swap(d->plain_sharers, td->plain_sharers);
    std::swap(d->first_sharer, td->first_sharer);
    std::swap(d->basic_names, td->basic_names);
    std::swap(d->cpp_basic_names, td->cpp_basic_names);
    for (TypeEntry* e : td->sharers) {
        if (e->def != td) continue;
        e->def = d;
        note_sharer(d, e);
    }
    td->sharers.clear();
    free_def(td);
}

BaseClassNode* type_add_base(TypeEntry* owner, std::string_view base_name,
                             std::string_view access_text)
{
    if (!owner || !owner->def) return nullptr;
    if (tname_has_qualifier(base_name) || tname_is_pseudo_type(base_name)) return nullptr;
    TypeDef* d = owner->tdef();
    BaseClassNode** link = &d->bases;
    for (; *link; link = &(*link)->next)
        if ((*link)->base && (*link)->base->name == base_name) return *link;
    BaseClassNode* node = g_base_pool.make();
    node->access = str_intern(access_text);
    std::uint32_t k = type_kind_of(base_name, true);
    node->base = type_find_or_add(base_name, k == TK_PLAIN ? TK_CLASS : k);
    *link = node;
    return node;
}

void type_attach_pending_bases(TypeEntry* owner)
{
    constexpr std::uint32_t kBaseKinds = TK_STRUCT | TK_UNION | TK_CLASS | TK_INTERFACE;
    // A base written without an access word has the language's default access.
    const bool is_class = owner && owner->tdef() && (owner->tdef()->kind & TK_CLASS);
    for (const std::string& item : g_pending_bases) {
        std::size_t blank = item.rfind(' ');
        std::string_view access = blank == std::string::npos ? std::string_view(access_word(is_class ? ACC_PRIVATE : ACC_PUBLIC))
                                                             : std::string_view(item).substr(0, blank);
        std::string_view name = blank == std::string::npos ? std::string_view(item)
                                                           : std::string_view(item).substr(blank + 1);
        while (name.substr(0, 2) == "::") name.remove_prefix(2);
        if (name.empty()) continue;
        // A qualified name is looked up as written and by its last part, with each keyword in
        // turn: the table knows a class declared in a namespace by its own name.
        std::string_view last = name;
        std::size_t scope = name.rfind("::");
        if (scope != std::string_view::npos) last = name.substr(scope + 2);
        std::string chosen;
        static constexpr auto kClassPrefixes = aggregate_prefixes<TK_CLASS_KINDS>();
        static constexpr std::array<std::string_view, kClassPrefixes.size() + 1> kFormats = [] {
            std::array<std::string_view, kClassPrefixes.size() + 1> f{};
            for (std::size_t i = 0; i < kClassPrefixes.size(); ++i) f[i] = kClassPrefixes[i];
            return f;
        }();
        for (std::string_view fmt : kFormats) {
            for (std::string_view n : {name, last}) {
                std::string candidate = std::string(fmt) + std::string(n);
                // A name met before only as a member's type (LogSink *sink_) is no class yet:
                // the base is the class of that name, as when the base comes first.
                const TypeEntry* found = type_lookup(candidate);
                if (found && (!fmt.empty() || (found->tdef() && (found->tdef()->kind & kBaseKinds)))) {
                    chosen = candidate;
                    break;
                }
                if (last.size() == name.size()) break;  // unqualified: the one name is tried
            }
            if (!chosen.empty()) break;
        }
        if (chosen.empty()) chosen = "class " + std::string(last);
        type_add_base(owner, chosen, access);
    }
    strlist_free(&g_pending_bases);
}

DerivedNode* type_add_derived(TypeEntry* cls, TypeEntry* derived)
{
    if (!cls || !cls->def || !derived) return nullptr;
    if (tname_has_qualifier(derived->name) || tname_is_pseudo_type(derived->name)) return nullptr;
    DerivedNode** link = &cls->tdef()->derived;
    for (; *link; link = &(*link)->next)
        if ((*link)->derived == derived) return *link;
    DerivedNode* node = type_alloc_derived();
    node->derived = derived;
    *link = node;
    return node;
}

DerivedNode* type_alloc_derived() { return g_derived_pool.make(); }

TypeEntry* type_add_tag_synonyms(std::string& name, TypeEntry* entry, std::uint32_t kind)
{
    type_close_stars(name);
    if (name.empty() || name.back() == '*' || !entry || !entry->def) return nullptr;
    std::string t = type_base_word(name);
    if (!type_lookup(t)) {
        TypeEntry* s = type_add_synonym(t, entry);
        s->line = entry->line;
        s->flags &= ~TF_SYNONYM;
    }
    TypeEntry* b = type_lookup(t);
    if (!(kind & TK_AGGREGATE)) return b;
    std::string k = std::string(aggregate_of_kind(kind)->prefix) + t;
    if (!type_lookup(k)) {
        TypeEntry* s = type_add_synonym(k, entry);
        s->line = entry->line;
    }
    return b != entry ? b : type_lookup(k);
}

// ---------------------------------------------------------------- name classification

const std::string& type_base_word(std::string_view name)
{
    g_base_word_buf.assign(name);
    std::size_t lt = name.find('<');
    if (lt == std::string_view::npos) {
        std::size_t blank = name.rfind(' ');
        if (blank != std::string_view::npos) g_base_word_buf.assign(name.substr(blank + 1));
        return g_base_word_buf;
    }
    std::size_t blank = lt == 0 ? std::string_view::npos : name.rfind(' ', lt - 1);
    if (blank != std::string_view::npos) g_base_word_buf.assign(name.substr(blank + 1, lt - blank - 1));
    return g_base_word_buf;
}

std::optional<std::string> tname_strip_qualifiers(std::string_view text)
{
    // The storage words of C++ (mutable, constexpr, constinit, consteval) are stripped as static is.
    static const std::string_view kLeading[] = {"static ",    "const ",     "virtual ",  "friend ",
                                                "inline ",    "mutable ",   "constexpr ", "constinit ",
                                                "consteval "};
    std::string_view rest = text;
    for (bool again = true; again;) {
        again = false;
        for (std::string_view w : kLeading)
            if (rest.starts_with(w)) {
                rest.remove_prefix(w.size());
                again = true;
            }
    }
    while (!rest.empty() && (rest.back() == '&' || rest.back() == '*' || rest.back() == ' '))
        rest.remove_suffix(1);
    std::string out(rest);
    str_trim_collapse(out);
    if (out.size() == text.size()) return std::nullopt;
    return out;
}

bool tname_has_qualifier(std::string_view n)
{
    if (n == "static" || n == "const" || n == "inline" || n == "[enum]") return true;
    const bool cpp = opt_on(opt_cplusplus);
    if (cpp && (n == "[C++ constructor]" || n == "[C++ destructor]" || n == "[C++ operator]" ||
                n == "[C++ friend]" || n == "virtual" || n == "friend"))
        return true;
    // A qualifier word with a blank after it ("static int", "int const x"); the storage words of
    // C++ (mutable, constexpr, constinit, consteval) count as static does. One pass over the
    // words: every name looked up in the table comes here.
    const std::size_t last_blank = n.rfind(' ');
    if (last_blank == std::string_view::npos) return false;
    return any_blank_word(n.substr(0, last_blank), [cpp](std::string_view w) {
        if (w.size() < 5) return false;
        return word_in_storage_set(w, cpp ? SW_QUALIFIER | SW_CPP_QUALIFIER : SW_QUALIFIER);
    });
}

bool tname_is_pseudo_type(std::string_view n)
{
    if (n == "static " || n == "const " || n == "inline " || n == "[enum]") return true;
    if (contains(n, "*") || contains(n, "&")) return true;
    if (!opt_on(opt_cplusplus)) return false;
    return n == "[C++ constructor]" || n == "[C++ destructor]" || n == "[C++ operator]" ||
           n == "[C++ friend]" || n == "virtual " || n == "friend ";
}

bool tname_is_ctor_dtor(std::string_view name)
{
    if (!contains(name, "::")) return false;
    std::string_view text = name.substr(0, name.find("()"));
    std::size_t start = 0;
    for (;;) {
        std::size_t p = text.find("::", start);
        if (p == std::string_view::npos) return false;
        std::string_view s = text.substr(start, p - start);
        std::size_t q = p + 2;
        if (q < text.size() && text[q] == '~') ++q;
        if (text.substr(q) == s) return true;
        start = q;
    }
}

namespace {

int basic_name_class(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(BASIC_TYPE_WORDS); ++i) {
        std::string_view w = BASIC_TYPE_WORDS[i];
        std::size_t pos = name.find(w);
        if (pos == std::string_view::npos) continue;
        std::size_t end = pos + w.size();
        if ((pos == 0 || name[pos - 1] == ' ') && (end == name.size() || name[end] == ' '))
            return i < BASIC_TYPE_WORDS_C ? 1 : 2;
    }
    return 0;
}

}  // namespace

bool is_basic_type_name(std::string_view name)
{
    int c = basic_name_class(name);
    return c == 1 || (c == 2 && opt_on(opt_cplusplus));
}

void tname_kind_codes(TypeEntry* entry)
{
    entry->keyword_kind = 0;
    entry->keyword_kind2 = 0;
    for (const AggregateWord& w : AGGREGATE_KINDS)
        if (std::string_view(entry->name).starts_with(w.prefix)) {
            entry->keyword_kind = w.keyword;
            break;
        }
    for (const AggregateWord& w : AGGREGATE_KINDS)
        if (contains(entry->name, w.prefix)) {
            entry->keyword_kind2 = w.keyword;
            break;
        }
}

// ---------------------------------------------------------------- definitions and aliases

bool model_record_definition_place(TypeEntry* entry, FileRecord* file)
{
    std::uint32_t line = current_line();
    if (g_redef_places.has(entry, file, line)) return true;
    RedefSite* site = g_site_pool.make();
    site->file = file;
    site->line = line;
    g_redef_places.append(entry, site);
    return false;
}

namespace {

// Warns and counts a further definition of ENTRY at the current place; FIRST and LINE are the
// place of its first definition. True when the place is a new one.
bool note_redefinition(TypeEntry* entry, std::string_view name, const FileRecord* first, std::uint32_t line)
{
    FileRecord* f = filereg_lookup(g_cur_file_name);
    if (f == first && current_line() == line) return false;
    if (model_record_definition_place(entry, f)) return false;
    if (warn_level(1))
        msg_warning("data type '%s' redefinition, first definition in <%s%s, %u>",
                    std::string(name).c_str(), first ? first->dir.c_str() : "",
                    first ? first->name.c_str() : "", line);
    if (!(entry->flags & TF_MULTI_DEFINED)) {
        ++g_multi_defined_count;
        entry->flags |= TF_MULTI_DEFINED;
    }
    entry->def_count = entry->def_count == 0 ? 2 : entry->def_count + 1;
    f->MCNT += 1;
    return true;
}

}  // namespace

bool model_note_redefinition(TypeEntry* entry, std::string_view name)
{
    if (!entry || !entry->def) return false;
    return note_redefinition(entry, name, entry->tdef()->file, entry->tdef()->line);
}

void type_note_name_redefinition(TypeEntry* entry)
{
    if (!entry || !entry->def) return;
    // A name that came by a typedef or #define was first defined where that stood; another
    // one where its definition is.
    if (entry->name_line)
        note_redefinition(entry, entry->name, entry->name_file, entry->name_line);
    else
        model_note_redefinition(entry, entry->name);
}

void entity_define_alias(const std::string& name, const std::string& value)
{
    std::string n = name, v = value;
    TypeEntry* e = type_add_synonym(v, type_find_or_add(n, TK_PLAIN));
    TypeDef* d = e->tdef();
    // The definition belongs to the pseudo file of command-line definitions. Only that record is
    // renamed: a real file the definition might name keeps its directory.
    FileRecord* f = d->file;
    if (!f || !f->name.empty()) f = filereg_lookup("");
    f->dir = kUserDefinedName;
    d->file = f;
    d->line = 0;
}

// ---------------------------------------------------------------- clean-up

void type_free_all()
{
    // The pools free every record; the clean-up after running out of memory allocates nothing.
    for (std::uint32_t c = 0; c < kNameChains; ++c) g_entity_table[c] = nullptr;
    entry_index().clear();
    g_entry_pool.clear();
    g_def_pool.clear();
    g_member_pool.clear();
    g_user_pool.clear();
    g_base_pool.clear();
    g_derived_pool.clear();
    g_site_pool.clear();
    g_user_index_pool.clear();
    g_redef_places.clear();
    g_macro_member_owners.clear();
    g_entity_count = 0;
    g_tracked_entries = 0;
    g_defless_at_rebuild = 0;
    g_allocated_entries = 0;
    strlist_free(&g_pending_bases);
}
