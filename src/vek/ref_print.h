// The references that follow a type name wherever one is printed: the cross-reference
// number, the kind letter, the definition place and the redefinition count, in the list file,
// HTML and RTF flavours.
#pragma once
#include <cstdint>
#include <cstdio>

#include "report/entity.h"

struct TypeEntry;

// Last cross-reference number given; a definition keeps the number of its first list print.
extern std::uint32_t g_xref_counter;
// Number of list-flavour prints of cross-reference numbers (read by the summary).
extern std::uint32_t g_items_numbered;

extern const char* const g_relations_shown_fmt;  // "  ...relations shown at (%u)"
extern const char* const g_recursive_fmt;        // "  ...recursive declaration"
extern const char* const g_defined_times_fmt;    // " <%u * defined>"

// Number, kind letter, places and redefinition count of a type; the list flavour numbers the
// definition at its first print.
void ref_print_number_and_place(TypeEntry* entry, int flavour);
// The name's own declaration place when it differs from its definition's; marks it shown.
void ref_print_name_place(TypeEntry* entry, int flavour);
// The kind letter of a definition (S, U, E, C, I, B), or null for other kinds.
const char* ref_kind_letter(const EntityDef* def);
// The kind letter; a null HTML stream means the calltree page.
void ref_print_kind(const EntityDef* def, int flavour, FILE* html_stream = nullptr);
