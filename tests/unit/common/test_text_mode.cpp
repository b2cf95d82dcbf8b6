// The text-mode filters: command and list files end at a Ctrl-Z; the preprocessors' reading of
// sources turns every line end into LF and ends the text at a Ctrl-Z only as its last byte.
#include <gtest/gtest.h>

#include <string>

#include "common/text_mode.h"

namespace {

std::string filtered(std::string text, std::size_t (*filter)(char*, std::size_t))
{
    text.resize(filter(text.data(), text.size()));
    return text;
}

TEST(TextMode, CommandFilesEndAtCtrlZ)
{
    EXPECT_EQ(filtered("-a\r\n-b\r\n", text_mode_filter), "-a\n-b\n");
    EXPECT_EQ(filtered("-a\n\x1a-b\n", text_mode_filter), "-a\n");
    EXPECT_EQ(filtered("-a\r-b\n", text_mode_filter), "-a\r-b\n");
}

TEST(TextMode, SourcesKeepWhatFollowsACtrlZ)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"a\nb\n", "a\nb\n"},
        {"a\r\nb\r\n", "a\nb\n"},
        // Old Mac line ends, an empty line among them, and the two kinds mixed.
        {"a\rb\r\rc\r", "a\nb\n\nc\n"},
        {"a\r\r\nb", "a\n\nb"},
        {"a\r", "a\n"},
        // A Ctrl-Z ends the text only as the last byte; elsewhere the scanner warns of it.
        {"a\n\x1a", "a\n"},
        {"\x1a", ""},
        {"a\n\x1a\nb\n", "a\n\x1a\nb\n"},
        {"a\n\x1a\x1a", "a\n\x1a"},
        {"a\r\x1a", "a\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(filtered(c.in, text_mode_source_filter), c.out) << c.in;
}

}  // namespace
