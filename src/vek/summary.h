// The legend at the top of VEK's list file, the summary box with the multiply defined types, the
// file data type tables (-C) and the separator-formatted text files (-e).
#pragma once
#include "report/entity.h"

void rpt_print_legend();
void rpt_summary(std::vector<EntityEntry*>& array);
void rpt_file_type_tables(std::vector<EntityEntry*>& array);
void rpt_formatted_text_files(std::vector<EntityEntry*>& array);
