// Option sources: the program's environment variable, the command line, command files, "@" list
// files of source names, the -D@ / -S@ / -Q@ name lists, and the -cmdline report.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

// A handler of an open command or name-list file: called again and again until the stream is
// at its end, each call taking what it needs (one option, one line).
using CmdStreamHandler = void (*)(FILE* stream);
// A handler of one piece of an environment variable.
using EnvPieceHandler = std::function<void(const std::string& piece)>;

// First pass over the command line: options go to opt_parse, "$" and "=" arguments name command
// files; both are emptied in ARGV. "@" lists and source names stay for the second pass.
void cmd_take_arguments(int argc, char** argv);
// One piece of the program's own environment variable: "-" an option, "$" a command file.
void cmd_take_env_token(const std::string& piece);
// Splits the value of environment variable NAME at SEPARATORS (null: blank, comma, semicolon
// and colon) and hands each trimmed, non-empty piece to HANDLER. The name is looked up as given,
// then upper-cased. A missing variable is reported only when WARN is set.
void env_split_options(const char* name, const char* separators, const EnvPieceHandler& handler,
                       bool warn);
// Opens NAME for reading (exact name, then a case-insensitive match of its components) and calls
// HANDLER until the end of the file. Reports MSG_NO_NAME for an empty name and MSG_OPEN (a
// format with one %s) plus the system's error text for a file that cannot be opened; true when
// the file was read.
bool cmd_read_file_with(const std::string& name, CmdStreamHandler handler, const char* msg_no_name,
                        const char* msg_open);
// Reads an "@" list file of source names and expands every name (files_expand_argument).
bool cmd_read_file_list(const std::string& name, const char* msg_no_name, const char* msg_open);

// Reads one line of a name list: leading blanks removed, one trailing LF or CR cut. False at the
// end of the stream and for lines to skip (empty or beginning with '#'); LINE is then empty.
bool cmd_read_name_line(FILE* stream, std::string& line);
// Line handlers of the -S@, -Q@ and -D@ lists.
void list_read_search_line(FILE* stream);
void list_read_dump_line(FILE* stream);
void deflist_read_line(FILE* stream);
// Records a -D text in g_defines and links a simple name=value pair (entity_define_alias).
bool deflist_parse_assignment(std::string& text);

// The -cmdline report in the list file: a boxed title, every option, every file argument.
void cmd_print_cmdline();
