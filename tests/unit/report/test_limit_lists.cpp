// The shared pieces of the limit files, reference lists and TAGS files: the escapes of a tag
// line's fields, the file link sets of the cross link lists, and the wrapped place groups of the
// call reference lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/filereg.h"
#include "report/limit_lists.h"
#include "report/limit_lists_internal.h"

namespace {

TEST(TagsEscape, KeepsEachTagOneLineOfThreeFields)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain/name.c", "plain/name.c"},
        {"Shape::draw", "Shape::draw"},
        {"with\ttab", "with\\ttab"},
        {"line\nfeed\r", "line\\nfeed\\r"},
        {"back\\slash", "back\\\\slash"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tags_escape(c.in), c.out) << c.in;
}

TEST(FileLinks, OtherFilesInRegistryOrderEachOnce)
{
    FileLinks links;
    links.add(2, 5);
    links.add(2, 1);
    links.add(2, 2);  // a file never links to itself
    links.add(2, 5);
    links.add(0, 3);
    links.finish();
    EXPECT_EQ(links.of(2), (std::vector<std::uint32_t>{1, 5}));
    EXPECT_EQ(links.of(0), (std::vector<std::uint32_t>{3}));
    EXPECT_TRUE(links.of(1).empty());
    EXPECT_TRUE(links.of(7).empty());
}

std::string read_back(FILE* f)
{
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    return s;
}

TEST(RefListPlaces, GroupsByFileInRegistryOrderAndWrapsPastColumn77)
{
    FileRecord a, b;
    a.id = 1;
    b.id = 12;
    a.next = &b;
    FileRecord* saved = g_file_list;
    g_file_list = &a;
    FileOrder files;
    ASSERT_EQ(files.pos(&b), 1u);
    EXPECT_EQ(files.pos(nullptr), FileOrder::npos);

    // Collected out of file order: the groups follow the registry, each keeping its order.
    std::vector<RefPlace> places{{1, 7}, {0, 3}, {1, 2}};
    for (std::uint32_t line = 100; line < 120; ++line) places.push_back(RefPlace{0, line});
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    reflist_write_places(f, places, files);
    // "\n      [1]: 3" counts 13 characters with its line feed, each " 1xx" 4 more: after 17
    // of them the line holds 81 characters, and the 18th goes onto a new line.
    std::string want = "\n      [1]: 3";
    for (std::uint32_t line = 100; line < 120; ++line) {
        if (line == 117) want += "\n          ";
        want += ' ';
        want += std::to_string(line);
    }
    want += "\n      [12]: 7 2";
    EXPECT_EQ(read_back(f), want);
    std::fclose(f);
    g_file_list = saved;
}

}  // namespace
