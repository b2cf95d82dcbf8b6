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
// The line count of a file whose reading ended at the line of context REACHED; OPENED is the
// context the file was opened in. Closing lines are no lines of the source: after preprocessing,
// for a source at include level 0, the lines that end the .II text are taken off (the main file's
// end marker, the empty line the GNU-derived preprocessor writes before it, and the line end the
// preprocessor gave an open last line).
std::uint32_t cpp_source_lines(const FileContext* reached, const FileContext* opened);

// Adds 1 to the count of every file in the record's include list.
void file_bump_list_counts(FileRecord* record);

// ---- the parts of a run ----

// True when the text of REC's file ends inside a line (its last byte is no line end). Both
// preprocessors end that line in their output, so there the file has one line more than a plain
// reading counts. The file is looked at once.
bool cpp_file_ends_open(FileRecord* rec);
// Deletes the current .II file when this run created it.
void cpp_remove_output();
