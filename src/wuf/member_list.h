// WUF's caller-member list: for every numbered function its callers, its own line with the call
// counts, and its callees.
#pragma once
#include <vector>

#include "report/entity.h"

// FLAVOUR: FLAVOUR_LIST the -Z list, FLAVOUR_HTML the cross reference page, FLAVOUR_RTF the cross
// reference topic; re-sorts the array.
void rpt_caller_member_list(std::vector<EntityEntry*>& array, int flavour);
