// Attribute groups, which belong to no name: the words __attribute__, __attribute, __declspec,
// alignas and _Alignas with their parenthesised group (__attribute__((aligned(8))),
// alignas(16)), and the attribute list [[...]]. Both token streams pass over them with these
// readers (VEK's tok_next, WUF's next_code_token), and WUF's parser asks the word set.
//
// The stream NEXT that a reader takes must give the text as the parsers read it: a literal is one
// token, so that a bracket inside it ("]", ')') never closes the group; and a directive line
// inside the group is interpreted and passed over by NEXT itself (conditionals, line markers),
// so that none of its tokens reaches the reader. Newline tokens between the group's tokens are
// passed.
#pragma once
#include <string_view>

#include "input/scan.h"

// True when WORD is one of the attribute words.
inline bool attr_is_word(std::string_view word)
{
    // Each word begins with '_' or 'a': one test of the first character lets other words by.
    if (word.size() < 7 || (word[0] != '_' && word[0] != 'a')) return false;
    return word == "__attribute__" || word == "__attribute" || word == "__declspec" ||
           word == "alignas" || word == "_Alignas";
}

// After a current '[': true when the next character that is no blank is a second '['. That
// character is put back: the next token read begins with it.
bool attr_second_bracket_follows();
// True when the current token '[' opens an attribute list [[...]] (asked of every operator token:
// the test of the token itself stays inline).
inline bool attr_opens_list()
{
    return g_token.size() == 1 && g_token[0] == '[' && attr_second_bracket_follows();
}

// Passes over the group whose opening OPEN is the current token, reading with NEXT up to its
// CLOSE (a literal inside may span lines). 1 on the CLOSE (current); 0 when a ';' or a brace
// came first (the group never closed; that token is current); -1 at the end of the input.
int attr_pass_group(char open, char close, int (*next)());

// Passes over the argument group of the attribute word that is the current token, reading with
// NEXT (newline tokens before the '(' are passed). Results as attr_pass_group's; 0 also when no
// '(' follows the word (the token that follows is current).
int attr_pass_word_group(int (*next)());
