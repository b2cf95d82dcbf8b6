// The C++ class passes: derived-class lists built from the recorded base lists, and every
// class's inheritance height and depth; the inheritance reports, the metrics and the Petal
// export read their results.
#pragma once
#include <vector>

struct EntityEntry;
struct TypeEntry;

// A class for the inheritance reports: its name begins with "class ", "struct " or
// "interface ", it is no alias record, no qualifier text and no pseudo type.
bool cls_is_report_class(const TypeEntry* entry);

// For every struct, class or interface of the array, each of its bases learns it as derived.
void cls_build_derived_lists(std::vector<EntityEntry*>& array);
// Inheritance height: 1 for a class without derived classes, else 1 + the greatest height below.
void cls_compute_heights(std::vector<EntityEntry*>& array);
// Inheritance depth: 1 for a class without bases, else 1 + the greatest depth of its bases.
void cls_compute_depths(std::vector<EntityEntry*>& array);
