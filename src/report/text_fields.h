// Fields and rows of the separator-formatted text files (-e): CSV-style quoting with the chosen
// separator, so that a row keeps its columns whatever the names hold.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// A field that holds the separator, a double quote, a CR or a LF is written inside double
// quotes with every inner double quote doubled; any other field is written as it stands.
std::string text_field(std::string_view field, char separator);
// One row: the fields through text_field, joined by the separator, ended by "\n".
std::string text_row(std::initializer_list<std::string_view> fields, char separator);
// Writes the row through the checked writer (nothing for a null stream).
void write_text_row(FILE* stream, std::initializer_list<std::string_view> fields, char separator);
