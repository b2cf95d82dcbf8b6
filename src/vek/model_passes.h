// The finishing passes over the type table that run after the sources are read: C++ tag and
// keyword names made one type, and every definition given its kind bits before the reports.
#pragma once
#include <cstdint>

#include "vek/type_table.h"


// Kind bits 0x01 to 0x100 except the anonymous bit 0x04.
constexpr std::uint32_t KIND_MASK = TK_ENTRY_KINDS | TK_FUNCPTR;

// In C++ mode: bare names and keyword names of aggregates share one definition, the bare record
// is hidden from the listings (0x800), and decorated names fold into their core.
void model_unify_cpp_names();
// Settles the kind bits of every definition and copies them into the entries.
void model_classify_kinds();
