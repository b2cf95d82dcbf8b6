// The file registry (one record per distinct file), file contexts (the include stack) and the
// source reader that reads a context from its stream or from an in-memory copy.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/blocks.h"

struct IncludeNode;
struct IncludeRef;

struct FileRecord {
    FileRecord* next = nullptr;      // next record of g_file_list
    IncludeRef* includes = nullptr;  // source: every file it includes; include: its direct includes
    IncludeNode* tree = nullptr;     // root of the include tree (file = this record, id 0)
    std::string name;                // file name with extension; empty for the pseudo file
    std::string dir;                 // absolute directory with a trailing '/'
    std::uint32_t FTIME = 0;
    std::uint32_t SIZE = 0;
    std::uint32_t CBYTES = 0;
    std::uint32_t LINES = 0;
    std::uint32_t LOC = 0;
    std::uint32_t PP_LINES = 0;
    std::uint32_t PP_COND = 0;
    std::uint32_t CNT = 0;
    std::uint32_t MCNT = 0;
    std::uint32_t FLAG = 0;          // 1 scanned source, 2 included, 4 name shared or pseudo file
    std::uint32_t id = 0;
    std::uint32_t mark = 0;
    std::uint8_t html_linked = 0;
    std::uint8_t rtf_linked = 0;
    std::uint64_t scanned_bytes = 0;  // 64 bits: a source including big headers often passes 4 GiB
    std::uint64_t scanned_lines = 0;
    std::uint32_t include_count = 0;
    std::uint32_t inclusion_sum = 0;
    // Look-up index beside `includes` (file -> its entry), kept by the include bookkeeping.
    std::unordered_map<const FileRecord*, IncludeRef*> include_index;
    std::uint8_t read_this_run = 0;  // looked up while a source was open (not only restored)
    std::uint8_t funcdef_place = 0;  // named by a -funcdef= item (WUF); marked scanned after the sources
    std::int64_t own_lines = -1;     // its line count as stored; -1 not counted yet
    std::uint8_t not_found = 0;      // named by a line marker, found under no name tried
};

constexpr std::uint32_t FILE_SCANNED = 1;
constexpr std::uint32_t FILE_INCLUDED = 2;
constexpr std::uint32_t FILE_NAME_SHARED = 4;

// One open conditional of a file read without preprocessing (which of its branches are read
// depends on the brace depth, src/input/cond_braces.h). The frames form a list from the innermost
// outwards; a frame is never changed once made, so a saved read position keeps the stack by
// holding its innermost frame.
struct CondBraces {
    std::int32_t depth_at_if = 0;      // the brace depth at the #if
    std::uint64_t tokens_at_branch = 0;  // the file's CondText::tokens where the branch read began
    std::uint32_t level = 1;           // 1 for the outermost open conditional
    // Conditionals opened inside this one beyond the nesting that is followed (all their
    // branches are read), so that a file of unclosed #if lines cannot grow the list without end.
    std::uint32_t untracked = 0;
    const FileRecord* record = nullptr;  // the file of the context that opened it
    std::shared_ptr<const CondBraces> outer;
};

// The text of a file read so far as the conditionals of plain reading see it: how many tokens it
// has and whether the last one leaves a declaration open (is none of ';', '{' and '}').
// The in-memory text of a file: a file's bytes are one of the large tables of a run.
using SourceText = std::vector<unsigned char, BlockBufferAllocator<unsigned char>>;

struct CondText {
    std::uint64_t tokens = 0;
    std::uint8_t open = 0;          // the last token left a declaration open
    std::uint8_t plain = 0;         // the open text holds a word or mark that is no macro's
    std::uint8_t after_macro = 0;   // the last token was a word that looks like a macro
    std::uint32_t group_depth = 0;  // parentheses open in that word's group
};

// The nesting of conditionals that is followed; deeper ones are only counted.
constexpr std::uint32_t COND_MAX_LEVELS = 1024;

struct FileContext {
    FileContext* next = nullptr;     // the next deeper context
    FileContext* prev = nullptr;     // the next outer context
    FILE* stream = nullptr;
    FileRecord* record = nullptr;
    std::uint32_t size = 0;
    // As far as the stream is read: the size its file had when it was opened.
    std::uint64_t read_limit = UINT64_MAX;
    std::int64_t saved_pos = 0;      // read position when a deeper context was pushed
    std::uint32_t comment_bytes = 0;
    std::uint32_t line = 1;
    std::uint32_t code_lines = 0;
    std::uint32_t directive_lines = 0;
    std::uint32_t cond_lines = 0;
    std::uint8_t code_on_line = 0;
    std::uint8_t last_line_code = 0;
    std::uint32_t phys_lines = 1;
    char pushback = ' ';
    std::uint8_t has_pushback = 0;
    std::uint8_t replay = 0;
    std::int32_t brace_depth = 0;
    std::shared_ptr<const CondBraces> cond_braces;  // open conditionals (plain reading)
    CondText cond_text;                              // the text read, for cond_braces
    std::uint8_t in_directive = 0;
    // A token other than the newline has been read on the current line: a '#' then is an
    // operator, no directive (only the first token of a line begins one).
    std::uint8_t token_on_line = 0;
    std::uint8_t extern_c_blocks = 0;
    std::uint8_t in_memory = 0;
    // In-memory copy (preprocessor output): the bytes, the read position and the end.
    SourceText mem_buffer;
    std::size_t mem_end = 0;
    std::size_t mem_pos = 0;
    // Where reading goes on when this context is popped: the context current when it was
    // pushed (the outer one, or the marker context that stood in for it), with the file name
    // and record that were current then.
    FileContext* resume = nullptr;
    FileRecord* resume_record = nullptr;
    std::string resume_name;
    // Of the marker context: the context of the stack it stands in for.
    FileContext* stands_for = nullptr;
};

struct DirStat {
    DirStat* next = nullptr;
    std::string name;
    // Sums over the directory's files: 64 bits, so that a big tree does not wrap.
    std::uint64_t files = 0, size = 0, scanned_size = 0, lines = 0, scanned_lines = 0;
    std::uint32_t items = 0;
    std::uint64_t code_bytes = 0, loc = 0;
};

extern FileRecord* g_file_list;
extern DirStat* g_dir_list;
extern FileContext* g_context_stack;
extern FileContext* g_cur_file;
extern std::string g_cur_file_name;
extern FileRecord* g_cur_record;
extern FileRecord* g_main_record;
extern FileContext* g_top_file;
// Start values of the contexts above: no file open or current (nothing is closed or freed).
void src_reset();
// Stands in for the context of a source while a line marker names another file (it reads the
// same stream).
extern FileContext g_marker_context;
extern const char* const kUserDefinedName;  // "user defined name": the pseudo file's directory

// ---- registry ----
FileRecord* filereg_lookup(const std::string& name);
void filereg_sort(bool by_dir);
bool filereg_any_scanned();
void filereg_clear_marks();
// Frees every record (the clean-up of each program).
void filereg_free_all();
DirStat* dirlist_lookup(const std::string& dir);
void dirlist_sort();
void dirlist_free_all();

// ---- contexts ----
void ctx_init(FileContext* ctx);
FileContext* src_push_file(const std::string& name);
FileContext* src_pop_file();
// True when the file of that absolute path is open in a context of the include stack.
bool src_path_open(const std::string& abs);

// ---- source reader ----
// Reads the rest of the open stream into the context's in-memory copy, which the reader then
// uses; false (the stream stays the source) when there is no stream or the read fails.
bool src_load_whole(FileContext* ctx);
// Makes a freshly opened stream unbuffered, for a file that src_load_whole reads in one go: the
// read then goes straight into the copy, and the C library allocates no buffer of its own (nor
// asks the system for the file's block size to do so). Call before any other use of the stream.
void src_read_whole_unbuffered(FileContext* ctx);
// Gives back the text buffer that a closed file leaves for the next one (the sources are read).
void src_drop_spare_text();
// Reads the rest of STREAM into TEXT, in the buffer a closed file left (sized for SIZE_HINT
// bytes, grown only when the stream holds more); false on a read error (errno tells), the buffer
// then kept for the next file. Closing the file that takes TEXT keeps it for the next one.
bool src_read_rest(FILE* stream, std::size_t size_hint, SourceText& text, std::uint64_t max = UINT64_MAX);
int src_ungetc(FileContext* ctx, int c);
std::int64_t src_tell(FileContext* ctx);
int src_seek(FileContext* ctx, std::int64_t offset, int whence);
// A context's read position with the counters the scanner keeps beside it, so that text read
// after it can be read a second time with the same counts and line numbers.
struct SrcReadPos {
    std::int64_t pos = 0;
    std::uint32_t line = 0, phys_lines = 0, code_lines = 0, comment_bytes = 0;
    std::uint8_t code_on_line = 0, last_line_code = 0, has_pushback = 0, in_directive = 0;
    std::uint8_t token_on_line = 0, extern_c_blocks = 0;
    char pushback = ' ';
    std::int32_t brace_depth = 0;
    std::shared_ptr<const CondBraces> cond_braces;
    CondText cond_text;
};
SrcReadPos src_read_pos(FileContext* ctx);
// Puts the counters of AT back into CTX; the caller seeks to AT.pos.
void src_restore_counters(FileContext* ctx, const SrcReadPos& at);
// The read position of the current file, for a look-ahead that reads its text a second time.
struct SrcMark {
    FileContext* ctx = nullptr;
    SrcReadPos at;
};
SrcMark src_mark();
// Goes back to a mark: false (nothing changed) when the current file is another context by now
// (an include or a line marker took its place; the position is no position of that one) or the
// position cannot be reached.
bool src_rewind(const SrcMark& mark);
int src_eof(FileContext* ctx);
int src_close(FileContext* ctx);
