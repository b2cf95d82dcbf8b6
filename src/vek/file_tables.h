// VEK's file data type tables (-C, -Cs): the types defined in each file.
#pragma once
#include <vector>

#include "report/entity.h"

void rpt_file_type_tables(std::vector<EntityEntry*>& array);
// A type that the file tables and the -e items file list: it has members, or it is an enum,
// class or interface with a body.
bool rpt_is_tabled_type(const EntityDef* d);
