// The test seams of the dBASE table layer (src/common/dbf.h): creating an empty table, reading
// a field into a sized buffer, and rewriting a stored record. Only dbf.cpp and the tests include
// this.
#pragma once
#include "common/dbf.h"

bool dbf_create(const std::string& name, const DbfFieldTemplate* layout);
// 'C': at most size - 1 characters into a text, trailing blanks removed. 'N': the number into a
// 1, 2 or 4 byte integer, chosen by min(size, width). An 'N' field that holds no number (blanks
// count as 0) or one beyond 32 bits is reported with the table, the column and the record, and
// read as 0.
bool dbf_get_field(DbfTable* table, std::string_view key, void* dest, std::size_t size);
bool dbf_write_record(DbfTable* table, const char* record, std::uint32_t n);
