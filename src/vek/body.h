// VEK's aggregate bodies: members of structures, unions and classes (with their access, parameter
// counts and pseudo types), nested aggregates, enumerators, and class bodies read in C mode.
#pragma once
#include <string>

struct TypeEntry;

// Called with the body's '{' current; returns with its '}' current (after a member that lacked
// its ';', with the token after that '}'), or -1 at the end of the input.
int decl_parse_aggregate_body(TypeEntry* owner);
// A further body of OWNER, already defined, whose '{' is current: the types defined in it are
// registered as in a first body, its members are not (the type keeps its first body's). Returns
// with the body's '}' current, or -1 at the end of the input.
int decl_parse_redefined_body(TypeEntry* owner);
// Every keyword mark '#' becomes a blank; then the text is trimmed and its blanks collapsed.
void decl_unmark(std::string& text);
