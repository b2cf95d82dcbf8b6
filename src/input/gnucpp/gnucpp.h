// The GNU-derived C preprocessor (the default one): one entry that reads an argument vector
// (program name, options, input path, output path), writes the preprocessed text with the
// include markers and returns a status. Its run state and internal interfaces stay in
// gcpp_internal.h, which only the preprocessor's own files and its tests include.
#pragma once

// 0 on success, else the preprocessor's error status (1 after errors). Running out of memory is
// the program's fatal stop, once the run's memory is free again. The texts of ARGV are neither
// changed nor freed.
int gcpp_run(int argc, char** argv);
