// The preprocessor invocation: the argument vector built from the options, the name and
// placement of the .II file, the run of the chosen preprocessor and the loading of its output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/filereg.h"

struct FileContext;
struct FileRecord;

// Preprocesses the current file context's source into its .II file and loads that file into the
// context's in-memory copy. 0: loaded; -2: the .II file could not be opened; -3: not run (the
// name clashes with a source, a directory or a link); other values: the preprocessor's error
// result. A result of -1 (out of memory) is a fatal stop.
int cpp_run_preprocessor();

// Opens the file of CTX (FULL: its directory and name) for reading, before any other use of the
// stream. Without preprocessing the reader loads the file whole at once, so the stream gets no
// buffer of its own; with it the preprocessor reads the file itself. One seek before any read
// lets the C library keep the offset, so the scanner's tell per word costs no system call.
// False (errno set) when the file cannot be opened.
bool cpp_open_source(FileContext* ctx, const std::string& full);
// The line count of the file whose text context CTX read: its own, as stored, whatever line
// numbers a #line directive or a marker gave its lines (so a #line never gives a file lines it
// does not have, nor the file it names any). Plain reading counts the text in memory; after
// preprocessing the file is counted on disk (cpp_file_lines).
std::uint32_t cpp_source_lines(const FileContext* ctx);
// A file's line count as stored, as the scanner counts lines: one more than its line ends (LF,
// CR LF, a lone CR). Counted once per file, on a regular file only (else 1).
std::uint32_t cpp_file_lines(FileRecord* rec);
// The line ends in SIZE bytes at TEXT; *AFTER_CR carries a CR at the end of one piece to the next.
std::uint32_t cpp_count_line_ends(const unsigned char* text, std::size_t size, bool* after_cr);

// Adds 1 to the count of every file in the record's include list.
void file_bump_list_counts(FileRecord* record);

// ---- the parts of a run ----

// Deletes the current .II file when this run created it.
void cpp_remove_output();
