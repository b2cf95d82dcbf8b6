// The data structure nesting report of -n and -na: from the types of greatest nesting level, the
// deepest member paths through the structure nesting.
#pragma once
#include <vector>

struct EntityEntry;

// Sorts the array by nesting level and leaves it so.
void rpt_nesting(std::vector<EntityEntry*>& array);
