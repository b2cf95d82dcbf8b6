// Conditionals in plain reading: the first branch of a conditional is always read, a later one
// (#elif, #else) only while every branch read so far left the brace depth where the #if found
// it and, at file level (outside every brace), ended no declaration's text halfway (its last
// token is ';', '{' or '}', or it has no token, or the text since the last of those is words in
// capitals only or beginning with "__", with their groups); otherwise the rest of the conditional is passed over to its
// #endif. So both parsers meet a head written in each branch once, and the brace
// depth follows the text that was read.
#pragma once
#include <string_view>

#include "common/filereg.h"

// True for the directive words that open, continue or close a conditional.
bool cond_is_conditional_word(std::string_view word);
// Notes the current token for the conditionals of CTX when it belongs to the text (a token
// outside directive lines, not a newline). The token streams call it for every token they
// scan, those they drop included, so that the last token of a branch is known at its end.
void cond_note_token(FileContext* ctx);
// Applies the conditional directive WORD to CTX's conditional stack. True when the branch that
// this #elif or #else line begins is not to be read: the caller then passes over it with
// cond_pass_branch. Nothing happens with -P (preprocessed text has no conditionals), for other
// words, and for an #elif, #else or #endif without its #if in this file.
bool cond_brace_directive(FileContext* ctx, std::string_view word);
// Passes over the rest of the current directive line and the text after it up to the #endif
// that closes CTX's innermost conditional, nested conditionals included; that #endif's line is
// read to its end (its newline is the current token) and the conditional is closed. CTX must be
// the current file. Lines, code lines and comments are counted as the scanner counts them, and
// outside a look-ahead each directive line passed over counts as a directive line and each
// conditional line as a conditional line. 1, or -1 at the end of the input.
int cond_pass_branch(FileContext* ctx);
