// Output channels, source-position messages, the stopwatch and the fatal stops. A message writes
// its position prefix with its text; the tables allocate through containers and pools.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#define VW_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))

// A fatal stop (out of memory, write error, illegal option, help printed): main catches it,
// cleans up and ends with exit code 1.
struct FatalStop {};
// The per-file stop (a token too long for the scanner): the top-level scan_file catches it,
// closes the include stack and goes on with the next source.
struct FileStop {};

// ---- output channels ----
extern FILE* g_log_fp;               // the -L log, null when none is open
extern std::string g_log_path;       // its absolute name, empty when none is open
extern std::uint8_t g_log_echo;      // -L+: results go to the screen and the log
// Start values of the three above: no log (one left open is not closed here; a held one is
// dropped).
void msg_reset();
// Gives the screen output large writes when it goes to a file or a pipe (a run may print a hundred
// thousand warnings); a terminal keeps its line buffering. The order against the error output
// stays as it is: each of the two is flushed before the other is written.
void msg_buffer_stdout();
// The log of -L, held until the run's outputs are known not to clash: its text goes to memory,
// routed as to an open log, and no file is opened yet. False when a log is open or held already,
// or no memory stream can be made.
bool log_hold(const std::string& path, bool append);
// Opens the held log's file PATH (appending or anew) and writes what it holds; later text goes
// straight to it. A file that cannot be opened drops the log with the option error of -L.
// Nothing when no log is held.
void log_release();
// Gives a held log up without writing a file: the results that went to it alone are shown on
// the screen, and later text goes to the screen only. Nothing when no log is held.
void log_drop();
// Gives a held log up silently (the clean-up of a run that did not reach the common exit).
void log_discard();
extern std::uint8_t g_disk_full_guard;

// Formats printf-style into a string of whatever length the text needs.
std::string vformat(const char* fmt, va_list ap);
std::string format(const char* fmt, ...) VW_PRINTF(1, 2);

// Results: standard output and the log, or only the log when one is open without echo.
int msg_print(const char* fmt, ...) VW_PRINTF(1, 2);
// Progress and fatal messages: standard error, then the log.
int msg_print_err(const char* fmt, ...) VW_PRINTF(1, 2);
int log_print(const char* fmt, ...) VW_PRINTF(1, 2);
// The same channels for a text that is already formatted (written as it stands).
int msg_print_text(std::string_view text);
// Standard output, then the given stream when it is not null.
int print_screen_and(FILE* stream, const char* fmt, ...) VW_PRINTF(2, 3);
// The checked writers of every report: nothing for a null stream, disk-full stop on a stream error.
int fprintf_checked(FILE* stream, const char* fmt, ...) VW_PRINTF(2, 3);
std::size_t fwrite_checked(const void* buf, std::size_t size, std::size_t count, FILE* stream);
int fputs_checked(std::string_view text, FILE* stream);
int fputc_checked(int c, FILE* stream);
// Formats the whole text, then sends it: stderr to msg_print_err, stdout to msg_print,
// any other stream to the checked writer.
int print_to_stream(FILE* stream, const char* fmt, ...) VW_PRINTF(2, 3);
// Flushes an output stream (nothing for a null stream); a failed flush is the disk-full stop.
void fflush_checked(FILE* stream);
// Flushes and closes an output stream and nulls the pointer; a failed flush or close is the
// disk-full stop (a write error hidden in the buffered tail must not pass).
void fclose_checked(FILE*& stream);
// Closes without checking (inputs, or streams abandoned after a stop).
void fclose_quiet(FILE*& stream);

// ---- source-position messages ----
void msg_warning(const char* fmt, ...) VW_PRINTF(1, 2);
void msg_error(const char* fmt, ...) VW_PRINTF(1, 2);
// "error option " and the text: the option is refused, and the run will end with exit code 1.
void msg_option_error(const char* fmt, ...) VW_PRINTF(1, 2);

// ---- fatal stops ----
[[noreturn]] void fatal_disk_full();
[[noreturn]] void fatal_out_of_memory();
// The out-of-memory message alone (main prints it when an allocation throws).
void msg_out_of_memory();

// ---- trimming: only the blank 0x20 counts ----
std::string& str_trim_left(std::string& text);
std::string& str_trim_right(std::string& text);
std::string& str_trim_collapse(std::string& text);

// ---- stopwatch ----
extern std::uint32_t g_time_preprocessing, g_time_analysis, g_time_output, g_time_db_read,
    g_time_db_write, g_time_misc;
// Milliseconds since the previous call (monotonic clock). While g_time_misc holds 0xFFFFFFFF the
// stopwatch has not started: the call takes the base and zeroes the six counters.
std::uint32_t clock_lap_ms();
void time_print(FILE* stream, const char* label, std::int32_t ms);
