// VEK's use counts (a member of type T in S is a call from S to T), the call statistics (-c) and
// the caller-member list (-Z), which is also the cross-reference index of the HTML pages and of
// the RTF file.
#pragma once
#include <cstdint>
#include <vector>

#include "report/entity.h"

// Definitions that take part in the use graph, and their user links (read by the summary).
extern std::uint32_t g_graph_nodes;
extern std::uint64_t g_graph_connections;

void rpt_count_uses(std::vector<EntityEntry*>& array);
void rpt_call_statistics(std::vector<EntityEntry*>& array);
// FLAVOUR: 1 list file, 2 HTML cross-reference page, 4 RTF cross-reference topic.
void rpt_caller_member_list(std::vector<EntityEntry*>& array, int flavour);
