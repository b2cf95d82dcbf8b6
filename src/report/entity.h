// The entity view that the shared report frames read: one spelled name (EntityEntry) and the
// definition shared by its synonyms (EntityDef), the two relation lists, and the tree path list.
// Each program's records derive from these structs (VEK: TypeEntry/TypeDef, WUF: FunctionEntry/
// FunctionDef), so the frames work on the base pointers without knowing the program.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FileRecord;
struct EntityDef;

// A further definition place of a name (VEK: RedefSite; WUF's place node adds its type text).
struct EntityPlace {
    EntityPlace* next = nullptr;
    FileRecord* file = nullptr;
    std::uint32_t line = 0;
};

struct EntityEntry {
    EntityEntry* next = nullptr;         // next entry of the same chain of g_entity_table
    std::string name;                    // the name as spelled
    EntityDef* def = nullptr;            // shared by every name of the entity
    EntityPlace* extra_places = nullptr; // further definition places, in order of discovery
    std::uint32_t flags = 0;
    std::uint32_t def_count = 0;         // 0 once defined; 2 at the first redefinition, then +1
    std::uint32_t export_id = 0;
    // Scratch of the passes, 0 between them. VEK: a visit mark (1 once the class and model
    // passes have reached the entry). WUF: while the call counts are tallied, the number of the
    // entry's definition (1, 2, ... in array order), so that a call site's callee is numbered
    // without going to its definition; cleared when the tally ends.
    std::uint32_t mark = 0;
};

// What an entity uses (VEK: a member; target is the member's type entry).
struct UseNode {
    UseNode* next = nullptr;
    EntityEntry* target = nullptr;
    std::uint32_t line = 0;
    std::int32_t count = 0;              // 1 on the first of a run of equal targets, -1 on the rest
};

// Who uses an entity, sorted by the user's name, each user once.
struct UserNode {
    UserNode* next = nullptr;
    EntityEntry* user = nullptr;
    std::uint32_t count = 0;
};

// Reverses the run of nodes at the front of a user list whose users share the first one's name
// (the order a merge of two lists in name order gives that run); returns the node that ends the
// run now, the former first.
UserNode* user_list_reverse_front_run(UserNode*& head);
// Puts NODE of the shorter list into HEAD's list at a merge: after PREV (the last node before
// the run of NODE's name, null for the front); on FIRST_RUN, the reversed run of the list's first
// name, after that whole run; otherwise after LAST, the node placed just before, when it has
// NODE's name.
void user_list_merge_insert(UserNode*& head, UserNode* prev, UserNode* node, bool first_run, UserNode* last);
// A merge of two user lists in name order that keeps the order of users added one by one: HEAD,
// the longer list, takes the nodes of SMALL. The program's LIST answers where a name's run
// begins (before(name): the node before it, null for the front), drops the node of a user that
// HEAD holds already (drop_same_user(prev, node)), and keeps its books on each node added
// (added(node)) and on each node that ends its name's run (run_end(node)).
template <class List>
void user_list_merge_shorter(UserNode*& head, UserNode* small, List& list)
{
    const std::string_view first = head->user->name;
    const bool reversed = !small || first <= small->user->name;
    if (reversed) list.run_end(user_list_reverse_front_run(head));
    UserNode* last = nullptr;  // the node of SMALL placed last
    for (UserNode* l = small; l;) {
        UserNode* next = l->next;
        const std::string_view name = l->user->name;
        UserNode* prev = list.before(name);
        list.drop_same_user(prev, l);
        user_list_merge_insert(head, prev, l, reversed && name == first, last);
        list.added(l);
        list.run_end(l);
        last = l;
        l = next;
    }
}

struct EntityDef {
    UseNode* uses = nullptr;
    UserNode* used_by = nullptr;
    FileRecord* file = nullptr;
    std::uint32_t line = 0;
    std::uint32_t calls_to = 0;
    std::uint32_t calls_from = 0;
    std::uint32_t name_count = 0;
    std::uint32_t item_number = 0;       // 0 = not listed
    std::uint32_t kind = 0;
    std::uint32_t mark = 0;              // scratch mark of the walks and exports
    std::uint32_t level = 0;             // nesting level (VEK) / call depth (WUF)
    std::uint32_t node_number = 0;
};

// One node of a doubly linked list of entries (the tree printers' current path).
struct PathNode {
    PathNode* next = nullptr;
    PathNode* prev = nullptr;
    EntityEntry* entry = nullptr;        // not owned
};

// Output flavours of the reports that write the list file, the HTML pages and the RTF file in one
// pass; a value names one output.
constexpr int FLAVOUR_LIST = 1, FLAVOUR_HTML = 2, FLAVOUR_RTF = 4;

// Entries created so far (each program's table counts them).
extern std::uint32_t g_entity_count;
// The sorted array of every entry; made and freed by the report driver.
extern std::vector<EntityEntry*> g_sorted_entities;
// The path from the root of the tree being printed to the current item.
extern PathNode* g_path_head;
extern PathNode* g_path_tail;

// Start values of the state above: no entries, no sorted array, no path (nothing is freed).
void entity_reset();

// ---- path list ----
// Frees a whole list and clears both ends.
void path_free(PathNode** head, PathNode** tail);

// The tree printers' current path (g_path_head, g_path_tail) with a count of each entry on it,
// so that the recursion test needs no walk of the list, which stays the record of the path.
// Appends the entry at the tail.
void path_enter(EntityEntry* entry);
// Removes the tail node.
void path_leave();
// Empties the path.
void path_clear();
// True when the entry is on the path.
bool path_holds(const EntityEntry* entry);

// The level of ENTRY over its uses (a type's nesting level, a function's call depth): an entry
// without uses has level 1, else one more than its deepest use; a use of an entry still on the
// descent counts as level 2. Walked with a stack of its own, so long chains need no deep calls.
void entity_level_walk(EntityEntry* entry);

// ---- helpers each program supplies under the same name ----
// "  ...relations shown at (%u)": the mark of an item listed before.
extern const char* const g_relations_shown_fmt;
// Sort orders of the entity array, qsort style: a and b point at EntityEntry* elements.
int cmp_entry_by_name(const void* a, const void* b);
int cmp_entry_by_calls(const void* a, const void* b);
int cmp_entry_by_line(const void* a, const void* b);
int cmp_entry_by_level(const void* a, const void* b);
// Sorts an array of entries with one of the comparators above.
void entity_sort(std::vector<EntityEntry*>& array, int (*cmp)(const void*, const void*));

// Nesting level of one entry, and of every entry of the sorted array.
void level_compute_all(std::vector<EntityEntry*>& array);
// Lists the further names of the element's definition into the list file, then marks it.
void print_aliases(std::uint32_t index, EntityEntry* const* element, std::uint32_t indent);
// Clears the mark of every entry and of every definition of the entity table.
void reset_visit_flags();
