// The template argument list and trailing return type readers shared by both programs.
#include "input/cxx_forms.h"

#include <string_view>

#include "input/word_sets.h"

// Tracks the nesting of template argument lists and of groups in trailing return types, one
// scanner token at a time. The reader templates call a take method once for each token they read
// and stop on its answer, while cxx_ends_trailing_type is asked only outside groups. The counters
// live in the structs, so each list or group needs a fresh one.
bool CxxAngleList::take()
{
    if (g_token.size() == 1) {
        switch (g_token[0]) {
        case ';':
            return braces > 0;
        case '(':
            ++parens;
            return true;
        case ')':
            if (parens == 0) return false;
            --parens;
            return true;
        case '[':
            ++brackets;
            return true;
        case ']':
            if (brackets > 0) --brackets;
            return true;
        case '{':
            if (parens == 0) return false;
            ++braces;
            return true;
        case '}':
            if (braces == 0) return false;
            --braces;
            return true;
        case '<':
            if (parens == 0 && brackets == 0) ++count;
            return true;
        case '>':
            if (parens == 0 && brackets == 0) --count;
            return true;
        default:
            return true;
        }
    }
    // In A<B<C>> the count goes from 2 to 0. In a list one level deep it goes from 1 to -1, which
    // closed() accepts too.
    if (parens == 0 && brackets == 0 && std::string_view(g_token) == ">>") count -= 2;
    return true;
}

int CxxTypeGroup::take()
{
    if (tok_is(';') && braces == 0) return 2;
    if (tok_is(open)) {
        ++depth;
    } else if (tok_is(close)) {
        --depth;
    } else if (tok_is('{')) {
        ++braces;
    } else if (tok_is('}')) {
        if (braces == 0) return 2;
        --braces;
    }
    // A closing bracket met inside braces does not end the group.
    return depth == 0 && braces == 0 ? 0 : 1;
}

bool cxx_ends_trailing_type()
{
    if (g_token.size() == 1) {
        const char c = g_token[0];
        return c == ';' || c == '{' || c == '}' || c == '=' || c == ',';
    }
    const std::string_view w = g_token;
    if (g_token_class == TC_IDENT) return word_is_virt_specifier(w) || w == "requires";
    return g_token_class == TC_KEYWORD && w == "try";
}
