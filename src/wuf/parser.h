// WUF's declaration parser: finds function definitions, prototypes and calls at file scope and
// measures every function body.
#pragma once
#include <cstdint>
#include <string>

struct FunctionEntry;

// Parses the current file to its end.
void parse_declarations();
// Parses one body whose '{' was just read: 1 at the closing brace, -1 at the end of the input.
int parse_function_body(FunctionEntry* entry);

// Called after the '(' of a declarator at file scope; the kind is left in *kind.
int classify_declarator(std::uint32_t* kind);
int skip_block();
int skip_typedef();
// Gives an untagged aggregate type text its NONAME_n tag (struct -> struct NONAME_1).
void name_anonymous_aggregate(std::string& text);
bool type_is_modifiers_only(const std::string& text);
// Looks two tokens ahead: true when they are '*' and ')'; nothing is consumed.
bool paren_is_star_group();
