// The test seams of the graph exports (src/report/graph_export.h): the pieces of a daVinci node
// term. Only graph_export.cpp and the tests include this.
#pragma once
#include "report/graph_export.h"

// A node term's head and tail, and one edge term. FIRST_EDGE is cleared by the first edge of a
// term.
void davinci_node_begin(FILE* out, std::uint32_t number, const GraphLabel& label);
void davinci_edge(FILE* out, bool& first_edge, std::uint32_t from, std::uint32_t to);
void davinci_node_end(FILE* out);
