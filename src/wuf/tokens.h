// WUF's token stream: filters the scanner's tokens for the parser (inline words, extern "C"
// braces, literals and statement keywords dropped, control statements counted, brace depth kept)
// and interprets directive lines (#define macros and links, #include, line and pragma markers).
#pragma once
#include <cstdint>
#include <string>

#include "common/filereg.h"
#include "input/scan.h"

// A '(' after a token of class PREV may open a call: PREV is no operator and no number
// (TC_ILLEGAL, the scanner's start class, stands for no token yet).
inline bool may_open_call(std::uint32_t prev) { return (prev & ~(TC_OPERATOR | TC_NUMBER)) != 0; }

// 1 with the next token for the parser, -1 at the end of the input.
int next_parser_token();
// 1 with the next filtered token (directive lines not interpreted), -1 at the end of the input.
int next_code_token();
// Reads with TOKEN_FN until the parenthesis depth, starting at 1, is 0. Inside a directive line
// the reading stops at the newline that ends it.
int skip_parens(int (*token_fn)());

// True when the current token begins with one of the characters that end a name
// (+ - / = % ! ? ) [ ] { } < > : . , ; & | ~ ^ #, and * when WITH_STAR).
bool token_ends_name(bool with_star);

// The read position of the current context with its counters, and the token and the control
// count, for a look-ahead that is undone afterwards.
struct ReadState {
    SrcMark at;
    std::string token;
    std::uint32_t token_class = 0, ident_offset = 0, control_count = 0;
};
ReadState tok_save_state();
// Goes back to the state: false (nothing changed) when the current file is another context by
// now or the position cannot be reached, as src_rewind.
bool tok_restore_state(const ReadState& state);
