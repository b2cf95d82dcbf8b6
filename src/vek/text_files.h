// VEK's separator-formatted text files (-e): the types, files and directories as rows for other
// tools.
#pragma once
#include <vector>

#include "report/entity.h"

void rpt_formatted_text_files(std::vector<EntityEntry*>& array);
