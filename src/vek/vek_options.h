// VEK's option parser, its help tables and help entry points, and the -O@ list handler.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/strlist.h"

// Applies one option (declared for the shared services in common/hooks.h).
void opt_parse(std::string& text);
// The help grouped by category (3 lines already on the screen).
void help_by_category();

// Settings of VEK's options that no shared header holds.
extern StrList g_byte_offset_types;            // -O names for the byte-offset program
extern std::uint8_t g_byte_offset_recursive;   // -O+
extern std::uint32_t g_limit_bytes_per_file, g_limit_lines_per_file, g_limit_types_per_file,
    g_limit_comment_percent, g_limit_loc_per_file, g_limit_elements_per_type;  // 0xFFFFFFFF: unset

// The option handlers of -T, -B and -U@ (opt_compiler_type, opt_type_sizes, opt_read_undef_line).
#include "input/ctype.h"
