// The files a run is asked to write, and the refusal of a run in which two of them are one file:
// the one written last would replace the other, and the first would be lost.
#pragma once
#include <string>
#include <vector>

// One output of the run: what the clash message calls it and the name it is written under.
struct OutputName {
    const char* label;  // "output file", "HTML-output file", ...
    std::string path;
};

// The shared outputs and the program's OWN ones, in that order: for the first pair (in order of
// the later one, then of the earlier one) that names one file, prints "error: identical names for
// %s and %s\n" with their labels, records the failure for the exit code and returns true. Two
// names are one file when they are the same path once links, "." and ".." are resolved, or two
// names of one existing file; a device, pipe or socket is no file that one output would replace,
// so it never clashes. The log of -L, held until now, is then dropped (the message shows on the
// screen) or, with no clash, opened and written.
bool report_output_names_clash(const std::vector<OutputName>& own);
