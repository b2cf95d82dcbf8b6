// The attribute forms that both token streams pass over, and a driver that reads a text through
// a stream, so both programs' tests check one table.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/filereg.h"
#include "input/scan.h"

struct AttributeCase {
    const char* text;
    const char* tokens;  // what the stream gives, blank-separated
};

inline const AttributeCase kAttributeForms[] = {
    {"__attribute__((aligned(8))) int x;", "int x ;"},
    {"int __attribute((packed, unused)) y;", "int y ;"},
    {"__declspec(dllexport) int f(void);", "int f ( void ) ;"},
    {"alignas(16) char b[4];", "char b [ 4 ] ;"},
    {"_Alignas(long) char c;", "char c ;"},
    {"[[nodiscard]] int g();", "int g ( ) ;"},
    {"[[gnu::aligned(8), deprecated(\"old\")]] int h;", "int h ;"},
    {"[ [maybe_unused]] int k;", "int k ;"},
    {"int a[b[1]];", "int a [ b [ 1 ] ] ;"},
    {"__attribute__((section(\"a\nb\"))) int q;", "int q ;"},
    {"__attribute__\n((cold)) int r;", "int r ;"},
    {"__attribute__ int s;", "int s ;"},
    {"__attribute__((a; int z;", "; int z ;"},
    {"__attribute__((a } int w;", "} int w ;"},
    {"[[a { int v;", "{ int v ;"},
    {"__attribute__((x)) __attribute__((y)) [[z]] alignas(2) int m;", "int m ;"},
    {"alignment_of(x) attribute(y);", "alignment_of ( x ) attribute ( y ) ;"},
    // A literal is one token: the bracket inside it closes nothing.
    {"__attribute__((deprecated(\")\"))) int h(void);", "int h ( void ) ;"},
    {"__attribute__((deprecated(\"use f() instead\"), cold)) int h2;", "int h2 ;"},
    {"[[deprecated(\"]\")]] int h3();", "int h3 ( ) ;"},
    {"[[deprecated(\"]]\"), nodiscard]] int h4();", "int h4 ( ) ;"},
    {"__attribute__((section(')'))) int h5;", "int h5 ;"},
    {"__declspec(deprecated(\"(\")) int h6;", "int h6 ;"},
    {"alignas(sizeof(\")\")) char h7;", "char h7 ;"},
    {"__attribute__ \"(\" int h8;", "int h8 ;"},
    // A directive line inside a group is the stream's: the group reads on after it.
    {"int __attribute__((\n#ifdef X\n  cold,\n#endif\n  noinline)) h9(void);", "int h9 ( void ) ;"},
    {"[[deprecated,\n#if 1\n nodiscard\n#else\n maybe_unused\n#endif\n]] int h10();", "int h10 ( ) ;"},
    {"alignas(\n#define N 8\nN) char h11;", "char h11 ;"},
    {"int __attribute__((\n\n#line 6\nnoinline)) h12(void);", "int h12 ( void ) ;"},
    {"int __attribute__((\n# 6 \"a.c\"\nnoinline)) h13(void);", "int h13 ( void ) ;"},
};

// Every token that the stream NEXT gives for TEXT, read through the caller's CTX.
inline std::string stream_tokens(FileContext& ctx, int (*next)(), const std::string& text)
{
    ctx_init(&ctx);
    const std::string all = text + "\n";
    ctx.in_memory = 1;
    ctx.mem_buffer.assign(all.begin(), all.end());
    ctx.mem_end = all.size();
    ctx.mem_pos = 0;
    ctx.brace_depth = 4;  // a '}' in a case closes a brace opened before it
    g_cur_file = &ctx;
    std::string out;
    for (int guard = 0; guard < 100 && next() > 0; ++guard) out += g_token + " ";
    g_cur_file = nullptr;
    if (!out.empty()) out.pop_back();
    return out;
}

inline void check_attribute_forms(FileContext& ctx, int (*next)())
{
    for (const AttributeCase& c : kAttributeForms)
        EXPECT_EQ(stream_tokens(ctx, next, c.text), c.tokens) << c.text;
}
