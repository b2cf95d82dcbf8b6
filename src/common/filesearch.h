// Expansion of one source argument: "*" and "?" patterns, a leading "+" for every subdirectory;
// each file found goes to scan_file at once.
#pragma once
#include <string>

// Expands ARG (its separators are normalised in place) and hands every file found to scan_file,
// in byte order of names, the files of a directory before those of its subdirectories.
void files_expand_argument(std::string& arg);
