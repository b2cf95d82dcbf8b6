// The reports, exports and page frames that the report driver and the tree printers call but whose
// modules are written separately. Each declaration moves to its module's own header when the
// module lands.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "report/html.h"
#include "report/rtf.h"

struct EntityEntry;
using EntityArray = std::vector<EntityEntry*>;

// Use counts, statistics, the caller-member list and the other list-file reports.
#include "vek/summary.h"
#include "vek/use_counts.h"

// File and directory statistics, the scanned-file list.
#include "report/file_stats.h"

// Exports.
#include "vek/vek_exports.h"

// HTML page set and RTF file (the frames are in report/html.h and report/rtf.h).
// The class metrics page (-C++ -oom with -HTML), classes in the array's order.
void html_write_class_metrics_page(EntityArray& array);
