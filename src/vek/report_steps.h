// The reports, exports and page frames that the report driver and the tree printers call but whose
// modules are written separately. Each declaration moves to its module's own header when the
// module lands (its stand-in in pending_stubs.cpp goes at the same time).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct EntityEntry;
using EntityArray = std::vector<EntityEntry*>;

// Use counts, statistics, the caller-member list and the other list-file reports.
void rpt_count_uses(EntityArray& array);
void rpt_call_statistics(EntityArray& array);
void rpt_caller_member_list(EntityArray& array, int flavour);
void rpt_summary(EntityArray& array);
void rpt_file_type_tables(EntityArray& array);
void rpt_formatted_text_files(EntityArray& array);
void write_call_reference_list(EntityArray& array);
void write_file_cross_link_list(EntityArray& array);

// File and directory statistics, the scanned-file list.
void stat_compute_scanned_totals();
void stat_collect_directories();
void stat_write_directory_information(const char* noun);
void write_scanned_file_list();

// The byte-offset program.
void offs_write_program(EntityArray& array);

// Exports.
void petal_write_uses_class_diagram(EntityArray& array);
void petal_write_uses_state_machine(EntityArray& array);
void petal_write_inheritance_class_diagram(EntityArray& array);
void petal_write_inheritance_state_machine(EntityArray& array);
void vcg_write_graph(EntityArray& array);
void gml_write_graph(EntityArray& array);
void dot_write_graph(EntityArray& array);
void davinci_write_graph(EntityArray& array);
void write_tags_file(EntityArray& array);
void write_metrics_limits(EntityArray& array);

// HTML page set.
void html_begin_calltree_page();
void html_write_names_page();
void html_write_index_frame();
void html_write_files_page();
void html_write_class_metrics_page();
// "//dir" for a network name, "///dir" otherwise: the directory part of a file: URL.
std::string html_file_url(std::string_view dir);
// "\n" and the tree margin of the current levels, drawn with '|'.
void report_write_tree_prefix(FILE* stream);

// RTF file.
void rtf_write_header();
void rtf_begin_calltree_topic();
void rtf_end_topic();
void rtf_write_file_index();
void rtf_write_type_keyword(const std::string& name);
void rtf_write_tree_prefix();
// A directory made fit for an RTF hotlink text.
std::string rtf_escape_path(std::string_view dir);
