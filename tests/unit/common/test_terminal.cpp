// The console paths on a pseudo terminal: the pager's prompt, the overwrite question answered by
// keys, and the terminal mode put back after a key and after an interrupt.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/help.h"
#include "common/help_internal.h"
#include "common/messages.h"
#include "common/prompt.h"
#include "platform/exit_signals.h"
#include "platform/terminal.h"

namespace {

bool cooked(int fd)
{
    struct termios t {};
    if (tcgetattr(fd, &t) != 0) return false;
    return (t.c_lflag & ECHO) && (t.c_lflag & ICANON);
}

// Runs BODY in a child whose standard streams are the slave side of a fresh 25-row pseudo
// terminal; the parent talks to it through the master side.
class PtyChild {
public:
    explicit PtyChild(const std::function<int()>& body)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_name_ = ptsname(master_);
        slave_ = open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
        if (slave_ < 0) return;
        struct winsize ws {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ioctl(slave_, TIOCSWINSZ, &ws);
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            int s = open(slave_name_.c_str(), O_RDWR);
            ioctl(s, TIOCSCTTY, 0);
            dup2(s, 0);
            dup2(s, 1);
            dup2(s, 2);
            close(master_);
            int rc = body();
            std::fflush(nullptr);
            _exit(rc);
        }
    }
    ~PtyChild()
    {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool started() const { return pid_ > 0; }
    // Reads until TEXT has appeared in the output (true) or two seconds passed (false).
    bool wait_for(const std::string& text)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (output_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (!read_some(50)) continue;
        }
        return true;
    }
    void send(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }
    // Waits for the child's end, reading its output meanwhile; the wait status.
    int finish()
    {
        int status = 0;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            read_some(20);
        }
        reaped_ = true;
        while (read_some(0)) {}
        return status;
    }
    const std::string& output() const { return output_; }
    int slave() const { return slave_; }

private:
    bool read_some(int timeout_ms)
    {
        struct pollfd p {master_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0 || !(p.revents & POLLIN)) return false;
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) return false;
        output_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    int master_ = -1, slave_ = -1;
    std::string slave_name_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string output_;
};

// An empty file NAME in a fresh folder; both go when the case ends.
struct TempFile {
    explicit TempFile(const char* name)
    {
        char tmpl[] = "/tmp/term_test_XXXXXX";
        if (!mkdtemp(tmpl)) return;
        dir = tmpl;
        path = dir + "/" + name;
        if (std::FILE* f = std::fopen(path.c_str(), "w")) std::fclose(f);
    }
    ~TempFile()
    {
        std::remove(path.c_str());
        rmdir(dir.c_str());
    }
    bool made() const { return !dir.empty() && access(path.c_str(), F_OK) == 0; }
    std::string dir, path;
};

int count(const std::string& s, const std::string& what)
{
    int n = 0;
    for (std::size_t p = 0; (p = s.find(what, p)) != std::string::npos; p += what.size()) ++n;
    return n;
}

} // namespace

TEST(Terminal, PagerWaitsForAKeyOnAConsole)
{
    PtyChild child([] {
        if (term_page_rows() != 25 || !term_interactive()) return 3;
        std::vector<std::string> texts;
        std::vector<HelpRecord> table;
        for (int i = 1; i <= 40; ++i) texts.push_back("line " + std::to_string(i));
        for (const std::string& t : texts) table.push_back({1, nullptr, t.c_str()});
        table.push_back({});
        help_print_table(table.data(), 3);
        return cooked(0) ? 0 : 4;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_for("<press return>")) << child.output();
    EXPECT_NE(child.output().find("line 22\r\n"), std::string::npos);
    EXPECT_EQ(child.output().find("line 23"), std::string::npos);
    EXPECT_FALSE(cooked(child.slave()));
    // An arrow key: its escape sequence is taken whole and not echoed, so only the erasing of
    // the prompt comes before line 23.
    child.send("\x1b[A");
    int status = child.finish();
    ASSERT_TRUE(WIFEXITED(status)) << child.output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << child.output();
    EXPECT_EQ(count(child.output(), "<press return>"), 1);
    EXPECT_NE(child.output().find("<press return>" + std::string(15, '\b') + std::string(15, ' ') +
                                  std::string(15, '\b') + "line 23\r\n"),
              std::string::npos)
        << ::testing::PrintToString(child.output());
    EXPECT_NE(child.output().find("line 40\r\n"), std::string::npos);
}

TEST(Terminal, OverwriteQuestionTakesKeysUntilYOrN)
{
    TempFile temp("out.lst");
    ASSERT_TRUE(temp.made());
    const std::string& file = temp.path;

    PtyChild child([&] {
        bool ok = out_confirm_file(file, "VEK.LST");
        if (!cooked(0)) return 4;
        return ok ? 10 : 20;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_for("overwrite? [Y/N] ")) << child.output();
    EXPECT_FALSE(cooked(child.slave()));
    child.send("q");
    // The question drops pending keys before each read: let the q be read first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    child.send("y");
    int status = child.finish();
    ASSERT_TRUE(WIFEXITED(status)) << child.output();
    EXPECT_EQ(WEXITSTATUS(status), 10) << child.output();
    EXPECT_NE(child.output().find("output file " + file + " exists - overwrite? [Y/N] Y\r\n\r\n"),
              std::string::npos)
        << ::testing::PrintToString(child.output());
}

TEST(Terminal, InterruptDuringAKeyRestoresTheMode)
{
    PtyChild child([] {
        page_wait_return();
        return 0;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_for("<press return>")) << child.output();
    EXPECT_FALSE(cooked(child.slave())); // raw while the key is awaited
    child.send("\x03");
    int status = child.finish();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(cooked(child.slave()));
}

// Raw mode hands a terminating signal on to the run's own handler: the terminal mode comes back,
// the recorded file is deleted and the child ends by the signal.
TEST(Terminal, InterruptDuringAKeyDeletesTheRecordedFile)
{
    TempFile temp("t.II");
    ASSERT_TRUE(temp.made());
    const std::string& file = temp.path;
    PtyChild child([&] {
        sig_install_exit_handlers();
        sig_set_cleanup_file(file);
        page_wait_return();
        return 0;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_for("<press return>")) << child.output();
    child.send("\x03");
    int status = child.finish();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(cooked(child.slave()));
    EXPECT_NE(access(file.c_str(), F_OK), 0);
}

TEST(Terminal, FatalStopInRawModeRestoresTheMode)
{
    PtyChild child([] {
        try {
            TermRawMode raw;
            if (cooked(0)) return 3;
            { TermRawMode nested; } // an inner scope leaves the mode to the outer one
            if (cooked(0)) return 5;
            throw FatalStop{};
        } catch (const FatalStop&) {
        }
        return cooked(0) ? 0 : 4;
    });
    ASSERT_TRUE(child.started());
    int status = child.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Terminal, NothingHappensWithoutATerminal)
{
    if (isatty(0) && isatty(1)) GTEST_SKIP() << "needs standard input or output redirected";
    EXPECT_FALSE(term_interactive());
    EXPECT_EQ(term_read_key(), -1);
    term_flush_input();
    for (int i = 0; i < 1000; ++i) term_drop_pending_key();
    term_restore();
}
