// The directive words of plain reading and the message lines that both token streams pass over.
#include "input/directive_words.h"

#include "input/cond_braces.h"
#include "input/scan.h"

DirectiveWord directive_word(std::string_view word, std::uint32_t token_class)
{
    if (token_class == TC_NUMBER || word == "line") return DirectiveWord::line;
    if (word == "define") return DirectiveWord::define;
    if (word == "undef") return DirectiveWord::undef;
    if (word == "include") return DirectiveWord::include;
    if (word == "error" || word == "warning") return DirectiveWord::message;
    if (word == "pragma") return DirectiveWord::pragma;
    if (cond_is_conditional_word(word)) return DirectiveWord::conditional;
    return DirectiveWord::other;
}

int directive_pass_message()
{
    const int c = scan_rest_of_line();
    end_directive_at_newline();
    return c == SCAN_END ? -1 : 1;
}
