// WUF's function calltree: the item line that every list report of WUF writes (type, name,
// number, kind letters, place), the item numbering, the roots and subtrees of the calltree or,
// with -R, of the called-by hierarchy, and the -Q roots.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "report/entity.h"

// Item numbers given so far (numbers run 1, 2, 3 ... in order of first appearance), and every
// numbered item line written, first or repeated.
extern std::uint32_t g_xref_counter;
extern std::uint32_t g_items_numbered;
// Set by the first root printed; cleared by the report driver.
extern std::uint8_t g_calltree_title_written;
// The greatest call depth of all definitions (at least 1).
extern std::uint32_t g_max_call_depth;

// Type, name and parentheses of an entry in the flavour's form. ANCHOR: the HTML anchor or RTF
// topic of the item; else a link to it. HTML goes to HTML (the calltree page when null), linking
// to HTML_PAGE (the same page when null).
void ref_print_function_name(EntityEntry* entry, bool always_parens, int flavour, bool anchor,
                             FILE* html = nullptr, const char* html_page = nullptr);
// "  (n) <letters>", the definition place and the multiple-definition and overload notes;
// the list flavour gives a definition its item number at its first numbered line.
void ref_print_number_and_place(EntityEntry* entry, int flavour);
// The kind letters "<DMPCAL>" of a kind in the flavour's form; one static buffer, overwritten by
// every call.
const char* func_kind_letters(std::uint32_t kind, int flavour);
// The head of the HTML calltree page and the RTF header and calltree topic, for the open ones.
void wuf_begin_calltree_outputs();

// One root of the tree with its subtree.
void hier_print_function(EntityEntry* entry);
// The -Q roots: the functions defined in the named files that have no number yet, in line order.
void rpt_dump_source_files(std::vector<EntityEntry*>& array);
