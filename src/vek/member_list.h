// VEK's caller-member list (-Z), which is also the cross-reference index of the HTML pages and of
// the RTF file.
#pragma once
#include <vector>

#include "report/entity.h"

// FLAVOUR: FLAVOUR_LIST the -Z list, FLAVOUR_HTML the cross-reference page, FLAVOUR_RTF the
// cross-reference topic.
void rpt_caller_member_list(std::vector<EntityEntry*>& array, int flavour);
