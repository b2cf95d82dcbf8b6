// The test seams of the byte-offset program (src/vek/byte_offsets.h): one member designator and
// the type-text test. Only byte_offsets.cpp and the tests include this.
#pragma once
#include "vek/byte_offsets.h"

// One member designator from a declarator text: the identifier (leading '*', '(' and the like
// skipped), with WITH_INDEX every array dimension as "[0]"; then "," or ");\n".
void offs_write_member(FILE* stream, std::string_view text, bool with_index);
// True for a name the program may write as a type: an identifier (parts joined by "::", template
// arguments in balanced angle brackets) after an optional "struct", "union" or "class"; no other
// blank, no pointer, array or anything that ends a macro argument.
bool offs_is_type_text(std::string_view name);
