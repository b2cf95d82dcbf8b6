// Fields and rows of the separator-formatted text files (-e): CSV-style quoting with the chosen
// separator, so that a row keeps its columns whatever the names hold.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// Writes one row (text_fields_internal.h) through the checked writer (nothing for a null stream).
void write_text_row(FILE* stream, std::initializer_list<std::string_view> fields, char separator);
