// The console on Linux: window height from TIOCGWINSZ, single keys in termios raw mode, and
// dropping keys typed meanwhile. Raw mode lasts only while a prompt waits for its key; the saved
// mode is put back on return, on an exception and from the handlers of the terminating and stop
// signals.
#include "platform/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/exit_signals.h"

namespace {

// The mode saved when raw mode began; read by the signal handlers.
struct termios g_saved_mode;
volatile sig_atomic_t g_raw_active = 0;
struct termios g_raw_mode;

constexpr int k_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
struct sigaction g_old_actions[sizeof k_signals / sizeof k_signals[0]];

int g_raw_depth = 0;      // nesting of TermRawMode scopes
bool g_raw_set = false;   // the outermost scope changed the mode

void on_signal(int sig)
{
    int saved_errno = errno;
    if (g_raw_active) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
    // The action the run had before raw mode takes the signal: the default one, or the run's own
    // handler of the terminating signals, which deletes its temporary file before it ends.
    struct sigaction before {};
    before.sa_handler = SIG_DFL;
    sigemptyset(&before.sa_mask);
    for (std::size_t i = 0; i < sizeof k_signals / sizeof k_signals[0]; ++i)
        if (k_signals[i] == sig) before = g_old_actions[i];
    sig_raise_with(sig, before);
    // Only a stop returns here, after the job was continued: take raw mode up again.
    struct sigaction again {};
    again.sa_handler = on_signal;
    sigemptyset(&again.sa_mask);
    sigaction(sig, &again, nullptr);
    if (g_raw_active) tcsetattr(STDIN_FILENO, TCSANOW, &g_raw_mode);
    errno = saved_errno;
}

// True when a byte can be read from standard input within TIMEOUT_MS.
bool input_ready(int timeout_ms)
{
    struct pollfd p {};
    p.fd = STDIN_FILENO;
    p.events = POLLIN;
    int r;
    do r = poll(&p, 1, timeout_ms);
    while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & POLLIN);
}

// One byte from standard input; -1 at end of input or on an error.
int read_byte()
{
    unsigned char c;
    ssize_t n;
    do n = read(STDIN_FILENO, &c, 1);
    while (n < 0 && errno == EINTR);
    return n == 1 ? c : -1;
}

// Keys may only be taken while the run is the terminal's foreground job; a background job that
// read the terminal would be stopped.
bool in_foreground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

void restore_actions()
{
    for (std::size_t i = 0; i < sizeof k_signals / sizeof k_signals[0]; ++i)
        sigaction(k_signals[i], &g_old_actions[i], nullptr);
}

} // namespace

TermRawMode::TermRawMode()
{
    if (g_raw_depth++ > 0 || !term_interactive()) return;
    if (tcgetattr(STDIN_FILENO, &g_saved_mode) != 0) return;
    g_raw_mode = g_saved_mode;
    g_raw_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    g_raw_mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    g_raw_mode.c_cc[VMIN] = 1;
    g_raw_mode.c_cc[VTIME] = 0;
    struct sigaction act {};
    act.sa_handler = on_signal;
    sigemptyset(&act.sa_mask);
    for (std::size_t i = 0; i < sizeof k_signals / sizeof k_signals[0]; ++i) {
        sigaction(k_signals[i], nullptr, &g_old_actions[i]);
        // A signal the run ignores (a job started with nohup) stays ignored.
        if (g_old_actions[i].sa_handler != SIG_IGN) sigaction(k_signals[i], &act, nullptr);
    }
    g_raw_active = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &g_raw_mode) != 0) {
        g_raw_active = 0;
        restore_actions();
        return;
    }
    g_raw_set = true;
}

TermRawMode::~TermRawMode()
{
    if (--g_raw_depth > 0 || !g_raw_set) return;
    g_raw_set = false;
    term_restore();
    restore_actions();
}

bool term_interactive() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::int32_t term_page_rows()
{
    struct winsize ws {};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0)
        return ws.ws_row;
    return 25;
}

int term_read_key()
{
    if (!term_interactive()) return -1;
    TermRawMode raw;
    int c = read_byte();
    if (c == 0x1B) {
        // The rest of an escape sequence arrives at once; take it with the key.
        while (input_ready(30))
            if (read_byte() < 0) break;
    }
    return c;
}

void term_flush_input()
{
    if (!term_interactive() || !in_foreground()) return;
    tcflush(STDIN_FILENO, TCIFLUSH);
}

void term_drop_pending_key()
{
    // The report loops call this once per item; looking at the terminal every 256th call keeps
    // the system calls off the hot path while keys still never pile up.
    static unsigned calls = 0;
    if ((calls++ & 0xFFu) != 0) return;
    if (!term_interactive() || !in_foreground() || !input_ready(0)) return;
    int pending = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &pending) != 0 || pending <= 0) return;
    unsigned char sink[256];
    ssize_t n;
    do n = read(STDIN_FILENO, sink, static_cast<std::size_t>(pending) < sizeof sink ? pending : sizeof sink);
    while (n < 0 && errno == EINTR);
}

void term_restore()
{
    if (!g_raw_active) return;
    g_raw_active = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
}
