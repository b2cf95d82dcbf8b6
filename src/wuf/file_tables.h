// The functions of each file: the -C / -Cs file function tables with their metrics.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "report/entity.h"

struct NameNode;

// One definition place to list in a file's table: the function's main definition (type node
// null) or a further place of a multiply defined or overloaded name.
struct DefPlace {
    EntityEntry* entry = nullptr;
    NameNode* type = nullptr;
    std::uint32_t line = 0;
};

void rpt_file_function_tables(std::vector<EntityEntry*>& array);
// A further definition as text: its type, the name and the parentheses.
void ref_print_extra_definition(const EntityEntry* entry, const NameNode* type);
// Comparators over DefPlace elements: by line; by name (ignoring case), then line.
int cmp_place_line(const void* a, const void* b);
int cmp_place_name_line(const void* a, const void* b);
