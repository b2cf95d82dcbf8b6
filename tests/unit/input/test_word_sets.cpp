// The shared word sets: which set each word belongs to.
#include "input/word_sets.h"

#include <gtest/gtest.h>

namespace {

// Checks the word predicates against tables of expected answers: a row holds one word and the
// verdict each predicate must give, and a loop asks all of them about it. A word is thus tested
// for the sets it must stay out of as well as the one it is in. The flags are filled by position,
// so their order here must match the columns of the rows; two swapped flags would still compile.
struct WordCase {
    const char* word;
    bool aggregate, asm_word, calling_convention, inline_word, extension, owns_group;
};

// Near misses sit beside the real words: "structs" is one letter too long, "__fastcal" one too
// short, and "e" is a bare first letter. They fail a predicate that matches only a prefix or
// accepts a partial word. The empty word must be in no set.
const WordCase kWords[] = {
    {"struct", true, false, false, false, false, false},
    {"union", true, false, false, false, false, false},
    {"enum", true, false, false, false, false, false},
    {"class", true, false, false, false, false, false},
    {"interface", true, false, false, false, false, false},
    {"structs", false, false, false, false, false, false},
    {"e", false, false, false, false, false, false},
    {"asm", false, true, false, false, false, false},
    {"__asm__", false, true, false, false, false, false},
    {"_asm_", false, false, false, false, false, false},
    {"cdecl", false, false, true, false, false, false},
    {"_stdcall", false, false, true, false, false, false},
    {"__fastcall", false, false, true, false, false, false},
    {"__fastcal", false, false, false, false, false, false},
    {"inline", false, false, false, true, false, false},
    {"__inline__", false, false, false, true, false, false},
    {"__inline_", false, false, false, false, false, false},
    {"__extension__", false, false, false, false, true, false},
    {"decltype", false, false, false, false, false, true},
    {"_Alignof", false, false, false, false, false, true},
    {"noexcept", false, false, false, false, false, true},
    {"alignas", false, false, false, false, false, false},
    {"", false, false, false, false, false, false},
};

TEST(WordSets, EachWordInItsSets)
{
    // EXPECT lets the loop go on after a mismatch, and the streamed word tells which row failed.
    for (const WordCase& c : kWords) {
        EXPECT_EQ(word_is_aggregate(c.word), c.aggregate) << c.word;
        EXPECT_EQ(word_is_asm(c.word), c.asm_word) << c.word;
        EXPECT_EQ(word_is_calling_convention(c.word), c.calling_convention) << c.word;
        EXPECT_EQ(word_is_inline(c.word), c.inline_word) << c.word;
        EXPECT_EQ(word_is_extension(c.word), c.extension) << c.word;
        EXPECT_EQ(word_owns_group(c.word), c.owns_group) << c.word;
    }
}

TEST(WordSets, BasicTypeWordsByLanguage)
{
    // The two flags are the answers for false and true as the second argument of
    // word_is_basic_type. "bool" is a basic type only with true, "__int64" with both, "char8_t"
    // with neither.
    const struct {
        const char* word;
        bool in_c, in_cpp;
    } cases[] = {
        {"int", true, true},       {"unsigned", true, true},  {"_Bool", true, true},
        {"__int64", true, true},   {"bool", false, true},     {"wchar_t", false, true},
        {"char16_t", false, true}, {"char32_t", false, true}, {"char8_t", false, false},
        {"__int32", false, false}, {"integer", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(word_is_basic_type(c.word, false), c.in_c) << c.word;
        EXPECT_EQ(word_is_basic_type(c.word, true), c.in_cpp) << c.word;
    }
}

TEST(WordSets, AggregateCandidateByFirstByte)
{
    // The lookup sees one byte, so this holds only while the five words start with different
    // bytes: two sharing one would get the same index, and one k would fail. A hit is just a
    // candidate, since "structs" begins like "struct".
    for (int k = 0; k < 5; ++k) EXPECT_EQ(aggregate_word_for(AGGREGATE_WORDS[k][0]), k);
    EXPECT_EQ(aggregate_word_for('x'), -1);
}

TEST(WordSets, StatementAndAsmWords)
{
    struct Case {
        const char* word;
        bool empty_marker, coroutine, asm_qualifier;
    };
    // "inline" counts as an asm qualifier here and as an inline word in kWords, so the sets may
    // overlap. "co_" alone must not pass as a coroutine word.
    const Case cases[] = {
        {"emit", true, false, false},        {"Q_EMIT", true, false, false},
        {"emits", false, false, false},      {"Q_EMIT_", false, false, false},
        {"co_return", false, true, false},   {"co_await", false, true, false},
        {"co_yield", false, true, false},    {"co_returns", false, false, false},
        {"co_", false, false, false},        {"volatile", false, false, true},
        {"__volatile__", false, false, true}, {"goto", false, false, true},
        {"inline", false, false, true},      {"const", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(word_is_empty_marker(c.word), c.empty_marker) << c.word;
        EXPECT_EQ(word_is_coroutine(c.word), c.coroutine) << c.word;
        EXPECT_EQ(word_is_asm_qualifier(c.word), c.asm_qualifier) << c.word;
    }
}

}  // namespace
