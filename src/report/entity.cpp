// The path list of the tree printers and the sorted entity array, shared by both programs.
#include "report/entity.h"
#include "report/entity_internal.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

std::vector<EntityEntry*> g_sorted_entities;
PathNode* g_path_head = nullptr;
PathNode* g_path_tail = nullptr;

void entity_reset()
{
    g_entity_count = 0;
    g_sorted_entities.clear();
    g_path_head = nullptr;
    g_path_tail = nullptr;
}

void path_push(EntityEntry* entry, PathNode** head, PathNode** tail)
{
    PathNode* node = new PathNode;
    node->entry = entry;
    if (*head && *tail) {
        (*tail)->next = node;
        node->prev = *tail;
    } else {
        *head = node;
    }
    *tail = node;
}

void path_truncate_after(PathNode* node)
{
    if (!node || !node->next) return;
    PathNode* p = node->next;
    node->next = nullptr;
    while (p) {
        PathNode* n = p->next;
        delete p;
        p = n;
    }
}

bool path_lacks(const EntityEntry* entry, const PathNode* start, bool forward)
{
    for (const PathNode* p = start; p; p = forward ? p->next : p->prev)
        if (p->entry == entry) return false;
    return true;
}

void path_free(PathNode** head, PathNode** tail)
{
    PathNode* p = *head;
    while (p) {
        PathNode* n = p->next;
        delete p;
        p = n;
    }
    *head = nullptr;
    *tail = nullptr;
}

namespace {
// How many times each entry stands on g_path_head .. g_path_tail.
std::unordered_map<const EntityEntry*, std::uint32_t> g_path_counts;
}  // namespace

void path_enter(EntityEntry* entry)
{
    path_push(entry, &g_path_head, &g_path_tail);
    ++g_path_counts[entry];
}

void path_leave()
{
    PathNode* node = g_path_tail;
    if (!node) return;
    auto it = g_path_counts.find(node->entry);
    if (it != g_path_counts.end() && --it->second == 0) g_path_counts.erase(it);
    g_path_tail = node->prev;
    if (g_path_tail)
        g_path_tail->next = nullptr;
    else
        g_path_head = nullptr;
    delete node;
}

void path_clear()
{
    path_free(&g_path_head, &g_path_tail);
    g_path_counts.clear();
}

bool path_holds(const EntityEntry* entry) { return g_path_counts.count(entry) != 0; }

namespace {

// The first eight bytes of a name folded to lower case, as a big-endian number (short names
// padded with zeros): where two numbers differ, they order the names as the folded compare
// does, which is where the name order begins.
std::uint64_t fold_prefix(std::string_view name)
{
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        unsigned c = i < name.size() ? static_cast<unsigned char>(name[i]) : 0u;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        key = key << 8 | c;
    }
    return key;
}

// The name order, with each entry's prefix read once: the comparator answers exactly as the
// name comparator does, so the sort makes the same moves, and most compares touch no name.
void sort_by_name(std::vector<EntityEntry*>& array)
{
    struct Keyed {
        std::uint64_t key;
        EntityEntry* entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(array.size());
    for (EntityEntry* e : array) keyed.push_back({fold_prefix(e->name), e});
    auto less = [](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key < b.key;
        return cmp_entry_by_name(&a.entry, &b.entry) < 0;
    };
    if (std::is_sorted(keyed.begin(), keyed.end(), less)) return;
    std::sort(keyed.begin(), keyed.end(), less);
    for (std::size_t i = 0; i < keyed.size(); ++i) array[i] = keyed[i].entry;
}

}  // namespace

void entity_sort(std::vector<EntityEntry*>& array, int (*cmp)(const void*, const void*))
{
    if (cmp == cmp_entry_by_name) {
        sort_by_name(array);
        return;
    }
    auto less = [cmp](EntityEntry* const& a, EntityEntry* const& b) { return cmp(&a, &b) < 0; };
    // Reports sort the shared array again and again, mostly into the order it already has.
    if (std::is_sorted(array.begin(), array.end(), less)) return;
    std::sort(array.begin(), array.end(), less);
}

void entity_level_walk(EntityEntry* entry)
{
    if (!entry || !entry->def) return;
    // One frame per entity on the current descent (chains of uses can be very long): the next
    // use to consider and the greatest level seen so far.
    struct Frame {
        EntityDef* def;
        const UseNode* node;
        std::uint32_t greatest;
    };
    std::vector<Frame> stack;
    entry->def->mark = 1;
    stack.push_back({entry->def, entry->def->uses, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (!f.node) {
            f.def->level = f.greatest + 1;
            f.def->mark = 0;
            std::uint32_t depth = f.def->level;
            stack.pop_back();
            if (!stack.empty() && depth > stack.back().greatest) stack.back().greatest = depth;
            continue;
        }
        const UseNode* n = f.node;
        f.node = n->next;
        // Of a run of consecutive uses of one target only the last is looked at.
        if ((n->next && n->next->target == n->target) || !n->target || !n->target->def) continue;
        EntityDef* t = n->target->def;
        if (!t->mark && t->level == 0) {
            t->mark = 1;
            stack.push_back({t, t->uses, 0});
            continue;  // its depth is folded into this frame when it is done
        }
        if (t->mark && t->level == 0) t->level = 2;
        if (t->level > f.greatest) f.greatest = t->level;
    }
}

UserNode* user_list_reverse_front_run(UserNode*& head)
{
    UserNode* run = head;
    UserNode* rest = run->next;
    UserNode* first = run;
    const std::string& name = run->user->name;
    while (rest && rest->user->name == name) {
        UserNode* next = rest->next;
        rest->next = first;
        first = rest;
        rest = next;
    }
    run->next = rest;
    head = first;
    return run;
}

void user_list_merge_insert(UserNode*& head, UserNode* prev, UserNode* node, bool first_run, UserNode* last)
{
    const std::string& name = node->user->name;
    UserNode* after = prev;
    if (first_run) {
        for (UserNode* u = after ? after->next : head; u && u->user->name == name; u = u->next) after = u;
    } else if (last && last->user->name == name) {
        after = last;
    }
    UserNode*& link = after ? after->next : head;
    node->next = link;
    link = node;
}
