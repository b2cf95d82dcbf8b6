// The wildcard matcher and the sorted directory listing behind the file-pattern expansion.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dirsearch.h"

// A pattern has to cover the whole name, and letter case counts: "*.c" takes neither "a.cc" nor
// "a.C". A star may stand for nothing, so "*.c" takes ".c", while each question mark needs one
// character.
TEST(DirWildMatch, PatternsOfStarsAndQuestionMarks)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // The row of repeated "*a" groups has no 'b' to find, so a matcher that retries every split
    // between the stars would take exponential time. In the last row the name literal is split
    // because "\xFF1" would be read as one hex escape.
    const Case cases[] = {
        {"*.c", "a.c", true},
        {"*.c", ".c", true},
        {"*.c", "a.cc", false},
        {"*.c", "a.C", false},
        {"*.*", "Makefile", true},  // every name, also without a dot
        {"*.*", ".git", true},
        {"*", "x", true},
        {"*", "", true},
        {"?.c", "a.c", true},
        {"?.c", "ab.c", false},
        {"??", "a", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*ab", "aab", true},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"t.c", "t.c", true},
        {"t.c", "T.c", false},
        {"x\xFF?", "x\xFF" "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        EXPECT_EQ(dir_wild_match(c.pattern, c.name), c.match);
    }
}

TEST(DirList, EntriesInByteOrderWithKinds)
{
    char tmpl[] = "/tmp/dirsearch_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string root = tmpl;
    for (const char* f : {"b.c", "B.c", "a.c", ".hidden.c", "\xE4.c"})
        std::ofstream(root + "/" + f) << "x";
    mkdir((root + "/sub").c_str(), 0755);
    // The target is relative to the link's own directory, so it resolves to root/sub whatever the
    // working directory is.
    ASSERT_EQ(symlink("sub", (root + "/link").c_str()), 0);
    ASSERT_EQ(symlink("no_target", (root + "/dangling").c_str()), 0);
    ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0644), 0);

    std::vector<DirEntry> entries;
    ASSERT_TRUE(dir_list(root, entries));
    std::vector<std::string> names;
    for (const DirEntry& e : entries) names.push_back(e.name);
    // Bytes compare as unsigned: 'B' (0x42) precedes 'a' (0x61), and 0xE4 comes last, where a
    // signed comparison would put it first. The entries "." and ".." are not listed.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.c", "B.c", "a.c", "b.c", "dangling", "link",
                                               "pipe", "sub", "\xE4.c"}));
    auto find = [&](const char* n) -> const DirEntry& {
        for (const DirEntry& e : entries)
            if (e.name == n) return e;
        // ADD_FAILURE does not leave the lambda, so a reference must still be returned; static
        // keeps its object alive after the call.
        static DirEntry none;
        ADD_FAILURE() << n;
        return none;
    };
    EXPECT_TRUE(find(".hidden.c").hidden);
    EXPECT_TRUE(find(".hidden.c").is_file);
    EXPECT_FALSE(find("a.c").hidden);
    EXPECT_TRUE(find("sub").is_dir);
    EXPECT_FALSE(find("sub").is_link);
    // For a link, is_dir describes the target, while is_link still marks the entry itself.
    EXPECT_TRUE(find("link").is_dir);
    EXPECT_TRUE(find("link").is_link);
    EXPECT_FALSE(find("dangling").is_file);
    EXPECT_FALSE(find("pipe").is_file);
    EXPECT_FALSE(find("pipe").is_dir);

    EXPECT_FALSE(dir_list(root + "/missing", entries));
    std::string cleanup = "rm -rf '" + root + "'";
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}
