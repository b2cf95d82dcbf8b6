// The test seam of the scanner (src/input/scan.h): whether a word is a keyword of C++ only. Only
// scan_keywords.cpp and the tests include this.
#pragma once
#include "input/scan.h"

int scan_is_cpp_keyword(std::string_view word);
