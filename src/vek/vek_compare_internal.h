// The test seam of VEK's comparators (src/vek/vek_compare.h): the folded text compare. Only
// vek_compare.cpp and the tests include this.
#pragma once
#include "vek/vek_compare.h"

// Byte-wise compare after folding A-Z to a-z, unsigned bytes, a prefix first.
int cmp_text_fold(std::string_view a, std::string_view b);
