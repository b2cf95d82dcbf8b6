// Steps of the main sequence that both programs take alike: opening the list file, its head,
// the runtime information and the return to the start directory.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Opens g_output_file for writing as g_out_list with BUFFER (SIZE bytes) as its stream buffer;
// on failure probes the name for the reason, prints "\nerror opening output file %s: %s" and
// returns false.
bool main_open_list_file(char* buffer, std::size_t size);
// The one report of an output file that could not be opened: probes TRIED (the path the open
// used; NAME when empty) for the reason, prints FMT ("...%s: %s") with NAME and the reason, and
// records the failure for the exit code.
void main_report_open_failure(const char* fmt, const std::string& name, const std::string& tried = {});
// After an output PATH could not be opened with ERR: " (folder F does not exist)" when its folder
// is missing, " (P is no folder)" when a part P of the folder's path is a file or a device, else
// empty.
std::string main_output_folder_note(const std::string& path, int err);
// Closes the list file: renamed over the older one at once, or with -time after the runtime lines.
void main_close_list_file();
// Ends the progress line and writes the banner and the creation date into the list file.
void main_list_file_head();
// The -time report: on the screen, and appended to the list file LIST_NAME when this run wrote
// one (LIST_NAME not empty and NO_OUTPUT off).
void main_print_runtime(const std::string& list_name, bool no_output);
// After the options: -N writes no list file and so neither the HTML pages nor the RTF file that
// come with it; a -HTML or -RTF given with it is warned of as ignored.
void main_warn_pages_without_output();
// After the options: when the overwrite question left no list file to write (and -N was not
// given), the run goes on as with -N, and the exit code says that the list file is missing.
void main_settle_list_file();
// The common exit of both programs: a log still held written (the run ended before its outputs
// were compared), FREE_STATE (the program's clean-up), the last lap, the
// -time report (WANT_TIME; appended to LIST_NAME as main_print_runtime does) unless a fatal stop
// ended the run, the list file renamed into place, every unfinished output's temporary file
// removed, and the start directory.
void main_common_exit(void (*free_state)(), bool want_time, const std::string& list_name, bool no_output);
// Records a fatal stop: exit code 1, and the clean-up treats the run as stopped.
void main_note_fatal_stop();
// Changes back into g_start_dir when -WD= moved the run, and forgets both directories.
void main_restore_start_dir();
