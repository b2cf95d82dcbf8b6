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
