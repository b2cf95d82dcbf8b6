// Internal to VEK's declaration parser (decl.cpp and decl_typedefs.cpp): the typedef readers that
// heads go on with, and the synonyms that heads and typedef declarators register.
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

// A typedef of a non-aggregate type; the current token is the first word after "typedef".
// 1; 2 when the current token follows the typedef and is still to be read; -1 at the end.
int decl_parse_simple_typedef();
// The declarator list that follows the type of a typedef; SAME_PLACE gives synonyms declared in
// the definition's file the definition's line.
int decl_parse_typedef_declarators(TypeEntry* entry, bool same_place);
// Looks past the aggregate body at the current '{' for the first typedef name; the '{' is the
// current token again afterwards. Returns the result of the final tok_next.
int decl_peek_typedef_name(std::string& text);
// Reads to the first token that begins with C (none when the current one does): 1, or -1.
int decl_skip_to_char(char c);
