// The test seam of the replaced outputs (src/common/outfile.h): how many are open or waiting. Only
// outfile.cpp and the tests include this.
#pragma once
#include "common/outfile.h"

// How many outputs are open or waiting under a temporary name.
std::size_t outfile_pending_count();
