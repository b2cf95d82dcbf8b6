// WUF's separator-formatted text files (-e): the functions with their metrics, the files and the
// directories.
#pragma once
#include <vector>

#include "report/entity.h"

// WUFITEMS.TXT, WUFFILES.TXT and WUFDIRS.TXT in the current directory.
void rpt_formatted_text_files(std::vector<EntityEntry*>& array);
