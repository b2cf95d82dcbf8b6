// The directive lines both token streams act on in plain reading, named by the word after the
// '#': each stream asks directive_word and handles the class it answers, so that the two read
// one directive the same way.
#pragma once
#include <cstdint>
#include <string_view>

enum class DirectiveWord : std::uint8_t {
    other,        // passed over to the end of its line
    define,
    undef,
    include,      // followed with -I only
    line,         // "#line n" or the preprocessors' "# n"
    message,      // #error, #warning: the rest of the line is no C
    pragma,
    conditional,  // #if, #ifdef, #ifndef, #elif, #else, #endif
};

// The class of the directive whose word (or number) is WORD, of the scanner's class TOKEN_CLASS.
DirectiveWord directive_word(std::string_view word, std::uint32_t token_class);

// Passes over the rest of an #error or #warning line, which ends the directive: 1, or -1 at the
// end of the input.
int directive_pass_message();
