// The test seams of the marker reader (src/input/markers.h): the kind of a pragma word and the
// readers of a marker's name and numbers. Only markers.cpp and the tests include this.
#pragma once
#include "input/markers.h"

enum class MarkerKind { none, includefile, includefileonce, includefileend, fileend };

// Which marker a word after "#pragma" names (compared exactly).
MarkerKind marker_kind(std::string_view word);
// Reader side, through the scanner. Reads the next token: 1 with the unquoted name when it is a
// string literal (trailing blanks removed), 0 when it is another token (left in g_token), -1 at
// the end of input.
int marker_read_name(std::string& name);
// Reads up to COUNT decimal numbers (each may have a '-' before it) into FIELDS: tokens are read
// until COUNT numbers came or a token that is no number (such as the newline that ends the line),
// which stays the current token. Fields not given are 0. Returns the numbers read, or -1 at the
// end of input.
int marker_read_numbers(std::uint32_t* fields, int count);
