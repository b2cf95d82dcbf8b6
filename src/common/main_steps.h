// Steps of the main sequence that both programs take alike: opening the list file, its head,
// the shape of main with its recovery points and its one clean-up.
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
// "warning option '-OPTION': ignored, REASON\n": an option that main's adjustments switch off.
void main_warn_option_ignored(const char* option, const char* reason);
// After the options: -N writes no list file and so neither the HTML pages nor the RTF file that
// come with it; a -HTML or -RTF given with it is warned of as ignored.
void main_warn_pages_without_output();
// After the options: when the overwrite question left no list file to write (and -N was not
// given), the run goes on as with -N, and the exit code says that the list file is missing.
void main_settle_list_file();
// The one shape of both programs' main: the start values (exit code 0, the start directory, GMT
// for the run), the exit signals' handlers, RUN (the program's sequence; it returns at every
// ordinary end, early ones included, after its message and with the exit code set where a
// requested output could not be written), the recovery points (a fatal stop, a per-file stop that
// reached main, memory running out: exit code 1), and on every way out the same clean-up: a log
// still held written, FREE_STATE (the program's own clean-up), the -time report unless a fatal
// stop ended the run, the list file renamed into place, every unfinished output's temporary file
// removed, the start directory and the user's time zone given back. The result is the exit code.
int main_run(int argc, char** argv, void (*run)(int, char**), void (*free_state)());
