// Functions that each program supplies under the same name and the shared services call.
#pragma once
#include <string>

// Applies one option (the text without its leading '-').
void opt_parse(std::string& text);
// Scans one file completely (a source found on the command line, or an include file).
int scan_file(const std::string& path);
// Links NAME and VALUE of a -D NAME=VALUE item in the program's entity table.
void entity_define_alias(const std::string& name, const std::string& value);
