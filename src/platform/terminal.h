// The console: page height, single keys without echo, and dropping keys typed during long runs.
// Everything here uses the terminal only when standard input and output both are terminals;
// otherwise no key is read and nothing blocks.
#pragma once
#include <cstdint>

// True when standard input and standard output are terminals.
bool term_interactive();
// Rows of the terminal on standard output; 25 when standard output is no terminal.
std::int32_t term_page_rows();
// Raw mode (no echo, single keys) for the lifetime of the object, so that a prompt written inside
// the scope cannot echo keys typed before its first read. Scopes nest; the outermost one puts the
// saved mode back, also on an exception; a terminating signal puts it back before it ends the run.
class TermRawMode {
public:
    TermRawMode();
    ~TermRawMode();
    TermRawMode(const TermRawMode&) = delete;
    TermRawMode& operator=(const TermRawMode&) = delete;
};

// Reads one key without echo in raw mode (inside a TermRawMode scope, or in one of its own). An escape sequence (arrow and function keys) is read whole and gives
// 0x1B. Returns -1 without a terminal or at end of input.
int term_read_key();
// Drops every key typed but not yet read.
void term_flush_input();
// Reads and drops a pending key press, if any, without waiting. The long report loops call it for
// every item; without a terminal it does nothing.
void term_drop_pending_key();
// Puts back the terminal mode saved when raw mode began; nothing when raw mode is not active.
// The clean-up of main calls it so that no way out leaves the terminal raw.
void term_restore();
