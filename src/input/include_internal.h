// The test seam of the include search (src/input/include.h): every candidate path of a search.
// Only include.cpp and the tests include this.
#pragma once
#include "input/include.h"

// Every candidate path of an include search, in search order (what inc_find_include_file tests).
void inc_candidates(const std::string& name, bool quoted, std::vector<std::string>& out);
