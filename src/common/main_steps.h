// Steps of the main sequence that both programs take alike: opening the list file, its head,
// the runtime information and the return to the start directory.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Opens g_output_file for writing as g_out_list with BUFFER (SIZE bytes) as its stream buffer;
// on failure delete-probes the name, prints "\nerror opening output file %s: %s" and returns
// false.
bool main_open_list_file(char* buffer, std::size_t size);
// Prints "\n<what> %s: %s" (FMT) for an output file NAME that could not be opened, after probing
// the name with deletion (its failure gives the system's reason).
void main_report_open_failure(const char* fmt, const std::string& name);
// Ends the progress line and writes the banner and the creation date into the list file.
void main_list_file_head();
// The -time report: on the screen, and appended to the list file LIST_NAME when this run wrote
// one (LIST_NAME not empty and NO_OUTPUT off).
void main_print_runtime(const std::string& list_name, bool no_output);
// Changes back into g_start_dir when -WD= moved the run, and forgets both directories.
void main_restore_start_dir();
