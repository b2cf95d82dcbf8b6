// The critical function call path (-n, -na): from the deepest functions, only the callees of
// the greatest call depth, as a tree with nesting levels and recursion marks.
#pragma once
#include <vector>

#include "report/entity.h"

// Writes the report into the list file, walking the functions by call depth; the array keeps
// its order.
void rpt_critical_path(std::vector<EntityEntry*>& array);
