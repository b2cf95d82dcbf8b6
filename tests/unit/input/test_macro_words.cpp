// The words the plain reader takes for macros: names #defined in the files read, names in
// capitals only, names beginning with "__".
#include <gtest/gtest.h>

#include "input/macro_words.h"

namespace {

struct LikenessCase {
    const char* word;
    int likeness;
};

TEST(MacroWords, LooksLikeAMacro)
{
    macro_clear_defined();
    macro_note_defined("my_attr");
    macro_note_defined("FAR");
    const LikenessCase cases[] = {
        {"FAR", 2},          {"CPPUNIT_API", 2}, {"EXPORT2", 2},  {"X", 2},
        {"__rcu", 2},        {"____cacheline_aligned_in_smp", 2},
        {"__csd", 2},        {"my_attr", 1},     {"t_name", 0},   {"Foo", 0},
        {"_Private", 0},     {"_", 0},           {"42", 0},       {"", 0},
        {"uLong", 0},        {"ZPOS64_t", 0},    {"my_attr2", 0},
    };
    for (const LikenessCase& c : cases) {
        EXPECT_EQ(macro_likeness(c.word), c.likeness) << c.word;
        EXPECT_EQ(macro_looks_like(c.word), c.likeness > 0) << c.word;
    }
    EXPECT_TRUE(macro_is_defined("my_attr"));
    EXPECT_FALSE(macro_is_defined("FAR"));  // in capitals it looks like a macro anyway
    EXPECT_FALSE(macro_is_defined("t_name"));
    macro_clear_defined();
    EXPECT_FALSE(macro_is_defined("my_attr"));
    EXPECT_EQ(macro_likeness("my_attr"), 0);
}

TEST(MacroWords, NamesDefinedToNothing)
{
    macro_clear_defined();
    EXPECT_FALSE(macro_is_empty("EMPTY"));
    macro_note_defined("EMPTY");
    macro_note_empty("EMPTY");
    macro_note_defined("lower");
    macro_note_empty("lower");
    macro_note_defined("other");
    EXPECT_TRUE(macro_is_empty("EMPTY"));  // capitals are kept here, unlike the defined set
    EXPECT_TRUE(macro_is_empty("lower"));
    EXPECT_FALSE(macro_is_empty("other"));
    macro_note_defined("EMPTY");  // #define EMPTY text: no longer empty
    macro_note_undefined("lower");
    EXPECT_FALSE(macro_is_empty("EMPTY"));
    EXPECT_FALSE(macro_is_empty("lower"));
    macro_note_empty("again");
    macro_clear_defined();
    EXPECT_FALSE(macro_is_empty("again"));
}

}  // namespace
