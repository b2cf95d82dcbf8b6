// The keyword table, its hashed look-up, and the C++ alternative operator words.
#include <cstring>

#include "common/optbits.h"
#include "input/scan.h"
#include "input/scan_internal.h"
#include "input/scan_keyword_index.h"

// Rows beginning with the same letter stand together, a to z, then every other row.
const KeywordEntry g_keyword_table[145] = {
    {"asm", 0x03}, {"auto", 0x0b}, {"and", 0x24}, {"and_eq", 0x24}, {"break", 0x02},
    {"bool", 0x05}, {"bitand", 0x24}, {"bitor", 0x24}, {"case", 0x02}, {"continue", 0x02},
    {"char", 0x03}, {"catch", 0x04}, {"const_cast", 0x04}, {"class", 0x05}, {"cdecl", 0x08},
    {"const", 0x0b}, {"compl", 0x24}, {"default", 0x02}, {"do", 0x02}, {"double", 0x03},
    {"delete", 0x04}, {"dynamic_cast", 0x04}, {"else", 0x02}, {"extern", 0x02}, {"enum", 0x03},
    {"explicit", 0x05}, {"export", 0x05}, {"for", 0x02}, {"float", 0x03}, {"false", 0x04},
    {"friend", 0x05}, {"far", 0x09}, {"fortran", 0x09}, {"goto", 0x02}, {"huge", 0x09},
    {"int", 0x01}, {"if", 0x02}, {"inline", 0x05}, {"interrupt", 0x09}, {"long", 0x01},
    {"mutable", 0x0d}, {"namespace", 0x04}, {"new", 0x04}, {"near", 0x09}, {"not", 0x24},
    {"not_eq", 0x24}, {"operator", 0x04}, {"or", 0x24}, {"or_eq", 0x24}, {"private", 0x04},
    {"protected", 0x04}, {"public", 0x04}, {"pascal", 0x09}, {"return", 0x02},
    {"reinterpret_cast", 0x04}, {"register", 0x0a}, {"sizeof", 0x02}, {"switch", 0x02},
    {"short", 0x03}, {"signed", 0x03}, {"struct", 0x03}, {"static_cast", 0x04}, {"static", 0x0b},
    {"typedef", 0x03}, {"template", 0x04}, {"this", 0x04}, {"throw", 0x04}, {"true", 0x04},
    {"try", 0x04}, {"typeid", 0x04}, {"typename", 0x04}, {"typeof", 0x10}, {"union", 0x03},
    {"unsigned", 0x03}, {"using", 0x04}, {"void", 0x03}, {"virtual", 0x05}, {"volatile", 0x0b},
    {"while", 0x02}, {"wchar_t", 0x05}, {"xor", 0x24}, {"xor_eq", 0x24}, {"__cdecl", 0x08},
    {"__emit", 0x08}, {"__except", 0x08}, {"__export", 0x08}, {"__finally", 0x08},
    {"__saveregs", 0x08}, {"__segname", 0x08}, {"__self", 0x08}, {"__stdcall", 0x08},
    {"__syscall", 0x08}, {"__try", 0x08}, {"_cdecl", 0x08}, {"_emit", 0x08}, {"_export", 0x08},
    {"_saveregs", 0x08}, {"_seg", 0x08}, {"_segname", 0x08}, {"_self", 0x08}, {"__asm", 0x09},
    {"__based", 0x09}, {"__declspec", 0x09}, {"__far", 0x09}, {"__fastcall", 0x09},
    {"__fortran", 0x09}, {"__huge", 0x09}, {"__inline", 0x09}, {"__interrupt", 0x09},
    {"__loadds", 0x09}, {"__near", 0x09}, {"__pascal", 0x09}, {"__segment", 0x09}, {"_asm", 0x09},
    {"_based", 0x09}, {"_far", 0x09}, {"_fastcall", 0x09}, {"_fortran", 0x09}, {"_huge", 0x09},
    {"_inline", 0x09}, {"_interrupt", 0x09}, {"_loadds", 0x09}, {"_near", 0x09},
    {"_pascal", 0x09}, {"_segment", 0x09}, {"__int8", 0x0b}, {"__int16", 0x0b}, {"__int32", 0x0b},
    {"__int64", 0x0b}, {"__alignof", 0x10}, {"__alignof__", 0x10}, {"__attribute", 0x10},
    {"__attribute__", 0x10}, {"__extension__", 0x10}, {"__typeof", 0x10}, {"__typeof__", 0x10},
    {"__asm__", 0x11}, {"__const", 0x11}, {"__const__", 0x11}, {"__inline__", 0x11},
    {"__signed", 0x11}, {"__signed__", 0x11}, {"__volatile", 0x11}, {"__volatile__", 0x11}, {nullptr, 0},
};

// The words here are the same eleven that carry KW_ALT_OP in g_keyword_table, so a word added to
// one table belongs in the other too. The order of the rows is free, since scan_replace_alt_token
// compares whole tokens: "and" cannot match the front of "and_eq". The null name is what ends that
// loop.
const AltToken g_alt_tokens[12] = {
    {"and_eq", "&="}, {"and", "&&"},  {"bitand", "&"}, {"bitor", "|"},  {"compl", "~"},
    {"not_eq", "!="}, {"not", "!"},   {"or_eq", "|="}, {"or", "||"},    {"xor_eq", "^="},
    {"xor", "^"},     {nullptr, nullptr},
};


// The result can be tested as a truth value because no row of the table has flags of 0. In C mode
// "class" (0x05) gives 0 and is left an identifier; in C++ mode it gives 0x05.
std::uint32_t scan_keyword_lookup(std::string_view word, bool decl_only)
{
    // An empty word or one over 16 bytes gives null here, by the length test in probe. So does
    // STDCALL_WORD, which is in the index but has no row.
    const KeywordEntry* e = scan_kw::find(word.data(), word.size());
    if (!e) return 0;
    // With decl_only, "return" (0x02) gives 0 while "int" (0x01) passes.
    if (decl_only && !(e->flags & KW_DECL)) return 0;
    // This covers the alternative operators as well: "not" is 0x24, which includes KW_CPP, so in C
    // it is an ordinary name.
    if ((e->flags & KW_CPP) && !opt_on(opt_cplusplus)) return 0;
    return e->flags;
}

// Unlike scan_keyword_lookup, this does not ask which language is being read, so the answer for a
// word is the same in C and C++ mode.
int scan_is_cpp_keyword(std::string_view word)
{
    const KeywordEntry* e = scan_kw::find(word.data(), word.size());
    return e && (e->flags & KW_CPP) ? 1 : 0;
}

// Only the text of the token is compared, not its class. "xor_eq" becomes "^=" with class
// TC_OPERATOR; without a match both the token and its class stay as they were.
int scan_replace_alt_token()
{
    for (const AltToken* t = g_alt_tokens; t->name; ++t) {
        if (g_token == t->name) {
            g_token = t->op;
            g_token_class = TC_OPERATOR;
            return 1;
        }
    }
    return 0;
}
