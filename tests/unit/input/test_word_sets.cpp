// The shared word sets: which set each word belongs to.
#include "input/word_sets.h"

#include <gtest/gtest.h>

namespace {

struct WordCase {
    const char* word;
    bool aggregate, asm_word, calling_convention, inline_word, extension, owns_group;
    std::uint8_t storage;
};

constexpr std::uint8_t ALL_HEAD = SW_MEMBER_HEAD | SW_TYPE_FRONT | SW_QUALIFIER;

const WordCase kWords[] = {
    {"struct", true, false, false, false, false, false, 0},
    {"union", true, false, false, false, false, false, 0},
    {"enum", true, false, false, false, false, false, 0},
    {"class", true, false, false, false, false, false, 0},
    {"interface", true, false, false, false, false, false, 0},
    {"structs", false, false, false, false, false, false, 0},
    {"e", false, false, false, false, false, false, 0},
    {"asm", false, true, false, false, false, false, 0},
    {"__asm__", false, true, false, false, false, false, 0},
    {"_asm_", false, false, false, false, false, false, 0},
    {"cdecl", false, false, true, false, false, false, 0},
    {"_stdcall", false, false, true, false, false, false, 0},
    {"__fastcall", false, false, true, false, false, false, 0},
    {"__fastcal", false, false, false, false, false, false, 0},
    {"inline", false, false, false, true, false, false, ALL_HEAD},
    {"__inline__", false, false, false, true, false, false, 0},
    {"__inline_", false, false, false, false, false, false, 0},
    {"__extension__", false, false, false, false, true, false, 0},
    {"decltype", false, false, false, false, false, true, 0},
    {"_Alignof", false, false, false, false, false, true, 0},
    {"noexcept", false, false, false, false, false, true, 0},
    {"alignas", false, false, false, false, false, false, 0},
    {"static", false, false, false, false, false, false, ALL_HEAD},
    {"volatile", false, false, false, false, false, false, SW_MEMBER_HEAD | SW_TYPE_FRONT},
    {"constexpr", false, false, false, false, false, false, SW_TYPE_FRONT | SW_QUALIFIER},
    {"friend", false, false, false, false, false, false, SW_TYPE_FRONT | SW_CPP_QUALIFIER},
    {"register", false, false, false, false, false, false, SW_TYPE_FRONT},
    {"", false, false, false, false, false, false, 0},
};

TEST(WordSets, EachWordInItsSets)
{
    for (const WordCase& c : kWords) {
        EXPECT_EQ(word_is_aggregate(c.word), c.aggregate) << c.word;
        EXPECT_EQ(word_is_asm(c.word), c.asm_word) << c.word;
        EXPECT_EQ(word_is_calling_convention(c.word), c.calling_convention) << c.word;
        EXPECT_EQ(word_is_inline(c.word), c.inline_word) << c.word;
        EXPECT_EQ(word_is_extension(c.word), c.extension) << c.word;
        EXPECT_EQ(word_owns_group(c.word), c.owns_group) << c.word;
        for (std::uint8_t set : {SW_MEMBER_HEAD, SW_TYPE_FRONT, SW_QUALIFIER, SW_CPP_QUALIFIER})
            EXPECT_EQ(word_in_storage_set(c.word, set), (c.storage & set) != 0) << c.word << " set " << int(set);
    }
}

TEST(WordSets, BasicTypeWordsByLanguage)
{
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
    for (int k = 0; k < 5; ++k) EXPECT_EQ(aggregate_word_for(AGGREGATE_WORDS[k][0]), k);
    EXPECT_EQ(aggregate_word_for('x'), -1);
}

TEST(WordSets, StatementAndAsmWords)
{
    struct Case {
        const char* word;
        bool empty_marker, coroutine, asm_qualifier;
    };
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
