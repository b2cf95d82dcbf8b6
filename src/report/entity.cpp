// The path list of the tree printers and the sorted entity array, shared by both programs.
#include "report/entity.h"

#include <algorithm>

std::vector<EntityEntry*> g_sorted_entities;
PathNode* g_path_head = nullptr;
PathNode* g_path_tail = nullptr;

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

void entity_sort(std::vector<EntityEntry*>& array, int (*cmp)(const void*, const void*))
{
    auto less = [cmp](EntityEntry* const& a, EntityEntry* const& b) { return cmp(&a, &b) < 0; };
    // Reports sort the shared array again and again, mostly into the order it already has.
    if (std::is_sorted(array.begin(), array.end(), less)) return;
    std::sort(array.begin(), array.end(), less);
}
