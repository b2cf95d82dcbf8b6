// VEK's use counts over the type model (a member of type T in S is a call from S to T); the
// nesting levels, further names and visit marks are declared with the entity view.
#pragma once
#include <cstdint>
#include <vector>

#include "report/entity.h"

// Definitions that take part in the use graph, and their user links (read by the summary).
extern std::uint32_t g_graph_nodes;
extern std::uint64_t g_graph_connections;

void rpt_count_uses(std::vector<EntityEntry*>& array);
