// WUF's process-wide state: start values for every global, the texts the parser and the token
// stream share, and the one clean-up that runs on every way out of main.
#pragma once
#include <cstdint>
#include <string>

#include "common/strlist.h"

// Declaration text of the parser (inside a body: the last identifier) and the #define text.
extern std::string g_decl_buffer;
extern std::string g_define_buffer;
// Control statements counted by the token stream since the parser last cleared it.
extern std::uint32_t g_control_count;
// Last number given to an anonymous aggregate (" NONAME_%u").
extern std::uint32_t g_noname_counter;
// Set while an assembler file is scanned: the files it includes are assembler too.
extern std::uint8_t g_asm_include;

// Fixed texts.
extern const char* const g_noname_fmt;
extern const char* const g_relations_shown_fmt;
extern const char* const g_recursion_text;
extern const char* const g_defined_count_fmt;
extern const char* const g_overloaded_count_fmt;
extern const char* const g_user_defined_name;

// WUF's own name lists.
extern StrList g_ignore_names, g_lib_functions, g_asm_public_names, g_asm_begin_keywords,
    g_asm_end_keywords, g_asm_call_keywords;
// The CTAGS file name (WUF only).
extern std::string g_ctags_file;
// The metric limits; 0xFFFFFFFF means not set.
extern std::uint32_t g_limit_bytes_per_file, g_limit_lines_per_file, g_limit_functions_per_file,
    g_limit_comment_percent, g_limit_loc_per_file, g_limit_lines_per_function,
    g_limit_controls_per_function, g_limit_braces_per_function;

void wuf_init_globals();
void wuf_free_all();
int wuf_main(int argc, char** argv);
