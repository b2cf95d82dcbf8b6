// The C++ inheritance reports of -b: the inheritance graph (list file, HTML class tree page, RTF
// class tree topic, in one pass) and the class relationship list (list file).
#pragma once
#include <cstdint>
#include <vector>

struct EntityEntry;

// The graph title was written; cleared by the report driver.
extern std::uint8_t g_inh_title_written;
// Last class number given in the graph (a class's number is kept in its definition's mark).
extern std::uint32_t g_class_number_counter;

void rpt_inheritance_graph(std::vector<EntityEntry*>& array);
// Over the array in its current order (the name order the graph left).
void rpt_class_relationships(std::vector<EntityEntry*>& array);
