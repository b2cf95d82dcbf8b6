// Outputs replaced whole: the rename on close, what a stop or a signal leaves, files that take
// their names together, and targets that are written directly.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "common/messages.h"
#include "common/outfile.h"
#include "common/outfile_internal.h"
#include "platform/exit_signals.h"
#include "file_bytes.h"

namespace {

mode_t mode_of(const std::string& name)
{
    struct stat st {};
    stat(name.c_str(), &st);
    return st.st_mode & 07777;
}

class OutfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/vwoutXXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        outfile_discard_all();
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string path(const char* name) const { return dir_ + "/" + name; }
    // Every entry of the folder, hidden ones too.
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") names.insert(n);
            }
            closedir(d);
        }
        return names;
    }
    std::string dir_;
};

TEST_F(OutfileTest, RenamedOverTheOlderFileOnlyWhenClosed)
{
    const std::string target = path("VEK.LST");
    write_bytes(target, "older\n");
    chmod(target.c_str(), 0640);
    FILE* f = outfile_open(target, "w");
    ASSERT_NE(f, nullptr);
    std::fputs("new text\n", f);
    std::fflush(f);
    // While it is written, the older file is untouched and the new one has a hidden name of its own.
    EXPECT_EQ(bytes_of(target), "older\n");
    std::set<std::string> during = entries();
    ASSERT_EQ(during.size(), 2u);
    std::string temp;
    for (const std::string& n : during)
        if (n != "VEK.LST") temp = n;
    EXPECT_EQ(temp.rfind(".VEK.LST.part-", 0), 0u) << temp;
    EXPECT_EQ(bytes_of(path(temp.c_str())), "new text\n");
    EXPECT_EQ(mode_of(path(temp.c_str())), 0640u);
    EXPECT_EQ(outfile_pending_count(), 1u);

    outfile_close(f);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(bytes_of(target), "new text\n");
    EXPECT_EQ(mode_of(target), 0640u);  // the older file's bits
    EXPECT_EQ(entries(), std::set<std::string>{"VEK.LST"});
    EXPECT_EQ(outfile_pending_count(), 0u);
}

TEST_F(OutfileTest, ANewFileGetsTheUsualBits)
{
    mode_t mask = umask(0);
    umask(mask);
    const std::string target = path("new.htm");
    FILE* f = outfile_open(target, "w");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(access(target.c_str(), F_OK) == 0);
    std::fputs("<HTML>\n", f);
    outfile_close(f);
    EXPECT_EQ(bytes_of(target), "<HTML>\n");
    EXPECT_EQ(mode_of(target), 0666u & ~mask);
}

TEST_F(OutfileTest, AStopLeavesTheOlderFilesAsTheyWere)
{
    write_bytes(path("a.lst"), "older a\n");
    FILE* a = outfile_open(path("a.lst"), "w");
    FILE* b = outfile_open(path("b.dot"), "w");  // no older file
    FILE* c = outfile_open(path("c.rtf"), "w");
    ASSERT_TRUE(a && b && c);
    std::fputs("cut", a);
    std::fputs("cut", b);
    std::fflush(a);
    std::fflush(b);
    outfile_finish(c);  // complete, but waiting for its commit
    outfile_abandon(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(outfile_pending_count(), 2u);
    outfile_discard_all();
    EXPECT_EQ(outfile_pending_count(), 0u);
    EXPECT_EQ(entries(), std::set<std::string>{"a.lst"});
    EXPECT_EQ(bytes_of(path("a.lst")), "older a\n");
    std::fclose(b);  // the interrupted writer's stream; its file has no name any more
}

TEST_F(OutfileTest, HeldFilesTakeTheirNamesTogether)
{
    const std::string t1 = path("JOLSS.DBF"), t2 = path("JOLSX.CMD");
    write_bytes(t1, "old table");
    write_bytes(t2, "old side file");
    outfile_hold_begin();
    FILE* f1 = outfile_open(t1, "wb");
    FILE* f2 = outfile_open(t2, "w");
    ASSERT_TRUE(f1 && f2);
    std::fputs("new table", f1);
    outfile_close(f1);
    // A finished file is reopened under its temporary name to be written on.
    std::string pending = outfile_pending_name(t1);
    EXPECT_NE(pending, t1);
    FILE* again = std::fopen(pending.c_str(), "r+b");
    ASSERT_NE(again, nullptr);
    std::fseek(again, 0, SEEK_END);
    std::fputs(" and more", again);
    std::fclose(again);
    std::fputs("-o", f2);
    outfile_close(f2);
    outfile_hold_end();
    EXPECT_EQ(bytes_of(t1), "old table");
    EXPECT_EQ(bytes_of(t2), "old side file");
    outfile_commit({t1, t2});
    EXPECT_EQ(bytes_of(t1), "new table and more");
    EXPECT_EQ(bytes_of(t2), "-o");
    EXPECT_EQ(entries(), (std::set<std::string>{"JOLSS.DBF", "JOLSX.CMD"}));

    // Discarded instead, they leave the older files.
    outfile_hold_begin();
    f1 = outfile_open(t1, "wb");
    ASSERT_NE(f1, nullptr);
    outfile_close(f1);
    outfile_hold_end();
    outfile_discard({t1, t2});
    EXPECT_EQ(bytes_of(t1), "new table and more");
    EXPECT_EQ(outfile_pending_count(), 0u);
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(OutfileTest, OutputsOfOneNameTheLastClosedTakesIt)
{
    const std::string target = path("TAGS");
    FILE* a = outfile_open(target, "w");
    FILE* b = outfile_open(target, "w");
    ASSERT_TRUE(a && b);
    std::fputs("first", a);
    std::fputs("second", b);
    outfile_close(a);
    EXPECT_EQ(bytes_of(target), "first");
    outfile_close(b);
    EXPECT_EQ(bytes_of(target), "second");
    // A finished output that waits is superseded by a new one of its name.
    FILE* c = outfile_open(target, "w");
    ASSERT_NE(c, nullptr);
    outfile_finish(c);
    FILE* d = outfile_open(target, "w");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(outfile_pending_count(), 1u);
    std::fputs("third", d);
    outfile_close(d);
    EXPECT_EQ(bytes_of(target), "third");
    EXPECT_EQ(entries(), std::set<std::string>{"TAGS"});
}

TEST_F(OutfileTest, TargetsThatAreNoRegularFilesAreWrittenDirectly)
{
    FILE* f = outfile_open("/dev/null", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(outfile_pending_count(), 0u);
    std::fputs("gone\n", f);
    outfile_close(f);
    EXPECT_EQ(f, nullptr);

    // A pipe: the text reaches its reader, and nothing is made beside it.
    const std::string fifo = path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    f = outfile_open(fifo, "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(outfile_pending_count(), 0u);
    std::fputs("through the pipe\n", f);
    outfile_close(f);
    char buf[64] = {};
    EXPECT_EQ(read(reader, buf, sizeof buf - 1), 17);
    EXPECT_STREQ(buf, "through the pipe\n");
    close(reader);
    EXPECT_EQ(entries(), std::set<std::string>{"pipe"});
}

TEST_F(OutfileTest, RefusedTargetsCreateNothing)
{
    ASSERT_EQ(mkdir(path("VEK.LST").c_str(), 0755), 0);
    errno = 0;
    EXPECT_EQ(outfile_open(path("VEK.LST"), "w"), nullptr);
    EXPECT_EQ(errno, EISDIR);
    errno = 0;
    EXPECT_EQ(outfile_open(path("missing/VEK.LST"), "w"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(entries(), std::set<std::string>{"VEK.LST"});
    EXPECT_EQ(outfile_pending_count(), 0u);
}

TEST_F(OutfileTest, ALinkToAFileStaysALink)
{
    write_bytes(path("real.lst"), "older\n");
    ASSERT_EQ(symlink("real.lst", path("link.lst").c_str()), 0);
    FILE* f = outfile_open(path("link.lst"), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("new\n", f);
    outfile_close(f);
    struct stat st {};
    ASSERT_EQ(lstat(path("link.lst").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(bytes_of(path("real.lst")), "new\n");
    EXPECT_EQ(entries(), (std::set<std::string>{"link.lst", "real.lst"}));
}

TEST_F(OutfileTest, AFailedRenameIsTheDiskFullStop)
{
    const std::string target = path("x.gml");
    FILE* f = outfile_open(target, "w");
    ASSERT_NE(f, nullptr);
    std::fputs("graph [\n]\n", f);
    // Something else took the name meanwhile: a directory cannot be replaced by the file.
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((target + "/inside").c_str(), 0755), 0);
    testing::internal::CaptureStderr();
    EXPECT_THROW(outfile_close(f), FatalStop);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("disk full or disk writing error"), std::string::npos);
    outfile_discard_all();
    EXPECT_EQ(entries(), std::set<std::string>{"x.gml"});
}

// A file that its folder lets be written but not replaced (here a bind-mounted file: rename
// gives EBUSY) gets the complete output copied over it in place; nothing else is left.
TEST_F(OutfileTest, ATargetThatCannotBeReplacedIsWrittenInPlace)
{
    const std::string target = path("VEK.LST"), mounted = path("mounted");
    write_bytes(target, "older list\n");
    write_bytes(mounted, "older list\n");
    const std::string mount = "mount --bind '" + mounted + "' '" + target + "' 2>/dev/null";
    if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "no bind mount here";
    FILE* f = outfile_open(target, "w");
    ASSERT_NE(f, nullptr);
    std::fputs("new list\n", f);
    outfile_close(f);
    EXPECT_EQ(bytes_of(target), "new list\n");
    const std::string umount = "umount '" + target + "'";
    ASSERT_EQ(std::system(umount.c_str()), 0);
    EXPECT_EQ(bytes_of(mounted), "new list\n");
    EXPECT_EQ(entries(), (std::set<std::string>{"VEK.LST", "mounted"}));
}

// A terminating signal while outputs are written removes their temporary files: the older file
// stays, the one without an older file never appears, and the process ends by the signal.
TEST_F(OutfileTest, ASignalRemovesTheTemporaryFiles)
{
    write_bytes(path("WUF.LST"), "older\n");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sig_install_exit_handlers();
        FILE* a = outfile_open(path("WUF.LST"), "w");
        FILE* b = outfile_open(path("WUF.DOT"), "w");
        if (!a || !b) _exit(3);
        std::fputs("half a list", a);
        std::fflush(a);
        outfile_finish(b);
        raise(SIGTERM);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(entries(), std::set<std::string>{"WUF.LST"});
    EXPECT_EQ(bytes_of(path("WUF.LST")), "older\n");
}

}  // namespace
