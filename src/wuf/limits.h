// WUF's metric-limit file (WUFLIMIT.LST), function call reference list (-z), source file cross
// link list (-y) and TAGS file, over the sorted function array.
#pragma once
#include <vector>

struct EntityEntry;

void write_metrics_limits(std::vector<EntityEntry*>& array);
void write_call_reference_list(std::vector<EntityEntry*>& array);
void write_file_cross_link_list(std::vector<EntityEntry*>& array);
void write_tags_file(std::vector<EntityEntry*>& array);
