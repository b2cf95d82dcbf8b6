// The test seams of the include bookkeeping (src/common/increc.h): adding to an include list and
// the look-ups in an include tree. Only increc.cpp and the tests include this.
#pragma once
#include "common/increc.h"

// The entry of FILE in OWNER's include list, appended with count 0 when missing. Every change to
// an includes list goes through here (the lists keep a look-up index beside them).
IncludeRef* inc_list_add(FileRecord* owner, FileRecord* file);
IncludeNode* inctree_find_by_id(IncludeNode* first, std::uint32_t id);
bool inctree_contains_file(IncludeNode* first, const FileRecord* record);
