// The test seam of the assembler scanner (src/wuf/asm_scan.h): the case-blind look-up in a keyword
// list. Only asm_scan.cpp and the tests include this.
#pragma once
#include "wuf/asm_scan.h"

// True when some text of the list equals TEXT ignoring case.
bool strlist_contains_nocase(std::string_view text, const StrList& list);
