// Functions and calls given on the command line instead of in a source: -funcdef=, -calldef=,
// the -LIB library functions and the -D NAME=VALUE links.
#pragma once
#include <cstdio>
#include <string>

#include "wuf/func_table.h"

// -funcdef=TYPE NAME<FILE,LINE>: keeps the item for func_mark_funcdef_files; false for a malformed
// text.
bool opt_funcdef(const std::string& text);
// -calldef=CALLER,CALLEE: keeps the pair (once) for apply_calldefs.
void opt_calldef(const std::string& text);
// Adds the -calldef= calls to the function table; the report driver calls it once, before it
// counts and sorts.
void apply_calldefs();
// Line handler of the -LIB@ list files.
void lib_list_read_line(FILE* stream);
// Registers the -LIB names as library functions and frees the list; main calls it once after
// the options and the database, before the first source.
void func_register_libs();
// Records the -funcdef= items as defined functions at their places and marks their files as
// scanned sources, so that they are listed and the run has something to do. Main calls it once
// right after the source arguments. Recording them while the options are read would make the
// driver skip the same file given as a source, and its definition there would be taken for a
// redefinition; a function that a source (or the database) defines keeps that definition.
void func_mark_funcdef_files();
