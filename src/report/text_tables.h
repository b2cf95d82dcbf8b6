// The files and directories tables of the -e text files, written alike by both programs
// (<program>FILES.TXT and <program>DIRS.TXT), and the opening of each text file.
#pragma once
#include <cstdio>
#include <string>

// Opens NAME for writing; the first file opened announces "writing formatted output: %s", the
// later ones ", %s" (ANNOUNCED keeps track). A file that cannot be opened is reported with
// "\nerror opening output file %s: %s" and null is returned.
FILE* text_file_open(const std::string& name, bool* announced);
// The -e file of one table: <program> + TABLE ("ITEMS", "FILES", "DIRS") + ".TXT".
std::string text_file_name(const char* table);
// The scanned sources and the files with definitions, in registry order.
void write_files_table(FILE* out, char separator);
// One row per directory record.
void write_dirs_table(FILE* out, char separator);
