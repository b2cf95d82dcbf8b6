// The test seam of the text-file rows (src/report/text_fields.h): a field and a row as texts.
// Only text_fields.cpp and the tests include this.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// A field that holds the separator, a double quote, a CR or a LF is written inside double
// quotes with every inner double quote doubled; any other field is written as it stands.
std::string text_field(std::string_view field, char separator);
// One row: the fields through text_field, joined by the separator, ended by "\n".
std::string text_row(std::initializer_list<std::string_view> fields, char separator);
