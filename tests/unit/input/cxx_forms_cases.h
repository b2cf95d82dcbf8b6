// The forms of the shared C++ readers (template argument lists, trailing return types) and a
// driver that reads each through a token stream, so both programs' tests check one table.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/filereg.h"
#include "input/cxx_forms.h"
#include "input/scan.h"

struct CxxFormCase {
    const char* text;     // begins with the form's opening token ('<' or "->")
    int result;           // the reader's result
    const char* handed;   // the tokens handed on, blank-separated ('~' marks one within braces)
    const char* current;  // the token current afterwards
};

// Template argument lists: the '<' is current when the reader starts.
inline const CxxFormCase kAngleForms[] = {
    {"<T> x", 1, "T >", ">"},
    {"<int, unsigned> x", 1, "int , unsigned >", ">"},
    {"<A<B>> x", 1, "A < B >>", ">>"},
    {"<A<B<C>>> x", 1, "A < B < C >> >", ">"},
    {"<W<(3>2)>> x", 1, "W < ( 3 > 2 ) >>", ">>"},
    {"<a[i>j]> x", 1, "a [ i > j ] >", ">"},
    {"<decltype(U{1, 2})> x", 1, "decltype ( U { 1 , 2 } ) >", ">"},
    {"<f(x)[2]> y", 1, "f ( x ) [ 2 ] >", ">"},
    {"<T; int y", 2, "T", ";"},
    {"<T { int y", 2, "T", "{"},
    {"<T } int y", 2, "T", "}"},
    {"<A<B> x) y", 2, "A < B > x", ")"},
    {"<a >= b> c", 1, "a >= b >", ">"},
};

// Trailing return types: the "->" is current when the reader starts.
inline const CxxFormCase kTrailingForms[] = {
    {"-> int;", 1, "int", ";"},
    {"-> const std::map<K, V> & { }", 1, "const std :: map < K , V > &", "{"},
    {"-> int, g();", 1, "int", ","},
    {"-> int = 0;", 1, "int", "="},
    {"-> int override;", 1, "int", "override"},
    {"-> int final {", 1, "int", "final"},
    {"-> T requires C;", 1, "T", "requires"},
    {"-> int } x", 1, "int", "}"},
    {"-> decltype(a, b) x;", 1, "decltype ( a , b ) x", ";"},
    {"-> int (*)[N, M];", 1, "int ( * ) [ N , M ]", ";"},
    {"-> decltype([] { x; }()) f;", 1, "decltype ( [ ] { ~x ~; } ( ) ) f", ";"},
    {"-> decltype(g({a, {b}})) ;", 1, "decltype ( g ( { ~a ~, ~{ ~b ~} } ) ) ", ";"},
    {"-> A<B>> = x;", 1, "A < B >>", "="},
    {"-> A<(x > y), z> = x;", 1, "A < ( x > y ) , z >", "="},
    {"-> A<B; x", 1, "A < B", ";"},
    {"-> A<B { x", 1, "A < B", "{"},
    {"-> f(a; b", 1, "f ( a", ";"},
    {"-> f(a } b", 1, "f ( a", "}"},
    {"-> a ) b;", 1, "a ) b", ";"},
};

// Reads TEXT through the stream NEXT (whose current file the caller's CTX becomes) with the
// reader READ, and compares with the case.
template <class Read>
void check_cxx_form(FileContext& ctx, int (*next)(), const CxxFormCase& c, Read read)
{
    SCOPED_TRACE(c.text);
    ctx_init(&ctx);
    const std::string text = std::string(c.text) + "\n";
    ctx.in_memory = 1;
    ctx.mem_buffer.assign(text.begin(), text.end());
    ctx.mem_end = text.size();
    ctx.mem_pos = 0;
    ctx.brace_depth = 4;  // a '}' that ends a form closes a brace opened before it
    g_cur_file = &ctx;
    ASSERT_EQ(next(), 1);
    std::string handed;
    const int r = read(next, handed);
    EXPECT_EQ(r, c.result);
    if (!handed.empty()) handed.pop_back();
    std::string want = c.handed;
    while (!want.empty() && want.back() == ' ') want.pop_back();
    EXPECT_EQ(handed, want);
    EXPECT_EQ(g_token, c.current);
    g_cur_file = nullptr;
}

// Runs both tables through the stream NEXT.
inline void check_cxx_forms(FileContext& ctx, int (*next)())
{
    for (const CxxFormCase& c : kAngleForms)
        check_cxx_form(ctx, next, c, [](int (*n)(), std::string& out) {
            return cxx_read_angle_list(n, [&](const CxxAngleList&) { out += g_token + " "; });
        });
    for (const CxxFormCase& c : kTrailingForms)
        check_cxx_form(ctx, next, c, [](int (*n)(), std::string& out) {
            return cxx_read_trailing_type(n, [&](const CxxTypeToken& t) {
                out += (t.in_braces ? "~" : "") + g_token + " ";
            });
        });
}
