// Pieces of option parsing that both programs' parsers share: keyword tests, name lists read
// with an option's messages, database base names, numbers, include paths from the environment,
// the log file, warning levels, the working directory and the list-file name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/cmdline.h"
#include "common/state.h"

// True when TEXT begins with PREFIX.
bool opt_starts_with(std::string_view text, std::string_view prefix);
// The rest of an option text after its first N characters (empty when there is none).
std::string opt_rest_after(const std::string& text, std::size_t n);
// Reads a name list given as "<LABEL>@file" with "error option '-LABEL': no listfile specified\n"
// and "error option '-LABEL': can't open listfile %s\n"; true when the file was read.
bool opt_read_list(const char* label, const std::string& name, CmdStreamHandler handler);
// A database base name of -G / -g: "JOL" for an empty argument, else the argument, with "JOL"
// appended when it ends in a separator.
void opt_set_db_base(std::string& base, const std::string& arg);
// Decimal digits from the start of TEXT, held at LIMIT so a long number cannot overflow.
std::uint32_t opt_read_decimal(std::string_view text, std::uint32_t limit);
// The entries of environment variable NAME added to the include directories (prepended or
// appended); a missing variable is warned only with WARN.
void opt_include_dirs_from_env(const char* name, bool prepend, bool warn);
// -L, -L+, -LL, -LL+: opens "<program>.LOG" (TEXT is the option text beginning with 'L').
void opt_open_log(const std::string& text);
// -W: TEXT is the rest after 'W'.
void opt_warning_level(const std::string& rest);
// -WD=: changes into DIR at once and keeps it in g_work_dir for main to change back.
void opt_work_dir(const std::string& dir);
// -o: the list file's name (ARG empty: the message and the default "<program>.LST").
void opt_output_file(const std::string& arg);
// -v: the directory of the preprocessor output file.
void opt_cpp_out_dir(const std::string& arg);
// -dn: the nesting limit; ignored unless ARG begins with a digit.
void opt_nesting_limit(const std::string& arg);
// A graph export option (VCG, GML, DOT, daVinci): sets ON; ARG "+" also sets PLUS (when given),
// "*" also sets STAR (when given), an empty ARG puts DEFAULT_NAME back, any other text is the
// file name.
void opt_graph_file(const std::string& arg, const OptBit& on, const OptBit* plus, const OptBit* star,
                    std::string& file, const std::string& default_name);
