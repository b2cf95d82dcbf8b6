// The word sets that both programs read by: aggregate words, basic type words, asm words, calling
// conventions, the inline words and __extension__, storage words, and the keywords that own the
// group after them.
// The scanner drops the calling conventions; the token streams drop __extension__ (VEK's by
// word_is_extension, WUF's with every keyword that is no declaration word) and WUF's the inline
// words; the parsers and VEK's type texts ask the other sets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

// ---- aggregate words: struct, union, enum, class, interface ----

inline constexpr std::string_view AGGREGATE_WORDS[5] = {"struct", "union", "enum", "class", "interface"};

// The aggregate word that may begin with C (the five begin with five different letters): its
// index in AGGREGATE_WORDS, or -1.
inline int aggregate_word_for(char c)
{
    switch (c) {
    case 's': return 0;
    case 'u': return 1;
    case 'e': return 2;
    case 'c': return 3;
    case 'i': return 4;
    default: return -1;
    }
}

inline bool word_is_aggregate(std::string_view w)
{
    const int k = w.empty() ? -1 : aggregate_word_for(w[0]);
    return k >= 0 && w == AGGREGATE_WORDS[k];
}

// ---- basic type words ----

// The words of a basic type, in the order a type text is searched for them: those of C and C++
// first, then those that are basic types in C++ only (in C a header makes them typedef names).
inline constexpr std::string_view BASIC_TYPE_WORDS[15] = {
    "void",     "char",  "short",   "int",  "long",    "float",    "double",  "signed",
    "unsigned", "_Bool", "__int64", "bool", "wchar_t", "char16_t", "char32_t"};
inline constexpr std::size_t BASIC_TYPE_WORDS_C = 11;  // the words of C and C++

// 0: W is no basic type word; 1: one of C and C++; 2: one of C++ only.
inline int basic_type_word_class(std::string_view w)
{
    for (std::size_t i = 0; i < std::size(BASIC_TYPE_WORDS); ++i)
        if (w == BASIC_TYPE_WORDS[i]) return i < BASIC_TYPE_WORDS_C ? 1 : 2;
    return 0;
}

// Whether W is a basic type word in the language read (CPLUSPLUS: C++).
inline bool word_is_basic_type(std::string_view w, bool cplusplus)
{
    const int c = basic_type_word_class(w);
    return c == 1 || (c == 2 && cplusplus);
}

// ---- inline assembler: asm, _asm, __asm, __asm__ ----

inline bool word_is_asm(std::string_view w)
{
    return w == "asm" || w == "_asm" || w == "__asm" || w == "__asm__";
}

// The qualifiers between an asm word and its operand: asm volatile goto ("..." : : : : l).
inline bool word_is_asm_qualifier(std::string_view w)
{
    return w == "volatile" || w == "__volatile__" || w == "__volatile" || w == "goto" ||
           w == "inline";
}

// ---- calling conventions: never reach a parser ----

// The one calling-convention word that is no keyword of the table (the others are vendor words).
inline constexpr const char* STDCALL_WORD = "_stdcall";

inline bool word_is_calling_convention(std::string_view w)
{
    if (w.empty() || (w[0] != '_' && w[0] != 'c')) return false;
    switch (w.size()) {
    case 5: return w == "cdecl";
    case 6: return w == "_cdecl";
    case 7: return w == "__cdecl";
    case 8: return w == STDCALL_WORD;
    case 9: return w == "__stdcall" || w == "_fastcall";
    case 10: return w == "__fastcall";
    default: return false;
    }
}

// ---- words a token stream drops ----

// inline, _inline, __inline, __inline__: they begin with 'i' or '_' and are 6, 7, 8 or 10 bytes
// long, so most words are told apart by their first byte and length.
inline bool word_is_inline(std::string_view w)
{
    const std::size_t n = w.size();
    if (n < 6 || n > 10 || (w[0] != 'i' && w[0] != '_')) return false;
    switch (n) {
    case 6: return w == "inline";
    case 7: return w == "_inline";
    case 8: return w == "__inline";
    case 10: return w == "__inline__";
    default: return false;
    }
}

// __extension__ marks the GNU forms after it; it is no word of a declaration.
inline bool word_is_extension(std::string_view w) { return w == "__extension__"; }

// ---- words that begin a statement and are no type ----

// emit and Q_EMIT: Qt's signal words, macros that expand to nothing. A reader without the
// framework's headers takes them as they are: the name after them is no declared name.
inline bool word_is_empty_marker(std::string_view w) { return w == "emit" || w == "Q_EMIT"; }

// co_await, co_yield, co_return: C++20 keywords that begin an expression, as return does.
inline bool word_is_coroutine(std::string_view w)
{
    return w.size() >= 8 && w[0] == 'c' && w[1] == 'o' &&
           (w == "co_await" || w == "co_yield" || w == "co_return");
}

// ---- words of C++ that are no names where they stand ----

// override, final after a method's parameters (identifiers, no keywords of the table).
inline bool word_is_virt_specifier(std::string_view w) { return w == "override" || w == "final"; }
// class, struct after enum: the enumeration is scoped.
inline bool word_scopes_enum(std::string_view w) { return w == "class" || w == "struct"; }
// const, volatile: the qualifiers that may stand on either side of a type's words.
inline bool word_is_cv_qualifier(std::string_view w) { return w == "const" || w == "volatile"; }

// ---- storage and qualifier words of VEK's type texts ----

// The sets a storage word belongs to: the words a member's head may begin with before its type
// (T name {...} is read as a member), the words moved to the front of a type text, the
// qualifiers that make a type name a qualifier text, and those that do so in C++ only; the
// specifiers that may stand before a constructor's name, the function specifiers a member's
// type may consist of alone, and the specifiers of C++11 and later that the keyword table does
// not hold (never a name).
constexpr std::uint8_t SW_MEMBER_HEAD = 1, SW_TYPE_FRONT = 2, SW_QUALIFIER = 4, SW_CPP_QUALIFIER = 8;
constexpr std::uint8_t SW_CTOR_LEAD = 16, SW_FUNCTION_SPECIFIER = 32, SW_LATER_SPECIFIER = 64;

struct StorageWord {
    std::string_view word;
    std::uint8_t sets;
};
inline constexpr StorageWord STORAGE_WORDS[] = {
    {"static", SW_MEMBER_HEAD | SW_TYPE_FRONT | SW_QUALIFIER},
    {"const", SW_MEMBER_HEAD | SW_TYPE_FRONT | SW_QUALIFIER},
    {"mutable", SW_MEMBER_HEAD | SW_TYPE_FRONT | SW_QUALIFIER},
    {"inline", SW_MEMBER_HEAD | SW_TYPE_FRONT | SW_QUALIFIER | SW_CTOR_LEAD | SW_FUNCTION_SPECIFIER},
    {"volatile", SW_MEMBER_HEAD | SW_TYPE_FRONT},
    {"constexpr", SW_TYPE_FRONT | SW_QUALIFIER | SW_CTOR_LEAD | SW_FUNCTION_SPECIFIER | SW_LATER_SPECIFIER},
    {"constinit", SW_TYPE_FRONT | SW_QUALIFIER | SW_LATER_SPECIFIER},
    {"consteval", SW_TYPE_FRONT | SW_QUALIFIER | SW_CTOR_LEAD | SW_FUNCTION_SPECIFIER | SW_LATER_SPECIFIER},
    {"virtual", SW_TYPE_FRONT | SW_CPP_QUALIFIER | SW_FUNCTION_SPECIFIER},
    {"friend", SW_TYPE_FRONT | SW_CPP_QUALIFIER},
    {"extern", SW_TYPE_FRONT},
    {"register", SW_TYPE_FRONT},
    {"thread_local", SW_TYPE_FRONT | SW_LATER_SPECIFIER},
    {"explicit", SW_CTOR_LEAD | SW_FUNCTION_SPECIFIER},
};

// Whether W is a storage word of one of SETS.
inline bool word_in_storage_set(std::string_view w, std::uint8_t sets)
{
    for (const StorageWord& s : STORAGE_WORDS)
        if (s.word == w) return (s.sets & sets) != 0;
    return false;
}

// ---- keywords that own the parenthesised group after them ----

// typeof, decltype, sizeof, alignof, _Atomic, throw, noexcept in their spellings: the group is
// the word's operand, alignment or exception list, no declarator and no parameter list.
inline bool word_owns_group(std::string_view w)
{
    static constexpr std::string_view words[] = {
        "typeof",  "__typeof",    "__typeof__", "decltype", "sizeof", "alignof", "_Alignof",
        "__alignof", "__alignof__", "_Atomic",  "throw",    "noexcept"};
    for (std::string_view k : words)
        if (k == w) return true;
    return false;
}
