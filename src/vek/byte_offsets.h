// The byte-offset program of -O: a C or C++ source that, compiled beside the definitions of the
// chosen structures and unions, prints the offset, size and alignment gaps of every member.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct EntityEntry;

// Writes VEK_OFFS.C (VEK_OFFS.CPP in C++ mode); nothing when no type was chosen.
void offs_write_program(std::vector<EntityEntry*>& array);
// The name of that file.
std::string offs_program_name();
// One member designator from a declarator text: the identifier (leading '*', '(' and the like
// skipped), with WITH_INDEX every array dimension as "[0]"; then "," or ");\n".
void offs_write_member(FILE* stream, std::string_view text, bool with_index);
// True for a name the program may write as a type: an identifier (parts joined by "::", template
// arguments in balanced angle brackets) after an optional "struct", "union" or "class"; no other
// blank, no pointer, array or anything that ends a macro argument.
bool offs_is_type_text(std::string_view name);
