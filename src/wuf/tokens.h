// WUF's token stream: filters the scanner's tokens for the parser (inline words, extern "C"
// braces, literals and statement keywords dropped, control statements counted, brace depth kept)
// and interprets directive lines (#define macros and links, #include, line and pragma markers).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

// The read position with every counter of the current context and the token, for a look-ahead
// that is undone afterwards.
struct ReadState {
    std::int64_t pos = 0;
    std::uint32_t line = 0, phys_lines = 0, code_lines = 0, comment_bytes = 0;
    std::uint8_t code_on_line = 0, last_line_code = 0, has_pushback = 0, in_directive = 0;
    std::uint8_t token_on_line = 0, extern_c_blocks = 0;
    char pushback = ' ';
    std::int32_t brace_depth = 0;
    std::shared_ptr<const CondBraces> cond_braces;
    CondText cond_text;
    std::string token;
    std::uint32_t token_class = 0, ident_offset = 0, control_count = 0;
};
ReadState tok_save_state();
void tok_restore_state(const ReadState& state);
