// Process-wide settings and texts that both programs keep: the option words, the warning mask,
// the identity texts, the name lists of the options and the output file names.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/strlist.h"

// A named setting: one bit of one of the three option words. Each program defines the bits of
// its own option table (their positions differ between the programs).
struct OptBit {
    std::uint32_t* word;
    std::uint32_t mask;
};

// The three option words lie side by side, so that the scanner compares them in two steps.
extern std::uint32_t g_option_words[3];
inline std::uint32_t& g_option_flags_a = g_option_words[0];
inline std::uint32_t& g_option_flags_b = g_option_words[1];
inline std::uint32_t& g_option_flags_c = g_option_words[2];
inline bool opt_on(const OptBit& b) { return (*b.word & b.mask) != 0; }
inline void opt_set(const OptBit& b) { *b.word |= b.mask; }
inline void opt_clear(const OptBit& b) { *b.word &= ~b.mask; }

extern std::uint32_t g_warn_mask;        // bit n-1 is warning level n
inline bool warn_level(unsigned n) { return (g_warn_mask >> (n - 1)) & 1u; }
extern std::uint32_t g_max_nest;
extern char g_field_separator;
extern std::string g_start_name;

// Identity texts of the running program.
extern std::string g_program_name;       // "VEK" or "WUF"
extern std::string g_languages;          // "C, C++"
extern std::string g_long_title;
extern std::string g_banner;

// Name lists of the options.
extern StrList g_list_file_names, g_search_names, g_dump_files, g_include_dirs, g_defines,
    g_undefines, g_cmdline_options, g_cmdline_files;

// Output and helper file names (owned texts; the option parsers replace them).
extern std::string g_ident_charset, g_db_read_base, g_db_write_base, g_output_file, g_cpp_out_dir,
    g_cpp_out_name, g_tags_file, g_html_path, g_html_prefix, g_rtf_file, g_vcg_file, g_gml_file,
    g_dot_file, g_davinci_file, g_css_list_file, g_css_source_file;
// 1 when no list file may be written: the -o name and the existing default file were both
// refused at the overwrite question.
extern std::uint8_t g_list_refused;
// The two parts of -B (type sizes; pointer sizes beginning with '*'); empty when not given.
extern std::string g_type_sizes, g_pointer_sizes;

// Main's own state. g_exit_code is the process exit code: 1 after a fatal stop and whenever a
// requested output could not be opened or written, or no source was analysed.
extern std::int32_t g_exit_code;
// 1 after a fatal stop (as opposed to an output that failed): the clean-up then deletes the
// preprocessor's file whatever -K says, and the runtime information is not printed.
extern std::uint8_t g_fatal_stop;
inline void note_output_failed() { g_exit_code = 1; }
// An option that was refused ("error option ..."): the run goes on without it and ends with 1.
inline void note_option_refused() { g_exit_code = 1; }
extern std::uint8_t g_first_file;
extern std::string g_start_dir;
extern std::string g_work_dir;
// The list file's name, kept only when the list file was opened in this run (for the runtime
// information appended to it).
extern std::string g_list_name_copy;
extern std::uint32_t g_include_level;
extern std::uint64_t g_total_bytes, g_total_lines;  // scanned totals; 64 bits do not wrap
// RTF topic ids of the cross reference, files, statistics and classes (main sets them once the
// entity count is known).
extern std::uint32_t g_rtf_id_xref, g_rtf_id_files, g_rtf_id_stat, g_rtf_id_classes;
// 1 when the last line a tree printer wrote was an empty separating line after a subtree.
extern std::uint8_t g_indent_gap;

// Start values of the settings, texts, name lists (emptied), file names, include level and totals
// above. PROGRAM ("VEK", "WUF") names the default output files; the option words and the start
// name are each program's to set.
void state_reset(const std::string& program, const std::string& long_title);
// Closes the stream of every file context still open, innermost first, and drops the contexts
// (after a stop); no file is current afterwards.
void state_drop_contexts();
// Closes a stream the run left open, without the write check (the run is over); an output written
// under a temporary name loses it. The standard streams stay open.
void state_close_left_open(FILE*& stream);
