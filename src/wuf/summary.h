// WUF's legend, the summary box with its lists and the call statistics (-c).
#pragma once
#include <vector>

#include "report/entity.h"

// The legend of the list file: the example item line and what each part of it means.
void rpt_print_legend();
// The summary box and the lists of multiply defined, overloaded and (-u) undefined functions.
void rpt_summary(std::vector<EntityEntry*>& array);
// -c: calls to each function (-cs by number of calls); re-sorts the array.
void rpt_call_statistics(std::vector<EntityEntry*>& array);
