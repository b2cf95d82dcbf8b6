// Passing over attribute groups for both token streams.
#include "input/attributes.h"

#include "input/scan.h"

namespace {

// A bracket, ';' or brace of the text: a literal whose text is one such character is none.
inline bool is_mark_token() { return g_token_class == TC_OPERATOR || g_token_class == TC_BRACE; }

}  // namespace

bool attr_second_bracket_follows()
{
    const int c = scan_getc_nonblank();
    if (c != SCAN_END) scan_ungetc(c);
    return c == '[';
}

int attr_pass_group(char open, char close, int (*next)())
{
    struct Lenient {
        std::uint8_t outer = g_literal_lenient;
        Lenient() { g_literal_lenient = 1; }
        ~Lenient() { g_literal_lenient = outer; }
    } lenient;
    for (int depth = 1;;) {
        if (next() < 0) return -1;
        if (g_token.size() != 1 || !is_mark_token()) continue;
        const char c = g_token[0];
        if (c == ';' || c == '{' || c == '}') return 0;
        if (c == open) ++depth;
        else if (c == close && --depth == 0) return 1;
    }
}

int attr_pass_word_group(int (*next)())
{
    do {
        if (next() < 0) return -1;
    } while (tok_is_newline());
    if (!tok_is('(') || !is_mark_token()) return 0;
    return attr_pass_group('(', ')', next);
}
