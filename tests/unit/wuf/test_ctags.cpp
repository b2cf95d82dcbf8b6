// The search patterns of the tags file, cut from a source text: anchors, line ends, escapes and
// the 100-byte and 1000-byte bounds.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wuf/ctags_internal.h"

namespace {

// OFFSET is the zero-based byte where the function's name starts in TEXT, and WANT is the whole
// pattern with its enclosing slashes.
struct PatternCase {
    const char* what;
    std::string text;
    std::size_t offset;
    std::string want;
};

TEST(CtagsPattern, LinesCutAndEscaped)
{
    const std::string pad(150, 'x');
    const std::string long_line(1200, 'y');
    // A pattern gets '^' only if the start of its line was found and '$' only if its end was. With
    // the name 151 bytes into the line, just the 100 bytes before it are kept (99 x and a blank),
    // without '^'. The last case keeps 5 + 994 = 999 bytes and has no '$'.
    const std::vector<PatternCase> cases = {
        {"name at the start of the file", "f(void) {}\nint g;\n", 0, "/^f(void) {}$/"},
        {"name after a line break", "int a;\nint f(void)\n{\n", 11, "/^int f(void)$/"},
        {"first line without a break before it", "int f(void) {}\n", 4, "/int f(void) {}$/"},
        {"carriage return ends the line", "int a;\r\nint f(void)\r\n{\r\n", 12, "/^int f(void)$/"},
        {"slash, backslash and caret escaped", "\nint f(void) { return a / b ^ '\\\\'; }\n", 5,
         "/^int f(void) { return a \\/ b \\^ '\\\\\\\\'; }$/"},
        {"more than 100 bytes into its line", "\n" + pad + " f();\n", 1 + 151,
         "/" + std::string(99, 'x') + " f();$/"},
        {"last line without a line break", "\nint f(void) {}", 5, "/^int f(void) {}/"},
        {"at most 1000 bytes are read", "\nint f" + long_line + "\n", 5, "/^int f" + long_line.substr(0, 994) + "/"},
    };
    for (const PatternCase& c : cases) EXPECT_EQ(ctags_pattern(c.text, c.offset), c.want) << c.what;
}

}  // namespace
