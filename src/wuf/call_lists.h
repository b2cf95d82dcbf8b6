// WUF's list reports over the counted call graph: the summary box with its lists, the call
// statistics, the caller-member list and the further names of a definition.
#pragma once
#include <cstdint>
#include <vector>

#include "report/entity.h"

// The summary box and the lists of multiply defined, overloaded and (-u) undefined functions.
void rpt_summary(std::vector<EntityEntry*>& array);
// -c: calls to each function (-cs by number of calls); re-sorts the array.
void rpt_call_statistics(std::vector<EntityEntry*>& array);
// The caller-member list: mode 1 the -Z list, 2 the HTML cross reference page, 4 the RTF cross
// reference topic; re-sorts the array.
void rpt_caller_member_list(std::vector<EntityEntry*>& array, int mode);
// Clears the mark of every definition of the array, which holds every entry that has one (the
// same definitions as reset_visit_flags reaches through the table's chains, without the walk).
void clear_marks(const std::vector<EntityEntry*>& array);
// Records where the names of each definition stand in the array after a sort, for print_aliases
// (which lists the later names of a definition without scanning the rest of the array). Clears
// every mark of the array.
void alias_positions_rebuild(const std::vector<EntityEntry*>& array);
