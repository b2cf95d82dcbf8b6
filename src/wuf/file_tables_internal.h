// The test seams of WUF's file function tables (src/wuf/file_tables.h): the text of a further
// definition and the comparators over places. Only file_tables.cpp and the tests include this.
#pragma once
#include "wuf/file_tables.h"

// A further definition as text: its type, the name and the parentheses.
void ref_print_extra_definition(const EntityEntry* entry, const NameNode* type);
// Comparators over DefPlace elements: by line; by name (ignoring case), then line.
int cmp_place_line(const void* a, const void* b);
int cmp_place_name_line(const void* a, const void* b);
