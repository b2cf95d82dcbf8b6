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
