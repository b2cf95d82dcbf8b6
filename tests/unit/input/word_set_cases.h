// The words that neither token stream hands to its parser (calling conventions, __extension__),
// so both programs' tests check one table.
#pragma once
#include "input/attribute_cases.h"

inline const AttributeCase kDroppedWordForms[] = {
    {"int __cdecl f(void);", "int f ( void ) ;"},
    {"int _stdcall g(int a);", "int g ( int a ) ;"},
    {"char __fastcall *h(void);", "char * h ( void ) ;"},
    {"long cdecl _cdecl __stdcall _fastcall k;", "long k ;"},
    {"__extension__ long long n;", "long long n ;"},
    {"int m = __extension__ 3;", "int m = 3 ;"},
    // Only the whole word is dropped.
    {"int __cdecl_x, __extension__y;", "int __cdecl_x , __extension__y ;"},
};

inline void check_dropped_words(FileContext& ctx, int (*next)())
{
    for (const AttributeCase& c : kDroppedWordForms)
        EXPECT_EQ(stream_tokens(ctx, next, c.text), c.tokens) << c.text;
}
