// The current token's buffer: what the parsers do with it (compare, copy, wrap), its zero end
// after every change, and a text too long for it refused with the scanner's overflow error.
#include <gtest/gtest.h>

#include <string>

#include "common/messages.h"
#include "input/token_text.h"

namespace {

TEST(TokenText, ReadAndChangedAsTheParsersDo)
{
    static TokenText t;  // large: not on the stack
    t.assign(std::string_view("abc"));
    EXPECT_EQ(t, "abc");
    EXPECT_NE(t, "ab");
    EXPECT_EQ(std::string(t) + "!", "abc!");
    EXPECT_STREQ(t.c_str(), "abc");
    t.push_back('d');
    t += "ef";
    t += std::string("g");
    EXPECT_EQ(t.view(), "abcdefg");
    EXPECT_EQ(t.c_str()[t.size()], '\0');
    t.pop_back();
    EXPECT_STREQ(t.c_str(), "abcdef");
    EXPECT_TRUE(t.starts_with("abc"));
    t.assign(3, '*');
    EXPECT_EQ(t.find_first_not_of('*'), std::string_view::npos);
    t.clear();
    EXPECT_TRUE(t.empty());
    EXPECT_STREQ(t.c_str(), "");

    // The fixed-size fill: a short text and one of 32 bytes, each with its zero end.
    const std::string src = std::string("0123456789abcdefghijklmnopqrstuvwxyz");
    t.set_short(src.data(), 5);
    EXPECT_STREQ(t.c_str(), "01234");
    t.set_short(src.data(), 32);
    EXPECT_EQ(t.view(), src.substr(0, 32));
    EXPECT_EQ(t.c_str()[32], '\0');
    t.set2(':', ':');
    EXPECT_EQ(t, "::");
}

TEST(TokenText, ATokenOfTheLimitCanBeWrappedButNothingIsCut)
{
    static TokenText t;
    // A literal of the scanner's limit wrapped in its quotes, as VEK's token stream does.
    const std::string body(3999, 's');
    t.clear();
    t += '"';
    t += body;
    t += '"';
    EXPECT_EQ(t.size(), 4001u);
    EXPECT_EQ(t.view(), "\"" + body + "\"");

    // Past the buffer the text is refused with the overflow error, never cut.
    t.assign(std::string(TokenText::kCapacity - 2, 'x'));
    testing::internal::CaptureStdout();
    EXPECT_THROW(t.append("yz", 2), FileStop);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("internal buffer overflow"), std::string::npos) << out;
    EXPECT_EQ(t.size(), TokenText::kCapacity - 2);
}

}  // namespace
