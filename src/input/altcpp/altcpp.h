// The alternative built-in C preprocessor: one entry that reads an argument vector (program name,
// options, input path, output path), writes the preprocessed text with the include markers and
// returns a status.
#pragma once
#include <cstdint>

// 0 success, 1 after errors, -1 out of memory. The texts of ARGV are neither changed nor freed.
int pp_run(int argc, char** argv);

