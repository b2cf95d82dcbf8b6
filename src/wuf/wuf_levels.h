// WUF's walks over the function graph: the counting pass (calls to each function, calls per
// caller, call sites, the graph's node and connection counts) and the positions that the
// "alias:" lines of print_aliases read; the call depths, further names and visit marks are
// declared with the entity view.
#pragma once
#include <cstdint>
#include <vector>

#include "report/entity.h"

// Nodes (defined or called functions) and connections of the directed call graph.
extern std::uint32_t g_graph_nodes;
extern unsigned long g_graph_connections;

// Counts calls over the sorted array: calls_to of every definition, count of every caller node,
// call_sites where still 0, and the graph counts. Runs once per run, before any report.
void rpt_count_calls(std::vector<EntityEntry*>& array);

// level_compute(entry) and level_compute_all(array) are declared with the entity view: the call
// depth (the definition's level) is 1 for a function without callees, else one more than the
// deepest callee; a callee met again on the current descent counts 2.

// Clears the mark of every definition of the array, which holds every entry that has one (the
// same definitions as reset_visit_flags reaches through the table's chains, without the walk).
void clear_marks(const std::vector<EntityEntry*>& array);
// Records where the names of each definition stand in the array after a sort, for print_aliases
// (which lists the later names of a definition without scanning the rest of the array). Clears
// every mark of the array.
void alias_positions_rebuild(const std::vector<EntityEntry*>& array);
