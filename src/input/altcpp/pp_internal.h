// State and internal interfaces of the alternative preprocessor: the run state, input frames,
// macros, the character reader, the #if evaluator and the reports. Only the files of
// src/input/altcpp and the tests include it; preprocess.cpp calls the preprocessor through
// altcpp.h. pp_get_char_nomark (a character with the stringize and paste marks passed over) is
// called nowhere: every reader of a macro body passes the marks itself, with its own set.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/messages.h"

// ---- sizes that produce a message when passed ----
constexpr std::size_t kPpWorkSize = 12288;      // names, directive texts, one expansion
constexpr std::size_t kPpMacroArea = 24576;     // formal parameters and argument texts
constexpr std::size_t kPpMaxIdent = 63;         // characters kept of an identifier
constexpr int kPpMaxParams = 31;
constexpr int kPpMaxCond = 64;                  // conditional stack entries (entry 0: the flag)
constexpr int kPpMaxIncludeDirs = 1000;
// A guard against runaway expansion (macros that expand into each other); chains of distinct
// macros in real code run deeper than a few dozen levels.
constexpr int kPpRecursionCap = 1024;
constexpr std::size_t kPpMaxCandidate = 518;
// Include files nested deeper than this stop the run: only a file that includes itself (or a
// ring of files that include each other) without a guard gets there, and each reading of it
// costs time and output.
constexpr int kPpMaxIncludeDepth = 200;

// Internal bytes of expansion texts; they never reach the output.
constexpr unsigned char PP_STRINGIZE = 0x1C;
constexpr unsigned char PP_OWN_NAME = 0x1D;
constexpr unsigned char PP_PASTE = 0x1E;
// Body bytes: PP_PARAM followed by PP_PARAM_BASE + index stands for a parameter; PP_PARAM twice
// is the byte itself. Every other byte of a body, 0x80 to 0xFF included, is text.
constexpr unsigned char PP_PARAM = 0x1B;
constexpr unsigned char PP_PARAM_BASE = 0x40;

// Conditional level bits.
constexpr std::uint8_t PP_WAS_COMPILING = 1, PP_ELSE_SEEN = 2, PP_TRUE_SEEN = 4;

// Special macro kinds (nargs).
constexpr int PP_OBJECT = -1, PP_INCLUDE_LEVEL = -2, PP_TIMESTAMP = -3, PP_LINE = -4, PP_FILE = -5;

struct PpMacro {
    std::string body;          // encoded body
    bool has_body = false;
    std::string def_file;
    std::uint32_t def_line = 0;
    int nargs = 0;
    bool variadic = false;
    std::string name;
};

enum class PpFrameKind { file, macro, text };

struct PpInputFrame {
    PpFrameKind kind = PpFrameKind::text;
    std::uint32_t line = 0;         // saved line of a file frame while an included file is read
    int unrecur = 0;
    bool arg_flag = false;
    std::uint32_t size = 0;
    long comment_chars = 0;
    std::uint32_t code_lines = 0, line_tokens = 0, directive_lines = 0, cond_lines = 0;
    int depth = 0;                  // include depth of a file frame
    std::string buffer;             // current line of a file, or the text of an expansion
    std::size_t bptr = 0;
    std::vector<int> pushback;      // characters given back, read before the buffer
    std::string text;               // a file's whole text
    std::size_t text_pos = 0;
    bool in_comment_scan = false;   // the digraph scan is inside a block comment
    std::string filename;
    std::string progname;
    bool has_progname = false;
    // A file frame's directory and those of the file frames around it, innermost first, each
    // once: where a quoted include is looked for before the include directories.
    std::vector<std::string> search_dirs;
};

struct PpIncludedFile {
    std::string name;
    bool once = false;
};

struct PpCondLevel {
    std::uint8_t bits = 0;
    std::string file;
    std::uint32_t line = 0;
};

// Thrown to end the run at its recovery point.
struct PpStop {};
// Thrown by the evaluator after it reported an error.
struct PpEvalError {};

struct PpState {
    int status = 0;
    int errors = 0;
    FILE* out = nullptr;
    bool out_is_stdout = false;
    bool out_failed = false;
    std::string outbuf;
    std::vector<std::unique_ptr<PpInputFrame>> frames;
    // Unsigned: the lines after a #line of the largest number C allows count on, as gcc's do.
    std::uint32_t line = 0;
    bool out_of_step = false;
    bool marker_written = false;
    std::string marker_name;
    bool has_marker_name = false;
    std::uint32_t pending = 0;
    int include_level = -1;
    std::unordered_map<std::string, int> open_files;   // file frames on the stack, by name
    std::unordered_set<std::string> recursion_warned;  // files whose recursive include was reported
    std::vector<std::unique_ptr<PpIncludedFile>> included;
    std::unordered_map<std::string, PpIncludedFile*> included_index;
    PpIncludedFile* current_entry = nullptr;
    std::vector<std::string> include_dirs;
    bool compiling = true;
    std::vector<PpCondLevel> cond;
    // options
    bool keep_comments = false, cpp_comments = false, cplusplus = false, no_digraph = false;
    bool silent = false, quiet = false, no_unsafe = false, inc_trace = false, missing_warn = false;
    bool gnu = false, once_allowed = false, pragma_once_defined = false, retry_83 = false;
    bool pragma_once = false;
    // reader
    bool in_string = false;
    bool keep_now = false;
    bool line_comment_out = false;  // a kept // comment was written; its line end is still due
    bool in_directive = false;
    PpInputFrame* last_frame = nullptr;
    // macros
    std::unordered_map<std::string, std::unique_ptr<PpMacro>> macros;
    int recursion = 0;
    std::string outer_name;
    std::string outer_call;
    // sizeof table: sizes and pointer sizes
    std::int16_t type_size[9] = {0, 1, 2, 4, 4, 4, 8, 8, 0};
    std::int16_t ptr_size[9] = {4, 4, 4, 4, 4, 4, 4, 4, 4};
    std::string main_name;
    std::string date_text, time_text;
};

extern PpState g_pp;

// ---- output (pp_run.cpp) ----
void pp_out(char c);
void pp_out(std::string_view text);
void pp_write_line_marker();

// ---- frames and reader (pp_reader.cpp) ----
PpInputFrame* pp_new_frame(PpFrameKind kind, const std::string& name);
PpInputFrame* pp_current();
PpInputFrame* pp_file_frame();           // nearest file frame, or null
int pp_get_char();
void pp_unget(int c);
void pp_push_text(const std::string& text, const std::string& name);
int pp_skip_blanks();                    // next character that is no blank
// Skips the rest of the line through its newline; false at the end of input. A quote hides
// comment openers up to its match or the end of the line.
bool pp_skip_line();
int pp_get_char_nomark();                // skips the internal markers
// The next character of the current frame without reading it: -1 at the end of a macro or text
// frame (which stays on the stack).
int pp_peek_frame();
bool pp_is_letter(int c);
bool pp_is_digit(int c);
bool pp_is_blank(int c);
// Appends the rest of an identifier to OUT; the identifier ends with the frame it is read from.
void pp_read_ident_rest(std::string& out);
void pp_replace_trigraphs(std::string& line, const char* where, std::uint32_t lineno);
void pp_replace_digraphs(std::string& line, bool& in_comment, const char* where,
                         std::uint32_t lineno);
// The nominal name of a file frame: its #line name or its file name.
const std::string& pp_frame_name(const PpInputFrame* f);
void pp_pop_frame();

// ---- reports (pp_reader.cpp) ----
[[noreturn]] void pp_fatal(const char* fmt, const std::string& arg);
void pp_error(const char* fmt, const std::string& arg);
void pp_error_num(const char* fmt, long arg);
void pp_warning(const char* fmt, const std::string& arg);
void pp_report(const char* kind, const std::string& message, bool text_ends_line);

// ---- lexical helpers (pp_macro.cpp) ----
// Copies a number starting with C; returns the character after it.
int pp_copy_number(int c, std::string& out);
// Copies a literal opened by QUOTE (already read), the closing quote included. IN_BODY selects
// the message for an unterminated literal of a macro body.
void pp_copy_literal(int quote, std::string& out, bool in_body);

// ---- macros (pp_macro.cpp) ----
PpMacro* pp_lookup(const std::string& name);
PpMacro* pp_define_or_delete(const std::string& name, bool del);
void pp_do_define();
void pp_do_undef();
void pp_define_option(const std::string& text);
void pp_undef_option(const std::string& name);
void pp_init_predefined();
// Expansion for the line loop: C is the first character of an identifier; returns the next
// character.
int pp_expand_identifier(int c);
// Expands MACRO (its name was read, the next character is unread). False when it was not
// expanded (a function-like name without arguments); nothing was written then.
bool pp_expand_macro(PpMacro* m);
// Whether the identifier NAME, just read, is to be expanded: its macro or null.
PpMacro* pp_macro_to_expand(const std::string& name, bool own_marked);

// ---- the #if evaluator (pp_eval.cpp) ----
std::int32_t pp_eval_if();
void pp_set_type_sizes(const std::string& option);

// ---- directives (pp_run.cpp, pp_include.cpp) ----
void pp_do_include();
void pp_push_file(std::string text, std::uint32_t size, const std::string& name);
void pp_end_of_file();
// Reads the whole of F, at most LIMIT bytes, in the preprocessors' text mode
// (text_mode_source_filter); SIZE, when given, receives the size as stored.
bool pp_read_text_file(FILE* f, std::string& text, std::uint32_t* size, std::uint64_t limit = UINT64_MAX);
// Test hook: evaluates EXPR as the rest of an #if line in a fresh state (after OPTIONS).
std::int32_t pp_eval_string(const std::string& expr, const std::vector<std::string>& options);
