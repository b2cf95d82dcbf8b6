// VEK's metric-limit file (VEKLIMIT.LST), data type call reference list (-z), source file cross
// link list (-y) and TAGS file, over the sorted entity array.
#pragma once
#include <vector>

struct EntityEntry;

void write_metrics_limits(std::vector<EntityEntry*>& array);
void write_call_reference_list(std::vector<EntityEntry*>& array);
void write_file_cross_link_list(std::vector<EntityEntry*>& array);
void write_tags_file(std::vector<EntityEntry*>& array);
