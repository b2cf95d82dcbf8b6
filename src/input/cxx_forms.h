// Two C++ forms that both programs read on tokens: the template argument list `<...>` and the
// trailing return type after `->`. The readers take the current token from g_token and read on
// with the token function the caller passes, so VEK reads through tok_next and WUF through
// next_parser_token; each program formats the tokens handed to it.
//
// Template argument lists (CxxAngleList, cxx_read_angle_list): W<T>, A<B<C>> (">>" closes two
// lists), W<(3>2)> and A<b[i>j]> (a parenthesised or bracketed group holds none of the list's
// brackets), S<decltype(U{})> (braces nest inside a group). A ';' outside braces, a ')' that
// closes no group, a '{' outside every group or a '}' that closes none means the list never
// closed. VEK's declaration parser reads its template lists, template heads, the lists in
// member texts and those of a constructor's initialiser items with them; WUF's parser the lists
// of trailing types and template heads.
//
// Trailing return types (cxx_read_trailing_type): auto f() -> T, -> const std::map<K, V> &,
// -> decltype(a + b), -> int (*)[N]. The type ends at the first token outside its groups that
// is one of ';' '{' '}' '=' ',' or the words override, final, requires and try (an inline body,
// "= 0", a pure or deleted member, the next declarator, a constraint, a function-try-block), or
// where one of its groups never closed. VEK's member reader and WUF's declaration loop read them.
#pragma once
#include <cstdint>

#include "input/scan.h"

// The nesting of a template argument list, read one token at a time.
struct CxxAngleList {
    int count = 0;  // '<' not closed yet: 1 when the list's '<' was read before the first take
    int parens = 0, brackets = 0, braces = 0;

    // Takes the current token; false when it ends the list early (it stays current).
    bool take();
    bool closed() const { return count <= 0; }
};

// Reads with NEXT the rest of the template argument list whose '<' is the current token, handing
// each token of the list (its closing '>' or ">>" included) to ON_TOKEN(const CxxAngleList&) once
// the list took it. 1 on the token that closed it (current), 2 when the list never closed (the
// token that showed it is current and was not handed on), -1 at the end of the input.
template <class OnToken>
int cxx_read_angle_list(int (*next)(), OnToken&& on_token)
{
    CxxAngleList list;
    list.count = 1;
    for (;;) {
        if (next() < 0) return -1;
        if (!list.take()) return 2;
        on_token(static_cast<const CxxAngleList&>(list));
        if (list.closed()) return 1;
    }
}

// A token of a trailing return type as the reader hands it on.
struct CxxTypeToken {
    // The group of the type's top level the token stands in: '<', '(' or '[' (its closing token
    // included), 0 for a token outside them (the group's opening token included).
    char group = 0;
    // Inside a '(' or '[' group: the token stands within braces there (a lambda's body, an
    // initializer), the outermost pair of braces itself excluded.
    bool in_braces = false;
};

// The nesting of a parenthesised or bracketed group of a trailing type, one token at a time.
struct CxxTypeGroup {
    char open = '(', close = ')';
    int depth = 1, braces = 0;

    // Takes the current token: 1 while the group is open, 0 on the token that closed it, 2 when
    // it never closes (a ';' outside braces or a '}' that closes none; the token stays current).
    int take();
};

// True when the current token, outside every group, ends a trailing return type.
bool cxx_ends_trailing_type();

// Reads with NEXT the trailing return type after the current "->", handing each of its tokens
// to ON_TOKEN(const CxxTypeToken&). The token that ended the type is current and was not handed
// on. 1, or -1 at the end of the input.
template <class OnToken>
int cxx_read_trailing_type(int (*next)(), OnToken&& on_token)
{
    for (;;) {
        if (next() < 0) return -1;
        if (cxx_ends_trailing_type()) return 1;
        CxxTypeToken spot;
        on_token(static_cast<const CxxTypeToken&>(spot));
        if (g_token.size() != 1) continue;
        const char c = g_token[0];
        spot.group = c;
        int r = 1;
        if (c == '<') {
            r = cxx_read_angle_list(next, [&](const CxxAngleList&) {
                on_token(static_cast<const CxxTypeToken&>(spot));
            });
            if (r < 0) return -1;
            if (r == 2) return 1;
        } else if (c == '(' || c == '[') {
            CxxTypeGroup group;
            group.open = c;
            group.close = c == '(' ? ')' : ']';
            do {
                if (next() < 0) return -1;
                const int before = group.braces;
                r = group.take();
                if (r == 2) return 1;
                spot.in_braces = before > 0 && group.braces > 0;
                on_token(static_cast<const CxxTypeToken&>(spot));
            } while (r == 1);
        }
    }
}
