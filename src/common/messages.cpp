// Output channels, messages, fatal stops, allocation, trimming and the stopwatch.
#include "common/messages.h"
#include "common/messages_internal.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>
#include <vector>

#include "common/filereg.h"
#include "common/state.h"

FILE* g_log_fp = nullptr;
std::string g_log_path;
std::uint8_t g_log_echo = 0;
std::uint8_t g_disk_full_guard = 0;

std::uint32_t g_time_preprocessing = 0, g_time_analysis = 0, g_time_output = 0, g_time_db_read = 0,
              g_time_db_write = 0, g_time_misc = 0;

// The -L log while the run's outputs are not yet known not to clash: its text waits in memory,
// and nothing is written under its name.
namespace {
struct HeldLog {
    bool held = false;
    bool append = false;
    char* data = nullptr;
    std::size_t size = 0;
    // The results that went to the held log alone: the screen gets them if the log is dropped.
    std::string unseen;
};
HeldLog g_held;

void held_close()
{
    std::fclose(g_log_fp);
    g_log_fp = nullptr;
    std::free(g_held.data);
    g_held.data = nullptr;
    g_held.size = 0;
    g_held.held = false;
}
}  // namespace

void log_discard()
{
    if (!g_held.held) return;
    held_close();
    g_held.unseen.clear();
    g_log_path.clear();
}

void msg_buffer_stdout()
{
    static bool done = false;
    if (done || isatty(STDOUT_FILENO)) return;
    done = true;
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

void msg_reset()
{
    log_discard();
    g_log_fp = nullptr;
    g_log_path.clear();
    g_log_echo = 0;
}

// The formats of most messages use only %s, %d, %u, %c and %%: those are put together here, as
// the C library would, appended to OUT; anything else (a width, a flag, another conversion) goes
// to vsnprintf.
static bool format_simple(const char* fmt, va_list ap, std::string& out)
{
    va_list args;
    va_copy(args, ap);
    bool ok = true;
    for (const char* p = fmt; ok && *p; ++p) {
        if (*p != '%') {
            const char* pct = std::strchr(p, '%');
            std::size_t run = pct ? static_cast<std::size_t>(pct - p) : std::strlen(p);
            out.append(p, run);
            p += run - 1;
            continue;
        }
        char digits[24];
        ++p;
        switch (*p) {
        case 's': {
            const char* text = va_arg(args, const char*);
            out.append(text ? text : "(null)");
            break;
        }
        case 'd':
            out.append(digits, std::to_chars(digits, digits + sizeof digits, va_arg(args, int)).ptr);
            break;
        case 'u':
            out.append(digits,
                       std::to_chars(digits, digits + sizeof digits, va_arg(args, unsigned)).ptr);
            break;
        case 'c':
            out += static_cast<char>(static_cast<unsigned char>(va_arg(args, int)));
            break;
        case '%':
            out += '%';
            break;
        default:  // also a '%' at the end: p stays on the terminator
            ok = false;
        }
    }
    va_end(args);
    return ok;
}

// Appends the formatted text to OUT.
static void vformat_append(std::string& out, const char* fmt, va_list ap)
{
    const std::size_t base = out.size();
    if (format_simple(fmt, ap, out)) return;
    out.resize(base);
    char small[512];
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
        return;
    }
    out.resize(base + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data() + base, static_cast<std::size_t>(n) + 1, fmt, ap);
    out.resize(base + static_cast<std::size_t>(n));
}

std::string vformat(const char* fmt, va_list ap)
{
    std::string out;
    vformat_append(out, fmt, ap);
    return out;
}

namespace {
// A text buffer that keeps its room from one message to the next, so that printing a hundred
// thousand lines does not allocate for each; a use while it is taken (a message printed while
// another is being written) gets a buffer of its own.
class ScratchText {
public:
    ScratchText() : text_(busy_ ? own_ : shared_), mine_(!busy_)
    {
        if (mine_) busy_ = true;
        text_.clear();
    }
    ~ScratchText()
    {
        if (mine_) busy_ = false;
    }
    ScratchText(const ScratchText&) = delete;
    ScratchText& operator=(const ScratchText&) = delete;
    std::string& text() { return text_; }

private:
    static inline std::string shared_;
    static inline bool busy_ = false;
    std::string own_;
    std::string& text_;
    bool mine_;
};
}  // namespace

std::string format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

// Writes to a stream the program checks: a set error indicator afterwards is the disk-full stop.
static int write_checked(FILE* stream, std::string_view text)
{
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
    if (std::ferror(stream)) fatal_disk_full();
    return static_cast<int>(text.size());
}

static int write_console(FILE* stream, std::string_view text)
{
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
    return static_cast<int>(text.size());
}

int msg_print_text(std::string_view text)
{
    int n = 0;
    if (!g_log_fp || g_log_echo) {
        std::fflush(stderr);
        n = write_console(stdout, text);
    } else if (g_held.held) {
        g_held.unseen.append(text);
    }
    if (g_log_fp) n = write_checked(g_log_fp, text);
    return n;
}

static int msg_print_err_text(std::string_view text)
{
    std::fflush(stdout);
    int n = write_console(stderr, text);
    if (g_log_fp) n = write_checked(g_log_fp, text);
    return n;
}

static int log_print_text(std::string_view text)
{
    if (!g_log_fp) return 0;
    return write_checked(g_log_fp, text);
}

bool log_hold(const std::string& path, bool append)
{
    if (g_log_fp) return false;
    FILE* fp = open_memstream(&g_held.data, &g_held.size);
    if (!fp) return false;
    g_log_fp = fp;
    g_log_path = path;
    g_held.held = true;
    g_held.append = append;
    g_held.unseen.clear();
    return true;
}

bool log_is_held() { return g_held.held; }

void log_drop()
{
    if (!g_held.held) return;
    held_close();
    g_log_path.clear();
    g_log_echo = 0;
    std::string unseen = std::move(g_held.unseen);
    g_held.unseen.clear();
    msg_print_text(unseen);
}

void log_release()
{
    if (!g_held.held) return;
    std::fflush(g_log_fp);
    FILE* fp = std::fopen(g_log_path.c_str(), g_held.append ? "a" : "w");
    if (!fp) {
        log_drop();
        msg_option_error("'-L': cannot open logging file, write to screen");
        note_output_failed();
        return;
    }
    std::string text(g_held.data, g_held.size);
    held_close();
    g_held.unseen.clear();
    g_log_fp = fp;
    write_checked(g_log_fp, text);
}

#define VW_FORMAT_ARGS(fmt, out) \
    va_list ap;                   \
    va_start(ap, fmt);            \
    std::string out = vformat(fmt, ap); \
    va_end(ap)

int msg_print(const char* fmt, ...)
{
    VW_FORMAT_ARGS(fmt, text);
    return msg_print_text(text);
}

int msg_print_err(const char* fmt, ...)
{
    VW_FORMAT_ARGS(fmt, text);
    return msg_print_err_text(text);
}

int log_print(const char* fmt, ...)
{
    if (!g_log_fp) return 0;
    VW_FORMAT_ARGS(fmt, text);
    return log_print_text(text);
}

int print_screen_and(FILE* stream, const char* fmt, ...)
{
    VW_FORMAT_ARGS(fmt, text);
    int n = write_console(stdout, text);
    if (stream) n = write_checked(stream, text);
    return n;
}

int fprintf_checked(FILE* stream, const char* fmt, ...)
{
    if (!stream || !fmt) return 0;
    ScratchText buf;
    va_list ap;
    va_start(ap, fmt);
    vformat_append(buf.text(), fmt, ap);
    va_end(ap);
    return write_checked(stream, buf.text());
}

std::size_t fwrite_checked(const void* buf, std::size_t size, std::size_t count, FILE* stream)
{
    if (!stream || !buf) return 0;
    std::size_t n = std::fwrite(buf, size, count, stream);
    if (std::ferror(stream)) fatal_disk_full();
    return n;
}

int fputs_checked(std::string_view text, FILE* stream)
{
    if (!stream) return 0;
    return write_checked(stream, text);
}

int fputc_checked(int c, FILE* stream)
{
    if (!stream) return 0;
    std::fputc(c, stream);
    if (std::ferror(stream)) fatal_disk_full();
    return 1;
}

static int vprint_to_stream(FILE* stream, const char* fmt, va_list ap)
{
    std::string text = vformat(fmt, ap);
    if (stream == stderr) msg_print_err_text(text);
    else if (stream == stdout) msg_print_text(text);
    else if (stream) write_checked(stream, text);
    return static_cast<int>(text.size());
}

int print_to_stream(FILE* stream, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vprint_to_stream(stream, fmt, ap);
    va_end(ap);
    return n;
}

void fflush_checked(FILE* stream)
{
    if (stream && std::fflush(stream) != 0) fatal_disk_full();
}

void fclose_checked(FILE*& stream)
{
    if (!stream) return;
    FILE* f = stream;
    stream = nullptr;
    bool bad = std::fflush(f) != 0 || std::ferror(f);
    if (std::fclose(f) != 0) bad = true;
    if (bad) fatal_disk_full();
}

void fclose_quiet(FILE*& stream)
{
    if (!stream) return;
    std::fclose(stream);
    stream = nullptr;
}

// "<dir><name>(<line>): <kind>: ", put together without a format and appended to TEXT: runs may
// warn a hundred thousand times.
static void position_prefix(std::string& text, const char* kind)
{
    if (!g_cur_file_name.empty()) {
        const FileRecord* r = filereg_lookup(g_cur_file_name);
        text.append(r->dir).append(r->name);
    }
    unsigned line = g_cur_file ? g_cur_file->line : 0;
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, line).ptr;
    text += '(';
    text.append(digits, end);
    text.append("): ").append(kind).append(": ");
}

// The prefix, the message and its line end go out as one text.
static void position_message(const char* kind, const char* fmt, va_list ap)
{
    ScratchText buf;
    std::string& text = buf.text();
    position_prefix(text, kind);
    std::size_t prefix = text.size();
    vformat_append(text, fmt, ap);
    if (text.size() == prefix || text.back() != '\n') text += '\n';
    msg_print_text(text);
}

void msg_warning(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    position_message("warning", fmt, ap);
    va_end(ap);
}

void msg_error(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    position_message("error", fmt, ap);
    va_end(ap);
}

void msg_option_error(const char* fmt, ...)
{
    note_option_refused();
    msg_print_text("error option ");
    VW_FORMAT_ARGS(fmt, text);
    msg_print_text(text);
    if (text.empty() || text.back() != '\n') msg_print_text("\n");
}

void fatal_disk_full()
{
    if (!g_disk_full_guard) {
        g_disk_full_guard = 1;
        // The log may be the stream that failed: write the message to the screen first, and do
        // not let a failing log write re-enter this stop.
        std::fflush(stdout);
        std::fputs("\ndisk full or disk writing error - execution stopped\n", stderr);
        if (g_log_fp) {
            std::fputs("\ndisk full or disk writing error - execution stopped\n", g_log_fp);
            std::clearerr(g_log_fp);
        }
        g_disk_full_guard = 0;
    }
    throw FatalStop{};
}

void msg_out_of_memory() { msg_print_err_text("\n\nfatal error: out of memory\n"); }

void fatal_out_of_memory()
{
    msg_out_of_memory();
    throw FatalStop{};
}


std::string& str_trim_left(std::string& text)
{
    std::size_t i = text.find_first_not_of(' ');
    text.erase(0, i == std::string::npos ? text.size() : i);
    return text;
}

std::string& str_trim_right(std::string& text)
{
    std::size_t i = text.find_last_not_of(' ');
    text.erase(i == std::string::npos ? 0 : i + 1);
    return text;
}

std::string& str_trim_collapse(std::string& text)
{
    // In place: the text only shrinks, so the kept bytes are moved forward over the dropped ones.
    // Most texts hold no blank at all; the bytes before the first blank stay where they are.
    const void* blank = std::memchr(text.data(), ' ', text.size());
    if (!blank) return text;
    std::size_t w = static_cast<std::size_t>(static_cast<const char*>(blank) - text.data());
    for (std::size_t r = w; r < text.size(); ++r) {
        const char c = text[r];
        if (c == ' ' && (w == 0 || text[w - 1] == ' ')) continue;
        text[w++] = c;
    }
    if (w > 0 && text[w - 1] == ' ') --w;
    text.resize(w);
    return text;
}

std::uint32_t clock_lap_ms()
{
    using clock = std::chrono::steady_clock;
    static clock::time_point base;
    clock::time_point now = clock::now();
    if (g_time_misc == 0xFFFFFFFFu) {
        base = now;
        g_time_preprocessing = g_time_analysis = g_time_output = 0;
        g_time_db_read = g_time_db_write = g_time_misc = 0;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - base).count();
    // Keep the remainder below one millisecond in the base so that laps add up to the total.
    base += std::chrono::milliseconds(ms);
    return static_cast<std::uint32_t>(ms);
}

void time_print(FILE* stream, const char* label, std::int32_t ms)
{
    long m = ms / 60000, s = (ms % 60000) / 1000, r = ms % 1000;
    print_screen_and(stream, "\ntime for %-20s %3ld:%02ld.%03ld", label, m, s, r);
}
