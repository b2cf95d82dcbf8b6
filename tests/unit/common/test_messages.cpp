// Message texts: format() writes what the C library's snprintf writes, also for the conversions
// it puts together itself; the log of -L held until the outputs are compared.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "common/messages.h"
#include "common/messages_internal.h"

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

// The log of -L waits in memory until the outputs are compared: dropped, it writes no file and
// its log-only results reach the screen; released, it writes (or adds to) the file what it held.
TEST(HeldLog, DropWritesNothingAndReleaseWritesWhatWasHeld)
{
    char tmpl[] = "/tmp/held_log_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string path = dir + "/X.LOG";
    msg_reset();
    ASSERT_TRUE(log_hold(path, false));
    EXPECT_FALSE(log_hold(path, false));
    testing::internal::CaptureStdout();
    log_print("banner\n");
    msg_print("result %u\n", 1u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(std::ifstream(path).good());
    testing::internal::CaptureStdout();
    log_drop();
    msg_print("after\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "result 1\nafter\n");
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(g_log_fp, nullptr);
    EXPECT_TRUE(g_log_path.empty());

    std::ofstream(path) << "old\n";
    ASSERT_TRUE(log_hold(path, true));
    testing::internal::CaptureStdout();
    msg_print("held\n");
    log_release();
    msg_print("direct\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(log_is_held());
    std::fclose(g_log_fp);
    g_log_fp = nullptr;
    msg_reset();
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old\nheld\ndirect\n");
    std::remove(path.c_str());
    ::rmdir(dir.c_str());
}

}  // namespace
