// The data structure hierarchy: the data-type tree (members below each type) or, with -R, its
// reverse (users below each type), written into the list file, the HTML calltree page and the RTF
// calltree topic in one pass.
#pragma once
#include <cstdint>
#include <vector>

struct TypeEntry;
struct EntityEntry;

// The hierarchy title has been written (cleared by the report driver).
extern std::uint8_t g_hier_title_written;

// One top-level item of the hierarchy, with its member (or user) rows.
void hier_print_type(TypeEntry* entry);
// The -Q items: the types defined in the named files, in line order.
void rpt_dump_source_files(std::vector<EntityEntry*>& array);
