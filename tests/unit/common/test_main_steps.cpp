// The note that names a missing folder, or a file in a folder's place, when an output file cannot
// be opened.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/main_steps.h"

TEST(MainSteps, MissingFolderOfAnOutputIsNamed)
{
    char tmpl[] = "/tmp/main_steps_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    std::FILE* f = std::fopen((dir + "/plain").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    struct Case {
        std::string path;
        int err;
        std::string note;
    } cases[] = {
        {"nodir/X.LST", ENOENT, " (folder nodir does not exist)"},
        {dir + "/a/b/X.LST", ENOENT, " (folder " + dir + "/a/b does not exist)"},
        // A file or a device where a folder should be is named as the cause.
        {dir + "/plain/X.LST", ENOTDIR, " (" + dir + "/plain is no folder)"},
        {dir + "/plain/sub/X.LST", ENOTDIR, " (" + dir + "/plain is no folder)"},
        {"/dev/full/vek.htm", ENOTDIR, " (/dev/full is no folder)"},
        {"X.LST", ENOENT, ""},                 // the current folder is there
        {dir + "/X.LST", ENOENT, ""},          // the folder is there: nothing to add
        {"/X.LST", ENOENT, ""},
        {"nodir/X.LST", EACCES, ""},           // another reason says enough by itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(main_output_folder_note(c.path, c.err), c.note) << c.path;
    std::remove((dir + "/plain").c_str());
    std::remove(dir.c_str());
}
