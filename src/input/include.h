// Include files: the search for #include operands, line-marker and browse-file names, the
// line-marker reader and the -M / -filetree reports.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/filereg.h"
#include "common/increc.h"

// ---- search ----
// The deepest include level that plain reading enters, as the GNU-derived preprocessor's input
// stack of 400 levels holds the source and 399 nested includes: each level is a nested scan, so
// the bound keeps any chain of includes within the stack.
constexpr std::uint32_t kIncludeLevelMax = 399;
// NAME in: the operand as written; out: the path found. True when the file is to be scanned. An
// include that would be read beyond kIncludeLevelMax is reported and skipped (false).
bool inc_find_include_file(std::string& name, bool quoted);
// Resolves the file name of a line marker in place: false when nothing is found (the name stays
// as written).
bool inc_find_marker_file(std::string& name);
// Finds a file named in a browse-information file in the include directories: true with the
// absolute, true-cased path in NAME.
bool inc_find_browse_file(std::string& name);
// Plain reading (no -P) reads each file once per top-level source: the driver starts the set of
// files read at each source and notes every include file it reads.
void inc_begin_source();
void inc_note_read(const FileRecord* record);
// The reading of one top-level source (TOP; a nested file opens none): starts the set of files
// read, and in plain reading with include scanning lets the include search answer from folder
// listings, as the preprocessor's does, in place of a stat for every candidate of every folder.
class IncSourceScope {
public:
    explicit IncSourceScope(bool top);
    ~IncSourceScope();
    IncSourceScope(const IncSourceScope&) = delete;
    IncSourceScope& operator=(const IncSourceScope&) = delete;

private:
    bool probes_ = false;
};

// ---- line markers, reports ----
// After the '#' of a line marker with the next token read: 1, or -1 at the end of input.
int inc_line_marker();
// After a preprocessed source is read its last line marker may have left a marker context
// current: the source's own context CTX (the only one open) takes its stream and text back and
// becomes current again.
void inc_return_to_source(FileContext* ctx);
void rep_include_dependencies();
void rep_include_tree();
