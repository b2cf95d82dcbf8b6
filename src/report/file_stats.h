// What the sources were: the processing summary line, the FILE INFORMATION table, the directory
// statistics and the scanned-file list, over the file registry. Both programs call the same
// code; they hand in the noun of their items ("data types", "types", "functions").
#pragma once
#include <cstdint>
#include <string>

// The scanned size of a source: its own bytes and lines plus those of every file of its include
// list times the inclusion count, each entry counted at least once. 0 and 0 for an include file.
struct ScannedSize {
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;
};
struct FileRecord;

// Names counted more than once (each program's table keeps it).
extern std::uint32_t g_multi_defined_count;

// Clamps CBYTES and LOC, sets each record's scanned size and include counts and the run totals.
void stat_compute_scanned_totals();
// "%u source file%s with %lu bytes and %lu lines processed" (and the scanned totals when they
// differ) on the error channel and the log.
void stat_print_summary();
// FILE INFORMATION at the end of the list file.
void stat_write_file_information(const char* noun, bool with_code_stats);
// Sums the listed files per directory into g_dir_list and sorts it by name.
void stat_collect_directories();
// DIRECTORY INFORMATION (-dirstat) into the list file.
void stat_write_directory_information(const char* noun);
// <program>FILES.LST: every registry record, by directory (-FILESDIR) or by name (-FILES).
void write_scanned_file_list();
std::string scanned_file_list_name();
