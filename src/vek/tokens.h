// VEK's token stream: the tokens that declarations need, with every directive line interpreted on
// the way (#define synonyms, followed #include files, line markers and the preprocessor markers).
#pragma once
#include <cstdint>

#include "common/filereg.h"
#include "input/scan.h"

// Set by the member parser while it reads the text between '[' and ']' of a declarator: string
// and character literals then reach the parser as words. A field of the reading state.
extern std::uint8_t& g_in_brackets;

// 1 with the next token in g_token / g_token_class; -1 at the end of the input (end of file, an
// unclosed literal, braces that went below zero).
int tok_next();

// A read position of the current file together with the scanner's counters, so that text read
// after it can be read a second time with the same counts and line numbers.
using TokMark = SrcMark;

// The current read position (after the token just read).
inline TokMark tok_mark() { return src_mark(); }
// Goes back to a mark of the current file: false (nothing changed) when the current file is
// another one by now or the position cannot be reached.
inline bool tok_rewind(const TokMark& mark) { return src_rewind(mark); }
