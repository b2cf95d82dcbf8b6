// The brace depth across the branches of #if / #elif / #else / #endif in plain reading: both
// branches are read, so each branch starts from the depth the #if had and the file goes on with
// the depth the first branch ended with.
#pragma once
#include <string_view>

#include "common/filereg.h"

// True for the directive words that open, continue or close a conditional.
bool cond_is_conditional_word(std::string_view word);
// Applies the conditional directive WORD to CTX's brace depth and conditional stack. Nothing
// happens with -P (preprocessed text has no conditionals), for other words, and for an #elif,
// #else or #endif without its #if in this file.
void cond_brace_directive(FileContext* ctx, std::string_view word);
