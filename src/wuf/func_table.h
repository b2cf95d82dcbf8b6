// WUF's model: the function table with its entries, definitions and call edges, and the rules
// that decide which occurrences of a name are one function.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/strlist.h"
#include "common/strtab.h"
#include "report/entity.h"

struct FileRecord;

// Kind bits of a definition and of the kind argument of the operations.
constexpr std::uint32_t FK_DEFINED = 0x1;       // D
constexpr std::uint32_t FK_CALLED = 0x2;        // C
constexpr std::uint32_t FK_PROTOTYPE = 0x4;     // P
constexpr std::uint32_t FK_FUNCPTR = 0x8;       // returns a pointer to a function
constexpr std::uint32_t FK_MACRO = 0x10;        // M: function-like macro
constexpr std::uint32_t FK_LINK = 0x20;         // M: macro name or link target
constexpr std::uint32_t FK_DEFINE_LINK = 0x40;  // only in a #define's reading: the line links its name to another (FOO bar)
constexpr std::uint32_t FK_MACRO_PARAMS = 0x80; // only in the argument: macro with a parameter list
constexpr std::uint32_t FK_LINK_CALLED = 0x100; // only in the argument: link target called in the body
constexpr std::uint32_t FK_ASM = 0x200;         // A
constexpr std::uint32_t FK_ASM_CALLED = 0x400;  // called from an assembler procedure
constexpr std::uint32_t FK_MASM = 0x800;        // procedure of a MASM-style file
constexpr std::uint32_t FK_MULTI = 0x1000;      // entry flag: multiply defined
constexpr std::uint32_t FK_OVERLOADED = 0x2000;
constexpr std::uint32_t FK_STATIC = 0x4000;
constexpr std::uint32_t FK_LIBRARY = 0x8000;    // L
constexpr std::uint32_t FK_DECL_LIST = 0x40000000;  // parser only: prototype in a declarator list
constexpr std::uint32_t FK_ALWAYS_NEW = 0x80000000; // always create a new entry

// The kinds that show as a letter of func_kind_letters.
constexpr std::uint32_t FK_LETTERED = FK_DEFINED | FK_CALLED | FK_PROTOTYPE | FK_MACRO | FK_LINK | FK_ASM | FK_LIBRARY;
// The kinds a look-up of a new occurrence goes by.
constexpr std::uint32_t FK_LOOKUP_KINDS = FK_DEFINED | FK_CALLED | FK_PROTOTYPE | FK_MACRO | FK_LIBRARY;

// The records present the shared entity view: a function entry is an EntityEntry, its
// definition an EntityDef. The callee list is the view's `uses` (CalleeNode = UseNode, whose
// `target` is the callee), the caller list its `used_by` (CallerNode = UserNode, `user` is the
// caller, sorted by name, each caller once), the call depth its `level`.
using CalleeNode = UseNode;
using CallerNode = UserNode;

// A further definition place of a name, with the type text found there.
struct PlaceNode : EntityPlace {
    NameNode* type = nullptr;
};

struct FunctionDef : EntityDef {
    // Physical line of the place; first, so that it takes the four bytes behind the base's fields.
    std::uint32_t abs_line = 0;
    const char* type_text = nullptr;  // interned declaration prefix (return type, storage words)
    std::uint32_t name_offset = 0;    // input position of the name (definitions)
    std::uint32_t src_bytes = 0;      // body metrics
    std::uint32_t comment_bytes = 0;
    std::uint32_t lines = 0;
    std::uint32_t brace_levels = 0;
    std::uint32_t control_stmts = 0;
    std::uint32_t call_sites = 0;
    std::uint32_t overload_count = 0;
    // Bookkeeping of the table (the small fields stand together, so the record stays small):
    // the number of caller nodes and of entries on the sharing list, whether the definition is
    // declared in the current unit, whether a merge moved its names to another definition,
    // whether its caller list has anchors (kept beside the table: few lists are long), the last
    // callee node, the caller added last, and the entries that share this definition.
    std::uint32_t caller_count = 0;
    std::uint32_t sharing_count = 0;
    std::uint32_t bucketed_sharers = 0;  // entries on the sharing list whose name is bucketed by file
    std::uint8_t declared_in_unit = 0;
    // The place names another file than the one being read (a #line naming another file), so
    // name_offset and abs_line are positions of that other text.
    std::uint8_t place_elsewhere = 0;
    std::uint8_t merged_away = 0;
    std::uint8_t has_caller_index = 0;
    CalleeNode* uses_tail = nullptr;
    struct FunctionEntry* last_caller = nullptr;  // calls come in runs
    struct FunctionEntry* sharing = nullptr;
    // The name the definition was made for (a link's target; its aliases join it), and the name
    // under which it was first defined (null until then, and for records read from a database).
    struct FunctionEntry* owner = nullptr;
    struct FunctionEntry* defined_as = nullptr;
};

struct FunctionEntry : EntityEntry {
    FunctionEntry* next_sharing = nullptr;  // next entry of the same definition
    FunctionEntry* prev_sharing = nullptr;
    struct FuncNameIndex* name_index = nullptr; // every entry of this name
    std::uint32_t name_pos = 0;             // position among them, in creation order
    std::uint32_t number = 0;               // the table's own number of the record (its call sites keep it)
};

inline FunctionDef* fdef(const EntityEntry* e) { return e ? static_cast<FunctionDef*>(e->def) : nullptr; }
inline FunctionEntry* fentry(EntityEntry* e) { return static_cast<FunctionEntry*>(e); }
inline PlaceNode* fplace(EntityPlace* p) { return static_cast<PlaceNode*>(p); }

struct CalldefPair {
    std::string caller;
    std::string callee;
    CalldefPair* next = nullptr;
};

extern FunctionEntry* g_entity_table[kNameChains];
extern std::uint32_t g_multi_defined_count;
extern CalldefPair* g_calldef_list;

// ---- recording ----
FunctionEntry* func_record(std::string_view name, std::string_view type, std::uint32_t kind);
FunctionEntry* func_new_entry(std::string_view name, std::string_view type, FunctionEntry** chain,
                              std::uint32_t kind);
// A further name of FIRST's definition, at the end of its chain (the database reader's names
// that share one definition).
FunctionEntry* func_new_sharing_entry(std::string_view name, FunctionEntry* first);
// type may be null (no type given).
FunctionEntry* func_lookup(std::string_view name, const char* type, FunctionEntry** chain,
                           std::uint32_t kind);
FunctionEntry* func_record_link(std::string_view target, std::string_view alias, std::uint32_t kind,
                                std::uint32_t line);
// True when a #define (or -D) made E an alias of another name.
bool func_is_link_alias(const EntityEntry* e);
// The place of the #define (file and line) that made E an alias of another name, while E's
// definition is that other name's; false for every other entry.
bool func_link_place(const EntityEntry* e, const FileRecord** file, std::uint32_t* line);
CalleeNode* func_add_call(std::string_view callee_name, FunctionEntry* caller, FunctionEntry* callee);
void func_merge_def(FunctionEntry* a, FunctionEntry* b);
// The callers of CALLEE named as RUN's entries (one name) stand in RUN's order; false when one of
// them is not a caller of CALLEE, or their names differ.
bool func_order_caller_run(FunctionEntry* callee, const std::vector<FunctionEntry*>& run);

// ---- bodies of names that share a definition ----
// True when a definition read for the entry's name must not join the definition it shares
// with other names: that definition was defined under another name, or it was made for another
// name (the entry is an alias by a #define) and holds no definition yet.
bool func_needs_own_definition(const FunctionEntry* e);
// The entry leaves the definition it shares and gets one of its own at the current place, with
// TYPE and KIND (a body's, or a macro's); the calls written with its name, also the earlier ones,
// go to it.
void func_split_definition(FunctionEntry* e, std::string_view type, std::uint32_t kind);

// Re-buckets every entry by the file of its definition; for readers that set places directly
// (the database reader) before the look-ups run.
void func_reindex_places();

// ---- unit and place ----
void func_reset_declared();
// Sets declared_in_unit = 1 and remembers the definition for the next reset.
void func_mark_declared(FunctionDef* def);

// ---- redefinitions and types ----
// Notes NAME as a plain typedef of the type TEXT, which the return-type check puts in its place.
void func_note_type_alias(std::string_view name, std::string_view text);
// Notes a further definition of the entry at the current place; true when the place is new
// (not the definition's own, nor a further place known already).
bool func_note_redefinition(FunctionEntry* entry, std::string_view type);
bool func_record_definition_place(FunctionEntry* entry, FileRecord* file, NameNode* type);

// ---- helpers ----
// The letters D M P C A L of a kind between "<" and ">"; empty when none applies.
std::string func_kind_letters(std::uint32_t kind);
// Whether -a or -u lists an entry of this kind: -a every kind but a bare link and a prototype
// nothing else made (returning a function pointer or not), -u every kind but a bare link.
bool func_kind_listed_by_options(std::uint32_t kind);
bool is_ctor_dtor_name(std::string_view name);
// Interns a type text in the shared string table (an empty text as itself).
const char* func_intern(std::string_view text);
// Frees every entry, definition and node, and empties the table.
void func_free_all();
