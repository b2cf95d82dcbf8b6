// Paths: separators, splitting, absolute and simplified forms, on-disk letter case, sizes, the
// file time stamp, deletion probes, the working directory and the forced time zone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/paths.h"
#include "common/paths_internal.h"
#include "platform/fs.h"
#include "platform/fs_internal.h"

namespace {

// Runs each test in a fresh temporary directory and returns to the old one afterwards.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = current_directory();
        char tmpl[] = "/tmp/vwpaths-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(change_directory(dir_), 0);
        dir_ = current_directory();  // the spelling getcwd reports
    }
    void TearDown() override
    {
        change_directory(old_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void write_file(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    std::string old_, dir_;
};

TEST(PathText, ForwardSlashes)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"\\\\srv\\share\\a.c", "\\\\srv\\share\\a.c"},  // network name untouched
        {"a\\b\\c.h", "a/b/c.h"},
        {"a///b", "a/b"},
        {"//x//y", "//x/y"},  // a leading pair is kept
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string p = c.in;
        path_forward_slashes(p);
        EXPECT_EQ(p, c.out) << c.in;
    }
    std::string b = "a/b/c";
    path_back_slashes(b);
    EXPECT_EQ(b, "a\\b\\c");
}

TEST(PathText, Split)
{
    struct Case {
        const char *in, *drive, *dir, *name, *ext, *normalised;
    } cases[] = {
        {"C:\\src\\util.h", "C:", "/src/", "util", ".h", "C:/src/util.h"},
        {".", "", "", "", ".", "."},
        {"..", "", "", ".", ".", ".."},
        {"/a/b.tar.gz", "", "/a/", "b.tar", ".gz", "/a/b.tar.gz"},
        {"/a.b/c", "", "/a.b/", "c", "", "/a.b/c"},
        {"\\\\srv/share/x.c", "", "\\\\srv\\share\\", "x", ".c", "\\\\srv\\share\\x.c"},
        {"C:x.c", "C:", "", "x", ".c", "C:x.c"},
    };
    for (const Case& c : cases) {
        std::string p = c.in, drive = "?", dir = "?", name = "?", ext = "?";
        path_split(p, &drive, &dir, &name, &ext);
        EXPECT_EQ(drive, c.drive) << c.in;
        EXPECT_EQ(dir, c.dir) << c.in;
        EXPECT_EQ(name, c.name) << c.in;
        EXPECT_EQ(ext, c.ext) << c.in;
        EXPECT_EQ(p, c.normalised) << c.in;
    }
    // Outputs may be left out.
    std::string p = "d/e.f", ext;
    path_split(p, nullptr, nullptr, nullptr, &ext);
    EXPECT_EQ(ext, ".f");
}

TEST(PathText, Simplify)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:/a/./b/../c.h", "C:/a/c.h"},
        {"a/b/../c", "a/c"},
        {"C:/a/../../c", "C:/../c"},
        {"x/../y", "x/../y"},       // no component before x to fold with
        {"./a/./b", "a/b"},
        {"/a//b", "/a/b"},
        {"/a/b/../../c", "/c"},
        {"/../x.c", "/x.c"},        // the root has no parent
        {"/a/../../x.c", "/x.c"},
        {"/v1./x.c", "/v1./x.c"},   // a directory may end in a dot on Linux
        {"../a/b/../c", "../a/c"},
        {"\\\\srv\\a\\..\\b", "\\\\srv\\b"},
    };
    for (const Case& c : cases) {
        std::string p = c.in;
        path_simplify(p);
        EXPECT_EQ(p, c.out) << c.in;
    }
}

TEST_F(PathsTest, MakeAbsolute)
{
    std::string parent = dir_.substr(0, dir_.rfind('/'));
    std::string deep;
    for (int i = 0; i < 120; ++i) deep += "dd/";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"x.c", dir_ + "/x.c"},
        {"../inc/y.h", parent + "/inc/y.h"},
        {"/lib/z.c", "/lib/z.c"},
        {"/a/../b/x.c", "/b/x.c"},
        {"/..", "/"},
        {"/../x.c", "/x.c"},
        {"/a/./b.c", "/a/b.c"},
        {"/a//b.c", "/a/b.c"},
        {"/a\\b.c", "/a/b.c"},
        {"/a/b/..", "/a/b/.."},  // a last ".." without a separator after it stays
        {"sub\\.\\x.c", dir_ + "/sub/x.c"},
        {"a//b.c", dir_ + "/a/b.c"},
        {"", ""},
        {deep + "x.c", dir_ + "/" + deep + "x.c"},  // longer than 260 bytes, nothing cut
        {"D:x.c", "D:" + dir_ + "/x.c"},
        {"C:sub/x.c", "C:sub/x.c"},
        {"\\\\srv\\x.c", "\\\\srv\\x.c"},
    };
    for (const Case& c : cases) EXPECT_EQ(path_make_absolute(c.in), c.out) << c.in;

    ASSERT_EQ(change_directory("/"), 0);
    EXPECT_EQ(path_make_absolute("x.c"), "/x.c");
    EXPECT_EQ(path_make_absolute("s/x.c"), "/s/x.c");
}

TEST_F(PathsTest, TrueCase)
{
    ASSERT_EQ(mkdir("Sub", 0755), 0);
    ASSERT_EQ(mkdir("Sub/Inner", 0755), 0);
    write_file("Sub/Inner/File.H", "x");

    std::string exact = dir_ + "/Sub/Inner/File.H";
    std::string n = exact;
    EXPECT_EQ(path_true_case(n), 1);
    EXPECT_EQ(n, exact);

    n = dir_ + "/sub/INNER/file.h";
    EXPECT_EQ(path_true_case(n), 1);
    EXPECT_EQ(n, exact);

    n = dir_ + "/sub/missing.h";
    EXPECT_EQ(path_true_case(n), 0);
    EXPECT_EQ(n, dir_ + "/sub/missing.h");

    std::string d = dir_ + "/SUB/inner";
    path_true_case_dir(d);
    EXPECT_EQ(d, dir_ + "/Sub/Inner");

    std::string net = "\\\\srv\\x.c";
    EXPECT_EQ(path_true_case(net), 1);
    EXPECT_EQ(net, "\\\\srv\\x.c");
}

TEST(FileStamp, Formula)
{
    // 1999: 2087447296 + 1999 * 365 * 86400, modulo 2^32.
    EXPECT_EQ(file_time_stamp(0, 0, 0, 0, 1999), 703401856u);
    // 2000 adds ((2000 - 72) >> 2) * 86400 = 482 days.
    EXPECT_EQ(file_time_stamp(0, 0, 0, 0, 2000), 776582656u);
    EXPECT_EQ(file_time_stamp(5, 4, 3, 2, 1999), 703401856u + 5u + 240u + 10800u + 172800u);
}

TEST_F(PathsTest, SizesTimesAndProbes)
{
    write_file("five.txt", "12345");
    EXPECT_EQ(file_size_by_name("five.txt"), 5u);
    EXPECT_EQ(file_size_by_name("none.txt"), 0u);
    EXPECT_EQ(file_time_by_name("none.txt"), 0u);

    FILE* f = std::fopen("five.txt", "rb");
    ASSERT_NE(f, nullptr);
    std::fgetc(f);
    std::fgetc(f);
    EXPECT_EQ(file_size_of_stream(f), 5u);
    EXPECT_EQ(std::ftell(f), 2);  // the read position is kept
    std::fclose(f);
    EXPECT_EQ(file_size_of_stream(nullptr), 0u);

    // 2000-01-01 00:00:00 GMT read under GMT0 is the stamp of day 0 of the year 2000.
    struct timeval tv[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(utimes("five.txt", tv), 0);
    tz_force_gmt(true);
    EXPECT_EQ(file_time_by_name("five.txt"), 776582656u);
    tz_restore_original();

    errno = 0;
    EXPECT_EQ(file_probe_or_delete("none.txt", false), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(file_probe_or_delete("five.txt", false), 0);
    EXPECT_TRUE(fs_exists("five.txt"));
    EXPECT_EQ(file_probe_or_delete("five.txt", true), 0);
    EXPECT_FALSE(fs_exists("five.txt"));
    // Only a regular file is deleted: a pipe (here with a reader, so that it opens) stays.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(file_probe_or_delete("pipe", true), 0);
    EXPECT_TRUE(fs_exists("pipe"));
    ::close(reader);
}

TEST_F(PathsTest, ChangeDirectory)
{
    EXPECT_EQ(change_directory(""), 0);
    EXPECT_EQ(current_directory(), dir_);
    EXPECT_EQ(change_directory(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(change_directory("no/such/dir"), -1);
    EXPECT_EQ(current_directory(), dir_);
    ASSERT_EQ(mkdir("w", 0755), 0);
    EXPECT_EQ(change_directory("w"), 0);
    EXPECT_EQ(current_directory(), dir_ + "/w");
}

// The working directory is kept between calls: every way of changing it must be seen by the
// absolute forms that follow, and a failed change must leave them alone.
TEST_F(PathsTest, KeptDirectoryFollowsEveryChange)
{
    ASSERT_EQ(mkdir("w", 0755), 0);
    ASSERT_EQ(mkdir("w/v", 0755), 0);
    EXPECT_EQ(path_make_absolute("x.c"), dir_ + "/x.c");

    ASSERT_EQ(change_directory("w"), 0);
    EXPECT_EQ(path_make_absolute("x.c"), dir_ + "/w/x.c");
    EXPECT_EQ(path_make_absolute("../y.h"), dir_ + "/y.h");
    EXPECT_EQ(change_directory("no/such/dir"), -1);
    EXPECT_EQ(path_make_absolute("x.c"), dir_ + "/w/x.c");

    ASSERT_EQ(change_directory(".."), 0);
    EXPECT_EQ(path_make_absolute("x.c"), dir_ + "/x.c");

    ASSERT_EQ(change_directory("w/v"), 0);
    EXPECT_EQ(path_make_absolute("x.c"), dir_ + "/w/v/x.c");
    EXPECT_EQ(current_directory(), dir_ + "/w/v");
}

TEST(TimeZone, ForcedAndRestored)
{
    const char* before = std::getenv("TZ");
    std::string keep = before ? before : "";
    bool had = before != nullptr;

    setenv("TZ", "EST5", 1);
    tz_force_gmt(true);
    EXPECT_STREQ(std::getenv("TZ"), "GMT0");
    tz_restore();
    EXPECT_STREQ(std::getenv("TZ"), "EST5");
    tz_force_gmt(false);
    EXPECT_STREQ(std::getenv("TZ"), "GMT0");
    tz_restore_original();
    EXPECT_STREQ(std::getenv("TZ"), "EST5");

    // Unset at start: GMT0 stays for the creation date, and the end of the run unsets it again.
    unsetenv("TZ");
    tz_force_gmt(true);
    EXPECT_STREQ(std::getenv("TZ"), "GMT0");
    tz_restore();
    EXPECT_STREQ(std::getenv("TZ"), "GMT0");
    tz_restore_original();
    EXPECT_EQ(std::getenv("TZ"), nullptr);

    if (had) setenv("TZ", keep.c_str(), 1);
    tzset();
}

}  // namespace

namespace {

class GeneratedFileTest : public PathsTest {};

TEST_F(GeneratedFileTest, OpenedWithoutFollowingLinks)
{
    write_file("victim.c", "keep");
    ASSERT_EQ(symlink("victim.c", "link.II"), 0);
    errno = 0;
    EXPECT_EQ(fs_open_output_nofollow("link.II", "w"), nullptr);
    EXPECT_NE(errno, 0);
    EXPECT_FALSE(fs_created_by_run("link.II"));
    ASSERT_EQ(mkdir("dir.II", 0755), 0);
    EXPECT_EQ(fs_open_output_nofollow("dir.II", "w"), nullptr);

    // An absent name and a regular file are written, and remembered as written by this run.
    for (const char* name : {"new.II", "victim.c"}) {
        FILE* f = fs_open_output_nofollow(name, "w");
        ASSERT_NE(f, nullptr) << name;
        std::fputs("x", f);
        std::fclose(f);
        EXPECT_TRUE(fs_created_by_run(name)) << name;
        EXPECT_EQ(file_size_by_name(name), 1u) << name;
    }
    EXPECT_TRUE(fs_same_file("link.II", "victim.c"));
    EXPECT_FALSE(fs_same_file("new.II", "victim.c"));
}

// A file named by the input is read only when it is a regular file (a directory too when asked
// for), up to the size it had when it was opened; a device or a FIFO is refused without waiting
// for a writer, and so is the read probe of a FIFO.
TEST_F(GeneratedFileTest, InputIsARegularFileUpToItsSizeAtTheOpen)
{
    write_file("five.c", "12345");
    std::uint64_t size = 99;
    FILE* f = fs_fopen_input("five.c", &size);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(size, 5u);
    std::ofstream("five.c", std::ios::app) << "678";  // it grows after the open
    std::string text;
    EXPECT_TRUE(fs_read_at_most(f, size, text));
    EXPECT_EQ(text, "12345");
    std::fclose(f);

    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    ASSERT_EQ(mkdir("dir.h", 0755), 0);
    for (const char* name : {"/dev/zero", "/dev/null", "fifo", "dir.h", "none.h"}) {
        errno = 0;
        EXPECT_EQ(fs_fopen_input(name, &size), nullptr) << name;
        EXPECT_EQ(errno, std::string(name) == "dir.h" ? EISDIR : std::string(name) == "none.h" ? ENOENT : ENODEV)
            << name;
    }
    const int fd = fs_open_input("dir.h", &size, true);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(size, 0u);
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(file_probe_failed_open("fifo", false, 0), 0);
}

}  // namespace

namespace {

// The name an output is written under, as the system resolves it: links followed (also a
// dangling one, whose target the output would create), ".." taken from the real parent, and
// what does not exist folded as text.
TEST_F(PathsTest, ResolvedPathFollowsLinksAsTheSystemDoes)
{
    ASSERT_EQ(mkdir("real", 0755), 0);
    ASSERT_EQ(mkdir("real/sub", 0755), 0);
    ASSERT_EQ(symlink("real/sub", "to_sub"), 0);
    ASSERT_EQ(symlink("gone.out", "dangling"), 0);
    ASSERT_EQ(symlink((dir_ + "/real").c_str(), "absolute"), 0);
    ASSERT_EQ(symlink("loop2", "loop1"), 0);
    ASSERT_EQ(symlink("loop1", "loop2"), 0);
    struct Case {
        std::string path;
        std::string resolved;
    };
    const std::vector<Case> cases = {
        {"x.out", dir_ + "/x.out"},
        {"./x.out", dir_ + "/x.out"},
        {"real/../x.out", dir_ + "/x.out"},
        {"real//sub/./y", dir_ + "/real/sub/y"},
        // ".." after a link is the parent of where the link leads, not the link's folder.
        {"to_sub/../x.out", dir_ + "/real/x.out"},
        {"dangling", dir_ + "/gone.out"},
        {"absolute/sub", dir_ + "/real/sub"},
        {"missing/../x.out", dir_ + "/x.out"},
        {dir_ + "/real/sub/../../x.out", dir_ + "/x.out"},
        {"/", "/"},
        {"/..", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(fs_resolved_path(c.path), c.resolved) << c.path;
    // A ring of links ends, as the system ends it, after 40 steps (on one of its names).
    const std::string ring = fs_resolved_path("loop1");
    EXPECT_TRUE(ring == dir_ + "/loop1" || ring == dir_ + "/loop2") << ring;
}

}  // namespace

namespace {

// Include probes within a scope answer from folder listings: the answers must be the system's,
// a file this run writes is seen at once, and nothing is taken for absent outside a scope.
class ProbeScopeTest : public PathsTest {
protected:
    void TearDown() override
    {
        fs_probe_scope_end();
        PathsTest::TearDown();
    }
};

TEST_F(ProbeScopeTest, AnswersAsTheSystemDoes)
{
    ASSERT_EQ(mkdir("inc", 0755), 0);
    ASSERT_EQ(mkdir("inc/Sys", 0755), 0);
    write_file("inc/Sys/Types.h", "x");
    write_file("inc/a.h", "x");
    ASSERT_EQ(symlink("a.h", "inc/link.h"), 0);
    ASSERT_EQ(symlink("gone.h", "inc/dangling.h"), 0);
    ASSERT_EQ(symlink("Sys", "inc/linkdir"), 0);
    const std::string inc = dir_ + "/inc/";

    EXPECT_FALSE(fs_probe_absent(inc + "missing.h"));  // no scope: always ask the system
    fs_probe_scope_begin();
    struct Case {
        const char* name;
        bool absent;
    };
    const Case cases[] = {
        {"a.h", false},          {"missing.h", true},       {"Sys", false},
        {"sys/types.h", true},   {"Sys/Types.h", false},    {"Sys/types.h", true},
        {"link.h", false},       {"dangling.h", true},      {"linkdir/Types.h", false},
        {"nodir/x.h", true},     {"a.h/x.h", true},         {"Sys/../a.h", false},
        {"Sys/../missing.h", true},
    };
    for (const Case& c : cases) EXPECT_EQ(fs_probe_absent(inc + c.name), c.absent) << c.name;

    // Letter case is still resolved against the disk, and an absent name stays unresolved.
    std::string out;
    EXPECT_TRUE(fs_resolve_case(inc + "sys/TYPES.H", out));
    EXPECT_EQ(out, inc + "Sys/Types.h");
    EXPECT_FALSE(fs_resolve_case(inc + "dangling.h", out));
    EXPECT_FALSE(fs_resolve_case(inc + "sys/none.h", out));
    std::string found;
    EXPECT_TRUE(fs_find_entry(inc, "dangling.h", found));  // the entry is there, as lstat sees it
    EXPECT_EQ(found, "dangling.h");
}

TEST_F(ProbeScopeTest, FilesWrittenOrRemovedByTheRunAreSeen)
{
    ASSERT_EQ(mkdir("inc", 0755), 0);
    write_file("inc/old.h", "x");
    const std::string inc = dir_ + "/inc/";
    fs_probe_scope_begin();
    EXPECT_TRUE(fs_probe_absent(inc + "new.h"));
    EXPECT_FALSE(fs_probe_absent(inc + "old.h"));

    FILE* f = fs_open_output_nofollow(inc + "new.h", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_FALSE(fs_probe_absent(inc + "new.h"));
    ASSERT_EQ(fs_remove("inc/old.h"), 0);  // a relative name drops the same folder
    EXPECT_TRUE(fs_probe_absent(inc + "old.h"));
}

// A listing is taken again by a later scope only while its folder is unchanged; a folder that
// changed just before it was listed is listed again even when its times look as before.
TEST_F(ProbeScopeTest, LaterScopesSeeWhatOthersChanged)
{
    ASSERT_EQ(mkdir("inc", 0755), 0);
    const std::string inc = dir_ + "/inc/";
    auto set_mtime = [](long sec) {
        struct timeval tv[2] = {{sec, 0}, {sec, 0}};
        ASSERT_EQ(utimes("inc", tv), 0);
    };
    auto absent_in_new_scope = [&](const char* name) {
        fs_probe_scope_begin();
        const bool absent = fs_probe_absent(inc + name);
        fs_probe_scope_end();
        return absent;
    };
    const int settle = g_fs_probe_settle_seconds;

    // Just changed (its change time is now): another writer that leaves the times as they were
    // is still seen.
    set_mtime(1000000000);
    EXPECT_TRUE(absent_in_new_scope("a.h"));
    write_file("inc/a.h", "x");
    set_mtime(1000000000);
    EXPECT_FALSE(absent_in_new_scope("a.h"));

    // Taken as settled: a change of the folder's times lists it again.
    g_fs_probe_settle_seconds = -100000;
    EXPECT_TRUE(absent_in_new_scope("b.h"));
    write_file("inc/b.h", "x");
    set_mtime(1000000001);
    EXPECT_FALSE(absent_in_new_scope("b.h"));
    ASSERT_EQ(unlink("inc/b.h"), 0);
    set_mtime(1000000002);
    EXPECT_TRUE(absent_in_new_scope("b.h"));
    g_fs_probe_settle_seconds = settle;
}

TEST_F(ProbeScopeTest, UnreadableFolderIsAskedNameByName)
{
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every folder";
    ASSERT_EQ(mkdir("inc", 0755), 0);
    write_file("inc/a.h", "x");
    ASSERT_EQ(chmod("inc", 0311), 0);  // may be searched, not listed
    fs_probe_scope_begin();
    EXPECT_FALSE(fs_probe_absent(dir_ + "/inc/a.h"));
    std::string out;
    EXPECT_TRUE(fs_resolve_case(dir_ + "/inc/a.h", out));
    ASSERT_EQ(chmod("inc", 0755), 0);
}

}  // namespace
