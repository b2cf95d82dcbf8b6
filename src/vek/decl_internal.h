// Internal to VEK's declaration parser (decl.cpp and decl_typedefs.cpp): the synonyms that
// heads and typedef declarators register, and the typedef readers that heads go on with.
#pragma once
#include <string>

struct TypeEntry;

// NAME becomes a synonym of TARGET, marked as the parser introduced it (used, synonym; with
// SAME_PLACE a name declared in the definition's file takes the definition's line). A name
// equal to the target's own is the target itself. Null for an empty name.
TypeEntry* decl_add_synonym(std::string name, TypeEntry* target, bool same_place);
// Marks SYN, a synonym of TARGET, as naming a pointer, array or function of TARGET's type.
void decl_mark_declarator(TypeEntry* syn, const TypeEntry* target);
// Reads typedef declarators of ENTRY from the current token on; TEXT holds what was already read
// of the first one. 1 at the ';' or '{' that ends them, -1 at the end of the input.
int decl_read_declarators(TypeEntry* entry, bool same_place, std::string text);
// NAME, the name of a function type or of a pointer to one, as a function-pointer typedef.
void decl_register_function_pointer(const std::string& name);
// From the current '(' of a parameter list to its ')': 1; 2 when a ';' or a brace comes first
// (left current); -1 at the end.
int decl_skip_parameter_list();
