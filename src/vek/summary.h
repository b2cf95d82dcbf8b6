// The legend at the top of VEK's list file, the summary box with the multiply defined types and
// the call statistics (-c).
#pragma once
#include <vector>

#include "report/entity.h"

void rpt_print_legend();
void rpt_summary(std::vector<EntityEntry*>& array);
void rpt_call_statistics(std::vector<EntityEntry*>& array);
