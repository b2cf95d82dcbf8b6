// The further definition places of entries, with an index for long lists.
#include "report/entity_places.h"

// Finds and appends an entry's further definition places, walking short lists and using a hash
// index for those of eight or more. The index is built by the first call that meets such a list.
// From then on append keeps it in step, so while it exists nodes must be added through append.
EntityPlaces::Index* EntityPlaces::index_of(const EntityEntry* e)
{
    if (!e->extra_places)
        return nullptr;
    auto it = long_.find(e);
    if (it != long_.end())
        return &it->second;
    std::uint32_t n = 0;
    for (const EntityPlace* p = e->extra_places; p && n < kIndexFrom; p = p->next)
        ++n;
    if (n < kIndexFrom)
        return nullptr;
    Index& ix = long_[e];
    for (EntityPlace* p = e->extra_places; p; p = p->next) {
        ix.keys.insert(Key{p->file, p->line});
        ix.last = p;
    }
    return &ix;
}

bool EntityPlaces::has(const EntityEntry* e, const FileRecord* file, std::uint32_t line)
{
    if (const Index* ix = index_of(e))
        return ix->keys.count(Key{file, line}) != 0;
    for (const EntityPlace* p = e->extra_places; p; p = p->next)
        if (p->file == file && p->line == line)
            return true;
    return false;
}

void EntityPlaces::append(EntityEntry* e, EntityPlace* node)
{
    node->next = nullptr;
    if (Index* ix = index_of(e)) {
        // An indexed list has at least eight nodes, so last is set.
        ix->last->next = node;
        ix->last = node;
        ix->keys.insert(Key{node->file, node->line});
        return;
    }
    EntityPlace** link = &e->extra_places;
    while (*link)
        link = &(*link)->next;
    *link = node;
}
