// The test seam of the command line (src/common/cmdline.h): the command-file handler that takes
// one option per call. Only cmdline.cpp and the tests include this.
#pragma once
#include "common/cmdline.h"

// Command-file handler: takes the next option of the file (at most one per call).
void cmd_read_command_option(FILE* stream);
