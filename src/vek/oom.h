// Object-oriented metrics: per C++ class (counts of methods and attributes by access,
// inheritance and coupling figures, ratios) and system-level counts and averages; -oom writes
// them to VEKOOM.TXT.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

struct EntityEntry;

struct OomSystemMetrics {
    std::uint32_t DSC = 0, NOH = 0, NIC = 0, NSI = 0, NMI = 0, NAC = 0;
    double ADI = 0, AWI = 0, ANA = 0, MFA = 0, MAA = 0, DAM = 0, OAM = 0, DOI = 0, NOC = 0,
           NOA = 0, DAC = 0, NOM = 0, NOPrivM = 0, NOProtM = 0, CIS = 0, NOOperM = 0, NOI = 0,
           NOP = 0, NPM = 0, NOD = 0, NAD = 0, NRA = 0, NPrivA = 0, NProtA = 0, NPA = 0, CEC = 0;
};

extern OomSystemMetrics g_oom_metrics;

// Per-class values into each class definition's metric block, and the system values.
void oom_compute(std::vector<EntityEntry*>& array);
// VEKOOM.TXT, one line per class entry in the array's current order, then the system values.
void oom_write(std::vector<EntityEntry*>& array);
extern const char kOomFile[];
// The class metrics page (-C++ -oom with -HTML), classes in the array's order.
void html_write_class_metrics_page(std::vector<EntityEntry*>& array);
