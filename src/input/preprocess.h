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

// ---- the parts of a run, for callers and tests ----

// The .II name of a source file: its name without directory and extension + ".II", placed in
// the -v directory when one was given.
std::string cpp_out_name_for(const std::string& source_name);
// The arguments for one run (program name first, input and output last); GNU selects the
// arguments of the GNU-derived preprocessor, else those of the alternative one.
std::vector<std::string> cpp_build_args(bool gnu, const std::string& input, const std::string& output);
// Number of arguments that the C++ alternative operator definitions add.
int cpp_count_alt_tokens();

// Checks that OUT_NAME may be written for SOURCE (directory + name): 0 when it may, else the
// message is printed and the result is -3. Without -K only a file this run wrote is checked (any
// other existing name is left alone and another name taken): it is refused when it reaches a
// source. With -K so is a name that is no regular file, in words that say what it is: a folder,
// a symbolic link, a FIFO, a device, or "no regular file".
int cpp_check_out_name(const std::string& source, const std::string& out_name);
// Loads the open .II stream of CTX into its in-memory copy (nothing for an empty file, which is
// read through the stream); the CR of every CR LF pair is dropped as a text-mode read would.
// False with errno set when the stream cannot be read; nothing is loaded then.
bool cpp_load_output(FileContext* ctx);
// The comment bytes of the main source that the GNU-derived preprocessor gives as the third
// field of the main file's end marker (the last line of TEXT); 0 when the marker has none.
std::uint32_t cpp_main_comment_bytes(const SourceText& text, std::size_t end);
// True when the text of REC's file ends inside a line (its last byte is no line end). Both
// preprocessors end that line in their output, so there the file has one line more than a plain
// reading counts. The file is looked at once.
bool cpp_file_ends_open(FileRecord* rec);
// Deletes the current .II file when this run created it.
void cpp_remove_output();
