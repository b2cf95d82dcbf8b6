// WUF's assembler scanner: procedures, public labels, prototypes and calls of MASM-style (.ASM)
// and GNU-style (.S) sources, read with a line-oriented token reader of its own.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/strlist.h"

struct FunctionEntry;

// 1 while a MASM-style file is scanned.
extern std::uint8_t g_asm_masm_mode;
// ";" (MASM) or ";#/" (GNU); null outside assembler files.
extern const char* g_asm_comment_chars;
// "PUBLIC" (MASM) or "GLOBL" (GNU); null outside assembler files.
extern const char* g_asm_public_keyword;
// The previous token of the file-level loop and its class.
extern std::string g_asm_prev_token;
extern std::uint32_t g_asm_prev_class;
// The last token that asm_next_token returned.
extern std::string g_asm_last_token;

// Start values of the scanner's state (the name case keeps the case).
void asm_init_state();

// Scans the current context (pushed and opened by the driver); EXT is its extension or null.
void asm_scan_file(const char* ext);

// Links MASM procedures to the C names of another letter case; once, by the report driver.
void asm_link_masm_names();

// Line handlers of the -asmb@, -asme@ and -asmc@ list files.
void asm_begin_keywords_read_line(FILE* stream);
void asm_end_keywords_read_line(FILE* stream);
void asm_call_keywords_read_line(FILE* stream);
