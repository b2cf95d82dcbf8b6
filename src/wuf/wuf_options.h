// WUF's option parser, its help tables and help entry points and the -i@ list handler.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Applies one option (declared for the shared services in common/hooks.h).
void opt_parse(std::string& text);
// The help grouped by category (3 lines already on the screen).
void help_by_category();
// The name main calls for the help of a bare command line.
void wuf_help_by_category();

// The case of assembler names: 1 as written, 2 upper case (-asmupper), 4 lower case (-asmlower).
extern std::uint32_t g_asm_name_case;
