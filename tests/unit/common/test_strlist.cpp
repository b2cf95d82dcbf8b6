// String lists, the name hash and the trimming helpers.
#include <gtest/gtest.h>

#include "common/messages.h"
#include "common/strlist.h"

TEST(StrList, AppendKeepsOneCopyAndIsCaseSensitive)
{
    StrList l;
    // The result does not tell whether an entry was added: the repeated "abc" also gives true,
    // though the list ends with two entries after three calls. Only the null list gives false
    // here.
    EXPECT_TRUE(strlist_append("abc", &l));
    EXPECT_TRUE(strlist_append("abc", &l));
    EXPECT_TRUE(strlist_append("ABC", &l));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l.items[0], "abc");
    EXPECT_EQ(l.items[1], "ABC");
    EXPECT_FALSE(strlist_append("x", nullptr));
}

TEST(StrList, PrependInsertsAtFrontOnce)
{
    StrList l;
    strlist_append("b", &l);
    strlist_prepend("a", &l);
    // "b" is already in the list, so it is neither added again nor moved: the order stays a, b.
    strlist_prepend("b", &l);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l.items[0], "a");
    EXPECT_TRUE(strlist_contains("b", l));
    EXPECT_FALSE(strlist_contains("c", l));
    strlist_free(&l);
    // Freeing a list twice must be harmless, and a freed list can still be searched.
    strlist_free(&l);
    EXPECT_TRUE(l.empty());
    EXPECT_FALSE(strlist_contains("a", l));
}

TEST(NameHash, PjwModulo1021)
{
    EXPECT_EQ(name_hash(""), 0u);
    // A null name hashes to 0, just like the empty one.
    EXPECT_EQ(name_hash(static_cast<const char*>(nullptr)), 0u);
    // "a" = 97; "ab" = 97*16 + 98 = 1650 -> 1650 % 1021 = 629.
    EXPECT_EQ(name_hash("a"), 97u);
    EXPECT_EQ(name_hash("ab"), 629u);
    // Long names fold the high nibble back in; the result stays below 1021.
    for (const char* n : {"a_very_long_identifier_name_that_overflows", "\xff\xff\xff\xff\xff\xff\xff\xff\xff"})
        EXPECT_LT(name_hash(n), 1021u);
}

// A tab is kept as text, so "a\t b" passes through all three helpers unchanged. Collapsing also
// trims both ends, as "ab cd  ef " shows.
TEST(Trim, OnlyBlanksCount)
{
    struct Case { const char* in; const char* left; const char* right; const char* collapse; };
    const Case cases[] = {
        {"  ab   cd  ", "ab   cd  ", "  ab   cd", "ab cd"},
        {"a\t b", "a\t b", "a\t b", "a\t b"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"x  y  z", "x  y  z", "x  y  z", "x y z"},
        {"abc", "abc", "abc", "abc"},
        {"abc  ", "abc  ", "abc", "abc"},
        {" a", "a", " a", "a"},
        {"ab cd  ef ", "ab cd  ef ", "ab cd  ef", "ab cd ef"},
    };
    for (const Case& c : cases) {
        // Each helper gets its own copy, so no call can see another's edits.
        std::string a = c.in, b = c.in, d = c.in;
        EXPECT_EQ(str_trim_left(a), c.left) << c.in;
        EXPECT_EQ(str_trim_right(b), c.right) << c.in;
        EXPECT_EQ(str_trim_collapse(d), c.collapse) << c.in;
    }
}

TEST(Format, LongTextsAreNotCut)
{
    std::string token(3999, 'x');
    std::string s = format("token '%s' too long", token.c_str());
    // The fixed text adds 7 characters before the token and 10 after it, 4016 in all.
    EXPECT_EQ(s.size(), token.size() + 17);
    // A percent sign inside an argument is plain text and is not expanded again.
    EXPECT_EQ(format("%s", "100%d"), "100%d");
}
