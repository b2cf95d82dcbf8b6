// The handler of the terminating signals. It may interrupt any code, so it does only what is
// async-signal-safe: it restores the terminal mode (tcsetattr), deletes the one recorded file
// (unlink), puts the default action back and raises the signal again, so that the process ends
// by it as it would have without the handler. Nothing else of the clean-up runs: the other files
// of the run are outputs the clean-up keeps as well, and the process's memory goes with it.
#include "platform/exit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/terminal.h"

namespace {

// The file to delete. A new text is made complete before the pointer is swapped, so the handler
// sees either the old or the new name, never a half-written one; the old text is freed after the
// swap, when the handler can no longer be reading it (the run has one thread).
std::atomic<char*> g_cleanup_file{nullptr};
static_assert(std::atomic<char*>::is_always_lock_free, "the handler reads the pointer");

// The temporary outputs. A slot's text is complete before it is published and freed only after
// the slot is cleared; the handler reads each slot once.
constexpr int kCleanupSlots = 256;
std::atomic<char*> g_cleanup_paths[kCleanupSlots];

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP};

char* copy_text(const std::string& path)
{
    char* text = new char[path.size() + 1];
    std::memcpy(text, path.c_str(), path.size() + 1);
    return text;
}

void on_exit_signal(int sig)
{
    term_restore();
    if (const char* path = g_cleanup_file.load()) unlink(path);
    for (std::atomic<char*>& slot : g_cleanup_paths)
        if (const char* path = slot.load()) unlink(path);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sig_raise_with(sig, dfl);
    _exit(128 + sig);  // only if the default action did not end the process
}

}  // namespace

void sig_raise_with(int sig, const struct sigaction& action)
{
    sigaction(sig, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

void sig_install_exit_handlers()
{
    struct sigaction act {};
    act.sa_handler = on_exit_signal;
    sigemptyset(&act.sa_mask);
    // The other terminating signals wait while one is handled.
    for (int s : kExitSignals) sigaddset(&act.sa_mask, s);
    for (int s : kExitSignals) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(s, &act, nullptr);
    }
}

void sig_set_cleanup_file(const std::string& path)
{
    char* fresh = path.empty() ? nullptr : copy_text(path);
    delete[] g_cleanup_file.exchange(fresh);
}

int sig_add_cleanup_path(const std::string& path)
{
    char* text = copy_text(path);
    for (int i = 0; i < kCleanupSlots; ++i) {
        char* empty = nullptr;
        if (g_cleanup_paths[i].compare_exchange_strong(empty, text)) return i;
    }
    delete[] text;
    return -1;
}

void sig_drop_cleanup_path(int slot)
{
    if (slot < 0 || slot >= kCleanupSlots) return;
    delete[] g_cleanup_paths[slot].exchange(nullptr);
}

void sig_hold_exit_signals(sigset_t* before)
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : kExitSignals) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, before);
}

void sig_release_exit_signals(const sigset_t& before) { sigprocmask(SIG_SETMASK, &before, nullptr); }
