// The test seams of the limit and reference lists (src/report/limit_lists.h): the places of a
// reference list and the escaping of a tag field. Only limit_lists.cpp and the tests include
// this.
#pragma once
#include "report/limit_lists.h"

// Writes the places (in order of the registry, each file's in the order they were collected)
// file by file: "\n      [%u]:" with the file's id, then " %u" per line, wrapped onto lines
// indented by ten blanks once the written line passes 77 characters.
void reflist_write_places(FILE* out, std::vector<RefPlace>& places, const FileOrder& files);
// A field of a tag line with backslash, tab, line feed and carriage return escaped, so that
// every tag stays one line of three fields.
std::string tags_escape(const std::string& text);
