// VEK's type table: one TypeEntry per spelled type text, each pointing at a TypeDef shared by its
// synonyms, with members, users, base and derived classes; the name classification helpers;
// redefinition bookkeeping and the -D alias hook.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/strlist.h"
#include "common/strtab.h"
#include "input/word_sets.h"
#include "report/entity.h"

struct FileRecord;
struct TypeEntry;
struct TypeDef;
struct TypeUserIndex;

// Kind bits of a definition.
constexpr std::uint32_t TK_PLAIN = 0x01;
constexpr std::uint32_t TK_BASIC = 0x02;
constexpr std::uint32_t TK_ANON = 0x04;
constexpr std::uint32_t TK_STRUCT = 0x08;
constexpr std::uint32_t TK_UNION = 0x10;
constexpr std::uint32_t TK_ENUM = 0x20;
constexpr std::uint32_t TK_CLASS = 0x40;
constexpr std::uint32_t TK_INTERFACE = 0x80;
constexpr std::uint32_t TK_FUNCPTR = 0x100;
constexpr std::uint32_t TK_BODY = 0x200;
constexpr std::uint32_t TK_TEMPLATE = 0x2000;
constexpr std::uint32_t TK_ALWAYS_NEW = 0x4000;  // only as an argument of type_find_or_add

// The kinds of a tagged type: aggregates, enumerations and interfaces.
constexpr std::uint32_t TK_AGGREGATE = TK_STRUCT | TK_UNION | TK_ENUM | TK_CLASS | TK_INTERFACE;
// The kinds that take base classes and stand in the class reports.
constexpr std::uint32_t TK_CLASS_KINDS = TK_STRUCT | TK_CLASS | TK_INTERFACE;
// The kind bits an entry's flags take over from its definition, the function-pointer bit aside.
constexpr std::uint32_t TK_ENTRY_KINDS = TK_PLAIN | TK_BASIC | TK_AGGREGATE;

// Entry flag bits.
constexpr std::uint32_t TF_SYNONYM = 0x100;
constexpr std::uint32_t TF_MULTI_DEFINED = 0x400;
constexpr std::uint32_t TF_ALIAS = 0x800;
constexpr std::uint32_t TF_PLACE_SHOWN = 0x1000;

// Keyword kind codes of keyword_kind / keyword_kind2.
constexpr std::uint8_t KW_CLASS = 1, KW_STRUCT = 2, KW_UNION = 4, KW_ENUM = 8, KW_INTERFACE = 16;
// The keyword codes of TK_CLASS_KINDS.
constexpr std::uint8_t KW_CLASS_KINDS = KW_CLASS | KW_STRUCT | KW_INTERFACE;

// The aggregate words with their kind bits and keyword codes, in the order in which a name's
// keyword codes are looked for. Every reader of a type name's aggregate word asks this table.
struct AggregateWord {
    std::string_view prefix;  // the word with the blank after it in a type name: "class "
    std::uint32_t kind;
    std::uint8_t keyword;
    constexpr std::string_view word() const { return prefix.substr(0, prefix.size() - 1); }
};
inline constexpr AggregateWord AGGREGATE_KINDS[] = {{"class ", TK_CLASS, KW_CLASS},
                                                    {"struct ", TK_STRUCT, KW_STRUCT},
                                                    {"union ", TK_UNION, KW_UNION},
                                                    {"enum ", TK_ENUM, KW_ENUM},
                                                    {"interface ", TK_INTERFACE, KW_INTERFACE}};

// The row of the first aggregate kind bit of KIND (one kind has one); null for none.
constexpr const AggregateWord* aggregate_of_kind(std::uint32_t kind)
{
    for (const AggregateWord& w : AGGREGATE_KINDS)
        if (kind & w.kind) return &w;
    return nullptr;
}

// The prefixes of the rows of KINDS, in table order.
template <std::uint32_t KINDS>
constexpr auto aggregate_prefixes()
{
    constexpr std::size_t n = [] {
        std::size_t c = 0;
        for (const AggregateWord& w : AGGREGATE_KINDS) c += (w.kind & KINDS) != 0;
        return c;
    }();
    std::array<std::string_view, n> out{};
    std::size_t i = 0;
    for (const AggregateWord& w : AGGREGATE_KINDS)
        if (w.kind & KINDS) out[i++] = w.prefix;
    return out;
}

// Member access codes.
constexpr std::uint32_t ACC_NONE = 0, ACC_PRIVATE = 1, ACC_PROTECTED = 2, ACC_PUBLIC = 4;
// The access words with their codes, in the order in which a set of access bits is named.
struct AccessWord {
    std::string_view word;
    std::uint32_t code;
};
inline constexpr AccessWord ACCESS_WORDS[] = {
    {"private", ACC_PRIVATE}, {"protected", ACC_PROTECTED}, {"public", ACC_PUBLIC}};
// The word of ACCESS: its first bit decides; none is public.
constexpr const char* access_word(std::uint32_t access)
{
    for (const AccessWord& a : ACCESS_WORDS)
        if (access & a.code) return a.word.data();
    return "public";
}

using RedefSite = EntityPlace;

// A member, enumerator or method; `target` (the view's name) is the member's type entry.
struct MemberRec : UseNode {
    const char* name = nullptr;          // interned
    std::uint32_t access = 0;
    std::uint32_t param_count = 0;

    TypeEntry* type() const;
    MemberRec* next_member() const { return static_cast<MemberRec*>(next); }
};

// A type that has a member of this type; `user` (the view's name) is the owner entry.
struct TypeUserNode : UserNode {
    TypeEntry* owner() const;
    TypeUserNode* next_user() const { return static_cast<TypeUserNode*>(next); }
};

struct BaseClassNode {
    BaseClassNode* next = nullptr;
    const char* access = nullptr;        // interned access text as written before the base name
    TypeEntry* base = nullptr;
};

struct DerivedNode {
    DerivedNode* next = nullptr;
    TypeEntry* derived = nullptr;
};

// The object-oriented metric values of a class.
struct OomMetrics {
    std::uint32_t public_methods = 0, protected_methods = 0, private_methods = 0;
    std::uint32_t pure_virtual_methods = 0;  // database column ABSTRACT
    std::uint32_t operator_methods = 0;
    std::uint32_t public_attrs = 0, protected_attrs = 0, private_attrs = 0;
    double MFA = 0, MAA = 0, DAM = 0, OAM = 0;
    std::uint32_t DOI = 0, NOC = 0, NOA = 0, DAC = 0, NOM = 0, CIS = 0, NOI = 0, NOP = 0, NOD = 0;
    double NPM = 0;
    std::uint32_t NAD = 0, NRA = 0, NPA = 0, CEC = 0;
};

// The view fields of EntityDef: uses = members, used_by = users, level = nesting level.
struct TypeDef : EntityDef {
    BaseClassNode* bases = nullptr;
    DerivedNode* derived = nullptr;
    std::uint32_t member_count = 0;
    std::uint32_t composite_member_count = 0;
    std::uint32_t body_lines = 0;
    std::uint32_t used = 0;
    std::uint32_t inh_height = 0;
    std::uint32_t inh_depth = 0;
    std::uint32_t name_line = 0;         // line of the type's name in its defining head; 0: unknown
    std::uint8_t templated = 0;          // declared after a template parameter list
    std::uint8_t local = 0;              // defined in a function body (or in a type that is)
    TypeEntry* enclosing = nullptr;      // C++: the aggregate whose body defines this one
    // C++: the template arguments of the explicit specialisation whose body this is ("<1>").
    std::string specialisation_args;
    OomMetrics oom;
    // Kept by the table beside the lists (do not touch): the entries that point here (with the
    // first of them in chain order and those that may take a merged definition's place), the
    // last member, and the user index of long user lists.
    std::vector<TypeEntry*> sharers;
    TypeEntry* first_sharer = nullptr;         // the sharer first in chain order
    std::vector<TypeEntry*> plain_sharers;     // sharers that were no synonyms when they came
    // Sharers named by a basic type text: in C ("unsigned long"), and only in C++ ("bool").
    std::uint32_t basic_names = 0, cpp_basic_names = 0;
    UseNode* members_tail = nullptr;
    TypeUserIndex* user_index = nullptr;
    std::uint32_t user_len = 0;

    MemberRec* members() const { return static_cast<MemberRec*>(uses); }
    TypeUserNode* users() const { return static_cast<TypeUserNode*>(used_by); }
};

// The view fields of EntityEntry: extra_places = the redefinition sites.
struct TypeEntry : EntityEntry {
    const char* tag = nullptr;           // into name: the text after its first blank (report driver)
    std::optional<std::string> tag_stripped;   // report driver
    std::optional<std::string> name_stripped;  // report driver; only when stripping changed it
    FileRecord* file = nullptr;          // where this name was first seen
    std::uint32_t line = 0;
    std::uint8_t is_synonym = 0;         // introduced by typedef or #define
    std::uint8_t keyword_kind = 0;
    std::uint8_t keyword_kind2 = 0;
    std::uint8_t has_qualifier = 0;
    std::uint8_t is_pseudo = 0;
    // A typedef name (or pointer text) of a pointer to, an array of or a function returning its
    // definition's type: it shares the definition but does not denote the type itself.
    std::uint8_t is_declarator = 0;
    std::uint64_t order = 0;             // creation number: chain order of entries of one chain
    // Where a typedef or #define name stands in the declaration that gave it its type.
    FileRecord* name_file = nullptr;
    std::uint32_t name_line = 0;
    // A name that a #define gave its type: the entry of the text it stands for. A typedef of the
    // name gives that text its type.
    TypeEntry* macro_value = nullptr;
    // A typedef of a macro standing for this name gave it its type.
    std::uint8_t typed_through_macro = 0;
    // A typedef declared this name: its place (and its tag's) is the typedef's name place.
    std::uint8_t by_typedef = 0;
    // C++: the class whose body declared this typedef name; code outside names it Owner::Name.
    TypeEntry* typedef_owner = nullptr;

    TypeDef* tdef() const { return static_cast<TypeDef*>(def); }
    TypeEntry* next_entry() const { return static_cast<TypeEntry*>(next); }
    RedefSite* redef_sites() const { return extra_places; }
};

inline TypeEntry* MemberRec::type() const { return static_cast<TypeEntry*>(target); }
inline TypeEntry* TypeUserNode::owner() const { return static_cast<TypeEntry*>(user); }
inline TypeEntry* type_entry(EntityEntry* e) { return static_cast<TypeEntry*>(e); }

// ---- the table ----
extern TypeEntry* g_entity_table[kNameChains];
extern std::uint32_t g_multi_defined_count;
// Base items of the class head being parsed ("access words base-name"), emptied at every head.
extern StrList g_pending_bases;
// Result buffer of type_base_word.
extern std::string g_base_word_buf;

// ---- creation and look-up ----
// Finds or creates the entry of a type text (closes "* *" in the caller's text first). Never null.
TypeEntry* type_find_or_add(std::string& name, std::uint32_t kind);
TypeEntry* type_find_or_add(std::string_view name, std::uint32_t kind);
// The first entry named exactly `name`, or null.
TypeEntry* type_lookup(std::string_view name);
TypeEntry* type_new_entry(std::string_view name, std::uint32_t chain, std::uint32_t kind);
// The kind word a type name is (PREFIX_MODE: begins with, followed by a space): struct, union,
// enum, class or interface, else TK_PLAIN. Inline, since the parser asks it of every token.
inline std::uint32_t type_kind_of(std::string_view name, bool prefix_mode)
{
    // The first byte picks the only candidate; the kinds stand in the order of AGGREGATE_WORDS.
    static constexpr std::uint32_t kinds[5] = {TK_STRUCT, TK_UNION, TK_ENUM, TK_CLASS, TK_INTERFACE};
    const int k = name.empty() ? -1 : aggregate_word_for(name[0]);
    if (k < 0) return TK_PLAIN;
    const std::string_view word = AGGREGATE_WORDS[k];
    const std::uint32_t kind = kinds[k];
    if (prefix_mode)
        return name.size() > word.size() && name.compare(0, word.size(), word) == 0 && name[word.size()] == ' '
                   ? kind
                   : TK_PLAIN;
    return name == word ? kind : TK_PLAIN;
}
TypeEntry* type_add_synonym(std::string& name, TypeEntry* existing);
TypeEntry* type_add_synonym(std::string_view name, TypeEntry* existing);
// #undef of a name that a #define made a synonym of its text: the name leaves that type and is a
// name of its own again, so that a later typedef or #define of it types the name itself.
void type_undefine_macro(TypeEntry* entry);
TypeEntry* type_new_synonym_entry(std::string_view name, std::uint32_t chain, TypeEntry* existing);
void type_stamp_def(TypeDef* def);
void type_stamp_entry(TypeEntry* entry);
// Records the current place as where ENTRY's name stands, unless one is recorded.
void type_stamp_name(TypeEntry* entry);
// The recorded name place becomes ENTRY's own place: a name used before its typedef or #define
// (a member's type in a file read earlier) is placed where it is declared, in every file order.
void type_place_at_name(TypeEntry* entry);
// The entry of the type text that a typedef names. A text first seen there that is no basic
// type names a type no source read defines (uint32_t of an unread <stdint.h>): it gets no place,
// which stays the typedef's own.
TypeEntry* type_find_or_add_named(std::string& text);
// The first entry of a chain named exactly `name`, or null; the chain head of the name's own
// chain is answered through the index.
TypeEntry* name_list_find(std::string_view name, TypeEntry* chain);

// ---- members, users, bases ----
MemberRec* type_add_member(std::string& type_text, std::string_view member_name, TypeEntry* owner,
                           std::uint32_t access, std::uint32_t params);
// The database reader's forms: the member's type and the base are the stored entries, with no
// look-up by text (which could register further names as a side effect).
MemberRec* type_attach_member(TypeEntry* owner, TypeEntry* type, std::string_view member_name,
                              std::uint32_t access, std::uint32_t params, std::uint32_t line);
BaseClassNode* type_attach_base(TypeEntry* owner, TypeEntry* base, std::string_view access_text);
MemberRec* type_add_member_once(std::string& type_text, std::string_view member_name,
                                TypeEntry* owner, std::uint32_t access, std::uint32_t params);
void type_merge_defs(TypeEntry* from, TypeEntry* to);
BaseClassNode* type_add_base(TypeEntry* owner, std::string_view base_name,
                             std::string_view access_text);
void type_attach_pending_bases(TypeEntry* owner);
// A zeroed derived-class node owned by the table, for the passes that link the lists themselves.
DerivedNode* type_alloc_derived();
TypeEntry* type_add_tag_synonyms(std::string& name, TypeEntry* entry, std::uint32_t kind);

// ---- name classification ----
// Strips leading qualifier words and trailing '*', '&' and blanks, collapses blanks. Returns the
// stripped text when that changed the length, else nothing.
std::optional<std::string> tname_strip_qualifiers(std::string_view text);
bool tname_has_qualifier(std::string_view name);
bool tname_is_pseudo_type(std::string_view name);
bool tname_is_ctor_dtor(std::string_view name);
bool is_basic_type_name(std::string_view name);
void tname_kind_codes(TypeEntry* entry);
const std::string& type_base_word(std::string_view name);

// ---- definitions and aliases ----
// True when the current place is a new definition place of ENTRY (warned and counted).
bool model_note_redefinition(TypeEntry* entry, std::string_view name);
// A name given a second type while it already names one of its own: warned and counted as a
// redefinition of the name, whose own place is the first definition.
void type_note_name_redefinition(TypeEntry* entry);
// True for a definition that is a type of its own: a basic type, an aggregate, or one with
// members or a body. A synonym never makes two of them one.
bool type_def_is_settled(TypeDef* d);
// True when a typedef or #define already gave E's name its type (a name only used so far has
// none). Such a name declared again with another type keeps its first one.
bool type_name_is_typed(const TypeEntry* e);
// True when E's name has a type that a further typedef or #define must not change: a typedef
// or #define gave it (or the text its macro stands for) one, or it is a macro standing for a
// type of its own.
bool type_name_has_type(TypeEntry* e);
bool model_record_definition_place(TypeEntry* entry, FileRecord* file);
// (entity_define_alias, the -D hook, is declared in common/hooks.h.)

// Frees every entry, definition, node and list of the table, the pending bases, and empties the
// table.
void type_free_all();
