// Start and end of a run: the start values and the clean-up of the state that every shared layer
// keeps (settings, scanner, files and includes, entities, output streams).
#pragma once
#include <string>

// Start values of the state above and of the scanner, file, include, counter and output state
// both programs keep. PROGRAM ("VEK", "WUF") names the default output files; the option words,
// the start name and each program's own state are set by the program.
void state_init_shared(const std::string& program, const std::string& long_title);
// The shared part of the clean-up on every way out of main: frees the name strings, the file
// contexts still open, the file and directory registries, the path and the shared name lists,
// closes the log and the list file, and deletes the preprocessor's temporary file after a stop
// or a -P run without -K (only a file this run wrote).
void state_free_shared();
// Flushes the three outputs that the tree and the list reports write (the list file, the HTML
// calltree page, the RTF file) between report groups, so that a full disk stops the run there.
void report_flush_outputs();
// The end of the page outputs after the reports: the calltree page ended, the page set closed,
// the frameset (and with -HTMLHELP the HTML Help project) written; the RTF file given its about
// topics, closed, and its Windows Help project written. Each only when it was opened.
void report_finish_pages();
