// The test seams of the entity view (src/report/entity.h): the path list's push, cut and
// look-up. Only entity.cpp and the tests include this.
#pragma once
#include "report/entity.h"

// Appends a node for the entry after *tail; it becomes the head when the list is empty.
void path_push(EntityEntry* entry, PathNode** head, PathNode** tail);
// Frees every node after the given one and clears its next; the tail pointer is not touched.
void path_truncate_after(PathNode* node);
// True when no node from start on (next when forward, prev otherwise) holds the entry.
bool path_lacks(const EntityEntry* entry, const PathNode* start, bool forward);
