// The test seams of the type table (src/vek/type_table.h): the allocation of an entry, the users
// and derived-class lists, and the basic-name test of a definition. Only type_table.cpp and the
// tests include this.
#pragma once
#include "vek/type_table.h"

// A zeroed entry appended at the end of the chain (head set for an empty chain); counted. The
// caller sets the name before the next look-up and never changes it afterwards (the index keys
// on it). An entry attached to a definition by the caller (as the database reader does) is
// picked up by the next merge.
TypeEntry* type_alloc_entry(std::uint32_t chain);
void type_add_user(TypeEntry* type, TypeEntry* owner);
DerivedNode* type_add_derived(TypeEntry* cls, TypeEntry* derived);
// True when one of the names sharing D is a basic type text ("int", "unsigned long"); kept as
// a count on the definition, so no sharer is visited.
bool type_def_has_basic_name(TypeDef* d);
