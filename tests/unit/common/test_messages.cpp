// Message texts: format() writes what the C library's snprintf writes, also for the conversions
// it puts together itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/messages.h"

namespace {

template <class... Args>
std::string libc(const char* fmt, Args... args)
{
    char buf[256];
    int n = std::snprintf(buf, sizeof buf, fmt, args...);
    return std::string(buf, static_cast<std::size_t>(n));
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-overflow"
TEST(Format, MatchesTheLibraryForEachConversion)
{
    EXPECT_EQ(format("plain text"), libc("plain text"));
    EXPECT_EQ(format("function '%s' redefinition, first definition in <%s, %u>", "f", "/a/b.c", 12u),
              libc("function '%s' redefinition, first definition in <%s, %u>", "f", "/a/b.c", 12u));
    EXPECT_EQ(format("%d %d %d", 0, -7, -2147483647 - 1), libc("%d %d %d", 0, -7, -2147483647 - 1));
    EXPECT_EQ(format("%u|%u", 0u, 4294967295u), libc("%u|%u", 0u, 4294967295u));
    EXPECT_EQ(format("%c%c-%%-100%%", 'a', '\''), libc("%c%c-%%-100%%", 'a', '\''));
    const char* volatile unknown = nullptr;  // not known to the compiler as null
    const char* none = unknown;
    EXPECT_EQ(format("<%s>", none), libc("<%s>", none));
    // Widths, flags and other conversions take the library's way.
    EXPECT_EQ(format("%5u|%-4s|%02x|%.2f|%lu", 42u, "ab", 10u, 1.5, 123456789012ul),
              libc("%5u|%-4s|%02x|%.2f|%lu", 42u, "ab", 10u, 1.5, 123456789012ul));
    EXPECT_EQ(format("%s then %5d", "simple", 3), libc("%s then %5d", "simple", 3));
    // A long result is whole.
    std::string long_name(2000, 'n');
    EXPECT_EQ(format("'%s' (%u)", long_name.c_str(), 1u), "'" + long_name + "' (1)");
}
#pragma GCC diagnostic pop

}  // namespace
