// The counting pass over the call graph (calls to each function, calls per caller, call sites,
// the graph's node and connection counts) and the call depth of every function.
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
