// VEK's start-up state: every process-wide variable gets its start value here, and the one
// clean-up that runs on every way out of main frees it all again.
#pragma once
#include <string>

// Gives every global its start value (option words, scanner, file and include state, name lists,
// counters and fixed texts, output state, default file names, the name tables).
void vek_init_state();
// Frees every table and list, closes the log, the database tables and any stream still open,
// and deletes the preprocessor's temporary file when the run ends so.
void vek_free_state();

// Main's entry (src/vek/main.cpp calls it).
int vek_main(int argc, char** argv);
