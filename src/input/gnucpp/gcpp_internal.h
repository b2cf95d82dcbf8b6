// Run state, records and internal interfaces of the GNU-derived preprocessor. Everything here
// belongs to one run: gcpp_reset_run_state sets it at the start of a run and again after the
// registry's clean-up at its end, so nothing of one source's run is seen by the next. Only the
// files of src/input/gnucpp and the tests include it; the rest of the program calls the
// preprocessor through gnucpp.h. Called nowhere: gcpp_discard_comments and gcpp_change_newlines
// (the scanner drops comments and newlines of macro arguments as it reads them) and gcpp_index0
// (a memchr, which the scanners call directly).
#pragma once
#include <sys/stat.h>

#include <cstdarg>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <cstdio>
#include <ctime>

#include "common/messages.h"
#include "input/gnucpp/gnucpp.h"
#include "input/gnucpp/xmem.h"

using GcppUchar = unsigned char;

struct GcppFileBuffer;
struct GcppDirective;
struct GcppHashNode;
struct GcppIncludeFile;
struct GcppIncludeDir;

// Thrown by gcpp_exit wherever the preprocessor would end the process; gcpp_run catches it and
// makes the run's result 1.
struct GcppExit {};

// ---- sizes of the tables ----
constexpr int GCPP_INPUT_STACK_MAX = 400;
// How many levels of the input stack one file may hold at once. Real headers re-enter
// themselves a few times (limits.h twice, counter loops); the limit stops a file that
// includes itself without a guard long before its readings multiply.
constexpr int GCPP_FILE_LEVELS_MAX = 64;
constexpr int GCPP_HASHSIZE = 1403;          // macros
constexpr int GCPP_INCLUDE_HASHSIZE = 61;    // include files, file identities, bypass entries
constexpr int GCPP_ASSERTION_HASHSIZE = 37;  // assertions
constexpr int GCPP_FNAME_HASHSIZE = 37;      // #line names

// ---- node types of the macro and assertion tables ----
enum : std::int32_t {
    GCPP_T_SPECLINE = 20,
    GCPP_T_DATE = 21,
    GCPP_T_FILE = 22,
    GCPP_T_BASE_FILE = 23,
    GCPP_T_INCLUDE_LEVEL = 24,
    GCPP_T_SIZE_TYPE = 26,
    GCPP_T_PTRDIFF_TYPE = 27,
    GCPP_T_WCHAR_TYPE = 28,
    GCPP_T_USER_LABEL_PREFIX_TYPE = 29,
    GCPP_T_REGISTER_PREFIX_TYPE = 30,
    GCPP_T_IMMEDIATE_PREFIX_TYPE = 31,
    GCPP_T_TIME = 32,
    GCPP_T_CONST = 33,
    GCPP_T_MACRO = 34,
    GCPP_T_SPEC_DEFINED = 36,
    GCPP_T_PCSTRING = 37,
};

// ---- directive types (rows of the directive table) ----
enum : std::int32_t {
    GCPP_D_DEFINE = 1,
    GCPP_D_INCLUDE = 2,
    GCPP_D_INCLUDE_NEXT = 3,
    GCPP_D_IMPORT = 4,
    GCPP_D_IFDEF = 5,
    GCPP_D_IFNDEF = 6,
    GCPP_D_IF = 7,
    GCPP_D_ELSE = 8,
    GCPP_D_PRAGMA = 9,
    GCPP_D_ELIF = 10,
    GCPP_D_UNDEF = 11,
    GCPP_D_LINE = 12,
    GCPP_D_ERROR = 13,
    GCPP_D_WARNING = 14,
    GCPP_D_ENDIF = 15,
    GCPP_D_SCCS = 16,
    GCPP_D_IDENT = 17,
    GCPP_D_ASSERT = 18,
    GCPP_D_UNASSERT = 19,
};

// Spelling codes of the # and ## operators in a definition.
enum : std::int32_t {
    GCPP_SHARP_TOKEN = 0x23,
    GCPP_WHITE_SHARP_TOKEN = 0x24,
    GCPP_PERCENT_COLON_TOKEN = 0x25,
    GCPP_WHITE_PERCENT_COLON_TOKEN = 0x26,
};

// A line number. Unsigned, so that the lines after a #line of the largest number C allows
// (2147483647) count on as gcc's do: a file level holds fewer than 2^31 bytes, so the count
// stays below 2^32.
using GcppLine = std::uint32_t;

// ---- records ----

// One open conditional.
struct GcppIfFrame {
    GcppIfFrame* next;
    const char* fname;          // nominal name when opened
    GcppLine lineno;
    std::int32_t if_succeeded;  // a group of it has been taken
    const GcppUchar* control_macro;  // name of an #ifndef guard at the start of a file, or null
    std::int32_t type;          // GCPP_D_IF, GCPP_D_ELIF or GCPP_D_ELSE
    std::uint8_t skipped_guard;  // an #ifndef first in its file whose group was skipped
};

// One use of a parameter in a macro body.
struct GcppReflist {
    GcppReflist* next;
    std::int32_t stringify;   // 0 or a spelling code
    std::int32_t raw_before;  // ## before the use: 0 or a spelling code
    std::int32_t raw_after;   // ## after the use: 0 or a spelling code
    std::uint8_t rest_args;
    std::int32_t nchars;      // literal characters of the expansion before this use
    std::int32_t argno;       // parameter index from 0
};

// A macro definition. Every part is a registry block: the record, `expansion`, `argnames` and
// the pattern nodes.
struct GcppDefinition {
    std::int32_t nargs;       // -1 object-like
    std::int32_t length;      // bytes of `expansion`
    std::int32_t predefined;  // defined from the command line or at start-up
    GcppUchar* expansion;     // the body; literal text between the parameter uses
    std::int32_t line;        // where it was defined
    const char* file;
    std::uint8_t rest_args;   // the last parameter is variadic
    GcppReflist* pattern;
    GcppUchar* argnames;      // parameter names in their written order, joined by ", "
};

// One word of an assertion answer. In #if tests `name` points into the expression text.
struct GcppTokenList {
    GcppTokenList* next;
    GcppUchar* name;
    std::int32_t length;
};

// The answers of one assertion predicate.
struct GcppAssertionValue {
    GcppAssertionValue* next;
    GcppTokenList* tokens;
};

union GcppHashValue {
    const char* cpval;             // GCPP_T_CONST text
    GcppDefinition* defn;          // GCPP_T_MACRO
    GcppAssertionValue* aschain;   // assertion answers
};

// An entry of the macro table (and, in the same layout, of the assertion table).
struct GcppHashNode {
    GcppHashNode* next;
    GcppHashNode* prev;
    GcppHashNode** bucket_hdr;  // the chain head, fixed when the node is deleted
    std::int32_t type;
    std::int32_t length;
    GcppUchar* name;            // stored inline after the node, zero-terminated
    GcppHashValue value;
};

// A nominal name set by #line (table of 37 chains); the text is stored inline after it.
struct GcppFileNameNode {
    GcppFileNameNode* next;
    std::int32_t length;
    char* fname;
};

// `header.gcc` maps.
struct GcppNameMap {
    GcppNameMap* next;
    char* map_from;
    char* map_to;
};

struct GcppNameMapList {
    GcppNameMapList* next;
    char* map_list_name;
    GcppNameMap* map_list_map;
};

// One search directory.
struct GcppIncludeDir {
    GcppIncludeDir* next;
    std::int32_t c_system_include_path;
    GcppNameMap* name_map;
    std::int32_t got_name_map;
    struct stat st;
    char* fname;  // simplified, ending in '/', or empty for the current directory; inline
};

// One file that has been opened (table of 61 chains).
struct GcppIncludeFile {
    GcppIncludeFile* next;
    GcppIncludeFile* next_ofile;
    char* fname;
    const GcppUchar* control_macro;  // null none, "" never again, else the guard macro
    std::int32_t deps_output;
    struct stat st;
    std::int32_t open_levels;      // levels of the input stack that read this file now
};

struct GcppBypassEntry {
    GcppBypassEntry* next;
    char* fname;
    GcppIncludeDir* searchptr;
};

// One input level, or an output buffer (then `lineno` is the output line, `length` the size
// allocated and `bufp` the write position).
struct GcppFileBuffer {
    const char* fname;          // as opened; null for a macro expansion or temporary level
    const char* nominal_fname;  // for messages and line markers, changed by #line
    GcppIncludeFile* inc;       // null for the main file
    GcppIncludeDir* dir;        // where it was found, for #include_next
    GcppLine lineno;
    std::int32_t length;
    std::int32_t comment_chars;
    std::int32_t directive_lines;
    std::int32_t cond_lines;
    GcppUchar* buf;             // the text, followed by a zero byte
    GcppUchar* bufp;
    GcppHashNode* macro;        // the macro whose expansion this is; null for files
    GcppIfFrame* if_stack;      // the conditional stack when the level was entered
    GcppUchar* free_ptr;        // freed when the level is left
    std::uint8_t system_header_p;  // 0 ordinary, 1 system header, 2 C system header from C++
    std::uint8_t guard_skipped;    // the whole text was one skipped #ifndef group
};

// Handler of a directive: (operand start, operand end, output buffer, row) -> 0.
using GcppDirectiveHandler = int (*)(GcppUchar*, GcppUchar*, GcppFileBuffer*, const GcppDirective*);

struct GcppDirective {
    std::int32_t length;  // -1 ends the table
    GcppDirectiveHandler handler;
    const char* name;
    std::int32_t type;
    std::uint8_t angle_brackets;
    std::uint8_t traditional_comments;
    std::uint8_t pass_thru;  // 0 never copied, 1 with -dN or -dD, 2 always
};

// ---- options of one run ----
enum : std::int32_t { GCPP_DUMP_NONE = 0, GCPP_DUMP_NAMES = 1, GCPP_DUMP_DEFINITIONS = 2, GCPP_DUMP_ONLY = 3 };

struct GcppOptions {
    std::uint8_t pedantic;
    std::uint8_t pedantic_errors;
    std::uint8_t inhibit_warnings;     // -w
    std::uint8_t warnings_are_errors;  // -Werror
    std::uint8_t warn_trigraphs;
    std::uint8_t warn_comments;
    std::uint8_t warn_traditional;
    std::uint8_t warn_undef;
    std::uint8_t warn_import;
    std::uint8_t no_line_directives;   // -P
    std::uint8_t put_out_comments;     // -C
    std::uint8_t print_include_names;  // -H
    std::uint8_t missing_include_warn; // -M
    std::int32_t dump_macros;          // GCPP_DUMP_...
    std::uint8_t debug_output;         // -g3
    std::uint8_t traditional;
    std::uint8_t cplusplus;
    std::uint8_t cplusplus_comments;   // // comments accepted
    std::uint8_t objc;
    std::uint8_t lang_asm;
    std::uint8_t c89;
    std::uint8_t no_trigraphs;         // trigraphs are not replaced
    std::uint8_t dollars_in_ident;
    std::uint8_t no_output;            // output suppressed (-dM, -imacros files)
    std::uint8_t no_record_file;       // file recording suppressed (-imacros, -include files)
    std::uint8_t ignore_srcdir;        // -I-
    std::uint8_t ifoutput;             // -ifoutput
    std::uint8_t lint;
    std::uint8_t no_precomp;
    std::uint8_t inhibit_predefs;
    std::uint8_t no_standard_includes;            // -nostdinc
    std::uint8_t no_standard_cplusplus_includes;  // -nostdinc++
    std::uint8_t verbose;              // -v
    std::uint8_t quote_8p3;            // -D__8P3__: the 8.3 retry of include names
    std::uint8_t done_initializing;
    std::uint8_t assertions_flag;      // #name(answer) groups are copied unexpanded
    std::int32_t print_deps;           // 0 off, 1 DEPENDENCIES_OUTPUT, 2 SUNPRO_DEPENDENCIES
};

// ---- run state ----
extern GcppOptions g_gcpp_opt;

extern GcppFileBuffer g_gcpp_instack[GCPP_INPUT_STACK_MAX];
extern std::int32_t g_gcpp_indepth;  // innermost level, -1 when empty
extern GcppFileBuffer g_gcpp_outbuf;
extern FILE* g_gcpp_out_file;
extern const char* g_gcpp_out_fname;
extern FILE* g_gcpp_pcp_outfile;
extern std::int32_t g_gcpp_errors;
// Set once the depth error was printed in this run: a nesting that reaches the limit would
// otherwise repeat it at every level that unwinds.
extern std::uint8_t g_gcpp_depth_reported;
extern const char* g_gcpp_progname;
extern const char* g_gcpp_wchar_type;  // "int", "__wchar_t" in C++ mode

extern GcppUchar g_gcpp_is_idchar[256];
extern GcppUchar g_gcpp_is_idstart[256];
extern GcppUchar g_gcpp_is_hor_space[256];
extern GcppUchar g_gcpp_is_space[256];
extern const char* g_gcpp_char_name[256];

extern GcppHashNode* g_gcpp_hashtab[GCPP_HASHSIZE];
extern GcppHashNode* g_gcpp_assertion_hashtab[GCPP_ASSERTION_HASHSIZE];
extern GcppIncludeFile* g_gcpp_include_hashtab[GCPP_INCLUDE_HASHSIZE];
extern GcppIncludeFile* g_gcpp_include_ino_hashtab[GCPP_INCLUDE_HASHSIZE];
extern GcppBypassEntry* g_gcpp_include_bypass_hashtab[GCPP_INCLUDE_HASHSIZE];
extern GcppFileNameNode* g_gcpp_fname_hashtab[GCPP_FNAME_HASHSIZE];
extern GcppNameMapList* g_gcpp_map_list;
// Empties the look-up beside g_gcpp_map_list (with the list, at the reset of a run).
void gcpp_clear_name_map_index();
// A table of the 256 byte values: true for every byte but STOPS (the scanners pass runs of
// bytes that need no attention in one step).
inline std::array<bool, 256> gcpp_bytes_except(std::initializer_list<unsigned char> stops)
{
    std::array<bool, 256> t{};
    t.fill(true);
    for (unsigned char c : stops) t[c] = false;
    return t;
}
// The newlines in [FROM, TO), eight bytes at a time (comments are long).
int gcpp_count_newlines(const GcppUchar* from, const GcppUchar* to);
// gcpp_open_include_file's result for a file whose text is kept from an earlier run: no
// descriptor is open, and gcpp_include_file takes the kept text.
constexpr int GCPP_CACHED_TEXT = 0x7fffffff;
// Starts a run for the kept texts (each is checked against its file once per run).
void gcpp_text_cache_new_run();
// A file that the run writes: what the include search and the kept texts hold of it goes.
void gcpp_note_written(const char* fname);
extern GcppIfFrame* g_gcpp_if_stack;

// Search list and its markers; the side chains of -isystem and -idirafter/-iwithprefix.
extern GcppIncludeDir* g_gcpp_include;
extern GcppIncludeDir* g_gcpp_first_bracket_include;
extern GcppIncludeDir* g_gcpp_first_system_include;
extern GcppIncludeDir* g_gcpp_last_include;
extern GcppIncludeDir* g_gcpp_before_system;
extern GcppIncludeDir* g_gcpp_last_before_system;
extern GcppIncludeDir* g_gcpp_after_include;
extern GcppIncludeDir* g_gcpp_last_after_include;
extern const char* g_gcpp_include_prefix;  // -iprefix
extern std::int32_t g_gcpp_system_include_depth;

// Dependency text.
extern char* g_gcpp_deps_buffer;
extern std::int32_t g_gcpp_deps_allocated_size;
extern std::int32_t g_gcpp_deps_size;
extern std::int32_t g_gcpp_deps_column;

// Per-argument pending items of the command line (argc slots each).
extern char** g_gcpp_pend_files;       // -imacros
extern char** g_gcpp_pend_defs;        // -D
extern char** g_gcpp_pend_undefs;      // -U
extern char** g_gcpp_pend_assertions;  // -A
extern char** g_gcpp_pend_includes;    // -include
extern char** g_gcpp_pend_assertion_options;

// Kept for the whole process (not reset between runs).
extern std::int32_t g_gcpp_import_warned;
extern std::int32_t g_gcpp_max_include_len;
extern std::int32_t g_gcpp_input_file_stack_tick;  // changes of the input stack
extern std::int32_t g_gcpp_last_error_tick;        // tick when "In file included" was printed

// Sets every item of the run state to its start value (the -lang-c state, -noprecomp and
// -Wimport on, `$` in identifiers, empty tables and chains, no input level).
void gcpp_reset_run_state();

// ---- registry copies and names ----
char* gcpp_savestring(const char* text);
const char* gcpp_base_name(const char* name);
bool gcpp_absolute_filename(const char* name);
std::size_t gcpp_simplify_filename(char* name);

// ---- ends of a run ----
[[noreturn]] void gcpp_exit();
[[noreturn]] void gcpp_fatal(const char* fmt, ...) VW_PRINTF(1, 2);
[[noreturn]] void gcpp_fancy_abort();
[[noreturn]] void gcpp_memory_full();
void gcpp_perror_with_name(const char* name);
[[noreturn]] void gcpp_pfatal_with_name(const char* name);

// ---- diagnostics: standard error and the log, in the "%s:%d: " form ----
void gcpp_error(const char* fmt, ...) VW_PRINTF(1, 2);
void gcpp_error_from_errno(const char* name);
// "macro or `#include' recursion too deep", printed once per run; every time it counts as an error.
void gcpp_error_too_deep();
void gcpp_warning(const char* fmt, ...) VW_PRINTF(1, 2);
void gcpp_error_with_line(GcppLine line, const char* fmt, ...) VW_PRINTF(2, 3);
void gcpp_warning_with_line(GcppLine line, const char* fmt, ...) VW_PRINTF(2, 3);
void gcpp_pedwarn(const char* fmt, ...) VW_PRINTF(1, 2);
void gcpp_pedwarn_with_line(GcppLine line, const char* fmt, ...) VW_PRINTF(2, 3);
void gcpp_pedwarn_with_file_and_line(const char* file, GcppLine line, const char* fmt, ...)
    VW_PRINTF(3, 4);
GcppLine gcpp_line_for_error(GcppLine line);
const char* gcpp_my_strerror(int number);

// ---- tables ----
std::uint32_t gcpp_hashf(const GcppUchar* name, int len, int hashsize);
GcppHashNode* gcpp_install(const GcppUchar* name, int len, int type, GcppHashValue value,
                           int hash);
GcppHashNode* gcpp_lookup(const GcppUchar* name, int len, int hash);
void gcpp_delete_macro(GcppHashNode* hp);
// The chains of g_gcpp_hashtab are changed only through gcpp_install and gcpp_delete_macro,
// which keep the look-up index beside them; the reset of a run clears it.
void gcpp_clear_macro_index();
void gcpp_grow_outbuf(GcppFileBuffer* obuf, int needed);
void gcpp_dump_single_macro(GcppHashNode* hp, FILE* of);
void gcpp_dump_all_macros();
void gcpp_initialize_char_syntax();
void gcpp_initialize_builtins(GcppFileBuffer* inp, GcppFileBuffer* outp);
const std::tm* gcpp_timestamp();

// ---- command-line definitions, search chains, dependency text ----
void gcpp_make_definition(const char* text);
void gcpp_make_undef(const char* name, GcppFileBuffer* op);
void gcpp_make_assertion(const char* option, const char* text);
GcppIncludeDir* gcpp_new_include_prefix(GcppIncludeDir* prev, const char* prefix,
                                        const char* name);
void gcpp_append_include_chain(GcppIncludeDir* first, GcppIncludeDir* last);
void gcpp_deps_output(const char* text, int spacer);

// ---- #if expressions ----
// Value of the expression in `text` (ended by a newline or a zero byte); 0 after an error.
std::int32_t gcpp_parse_if_expression(const GcppUchar* text);
// The value of the escape after a backslash; advances *p. -2 for a backslash-newline, 0 at the
// end of the text (not advanced).
int gcpp_parse_escape(const GcppUchar** p, std::int32_t result_mask);

// ---- the run, its scanner, directives and includes ----
void gcpp_scan(GcppFileBuffer* op, int output_marks);
// The end of the name that begins at p. Backslash-newlines inside it are moved behind it, so
// the name stands contiguous from p and the lines it spans still end up counted after it.
GcppUchar* gcpp_skip_name(GcppUchar* p, GcppUchar* limit);
int gcpp_handle_directive(GcppFileBuffer* ip, GcppFileBuffer* op);
void gcpp_output_line_marker(GcppFileBuffer* ip, GcppFileBuffer* op, int conditional,
                             int file_change);
// The row of the directive table with the given type.
const GcppDirective* gcpp_find_directive(int type);
void gcpp_pass_thru_directive(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op,
                              const GcppDirective* keyword);
// A null output buffer marks the definition as predefined (command line, start-up).
int gcpp_do_define(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op,
                   const GcppDirective* keyword);
int gcpp_do_undef(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op,
                  const GcppDirective* keyword);
int gcpp_do_assert(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op,
                   const GcppDirective* keyword);
int gcpp_check_assertion(const GcppUchar* name, int sym_length, int tokens_specified,
                         GcppTokenList* tokens);
GcppFileBuffer gcpp_expand_to_temp_buffer(const GcppUchar* buf, const GcppUchar* limit,
                                          int output_marks, int assertions);

// ---- definitions, conditionals, expansion, other directives, include files ----
// While a macro's expansion is being read its node has this type, so the scanner leaves its
// name alone (writing the "\n-" mark before it when output_marks is set). Whoever pops a level
// whose `macro` is set gives the node back the type GCPP_T_MACRO and frees `free_ptr`.
// Marks inside macro levels: "\n-" before a name that must not be expanded again; "\n " a
// token boundary. With output_marks the scanner copies both; without, "\n-" is dropped and
// "\n " becomes one blank. Neither reaches the output file.
constexpr std::int32_t GCPP_T_DISABLED = 35;

struct GcppCreatedDefinition {
    GcppDefinition* defn;  // null after an error
    GcppUchar* symnam;
    std::int32_t length;
};

int gcpp_do_line(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_error(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_warning(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_ident(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_sccs(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_pragma(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_unassert(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_if(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_xifdef(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_elif(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_else(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_endif(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);
int gcpp_do_include(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* kw);

int gcpp_check_macro_name(const GcppUchar* symname, const char* usage);
// Expands the macro `hp` whose name the scanner has just read at the innermost level; for a
// function-like macro the scanner has also read the "(" that follows it.
void gcpp_expand_macro(GcppHashNode* hp, GcppFileBuffer* op);
int gcpp_discard_comments(GcppUchar* start, int length, int newlines);
int gcpp_change_newlines(GcppUchar* start, int length);

int gcpp_open_include_file(char* filename, GcppIncludeDir* searchptr, const GcppUchar* importing,
                           GcppIncludeFile** pinc);
void gcpp_include_file(int f, GcppIncludeFile* inc, GcppFileBuffer* op, int system_header_p,
                       GcppIncludeDir* dirptr);
void gcpp_write_output();

// ---- the run driver and the scanner's helpers ----
// Text-mode reading of a file's bytes in place (text_mode_source_filter: CR LF and a lone CR
// read as LF, a Ctrl-Z ends the text only as the last byte); returns the new length. Every
// source and include file goes through it, so a backslash before CR LF splices the line as it
// does before LF.
std::int32_t gcpp_text_mode(GcppUchar* buf, std::int32_t length);
void gcpp_trigraph_pcp(GcppFileBuffer* buf);
const char* gcpp_index0(const char* s, int c, std::size_t n);
