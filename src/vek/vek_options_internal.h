// The test seam of VEK's option parser (src/vek/vek_options.h): the -O@ list handler. Only
// vek_options.cpp and the tests include this.
#pragma once
#include "vek/vek_options.h"

// -O@ list handler: one line of the list into g_byte_offset_types.
void opt_byte_offset_list_line(FILE* stream);
