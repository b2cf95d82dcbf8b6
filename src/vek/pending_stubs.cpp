// Temporary stand-ins for functions whose real versions are still being written.
// Each block names what replaces it; the block is deleted when the real function lands.
#include <cstdio>
#include <string>

#include "common/cmdline.h"
#include "common/filereg.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/state.h"
#include "input/gnucpp/gcpp_internal.h"
#include "input/include.h"
#include "report/escape.h"
#include "vek/report_steps.h"
#include "vek/vek_options.h"
#include "vek/vek_pending.h"

// Replaced by the HTML page set.
std::string g_html_name_main, g_html_name_names, g_html_name_files, g_html_name_xref,
    g_html_name_stat, g_html_name_class, g_html_name_oom;
FILE *g_out_html_tree = nullptr, *g_out_html_names = nullptr, *g_out_html_files = nullptr,
     *g_out_html_xref = nullptr, *g_out_html_stat = nullptr, *g_out_html_classes = nullptr,
     *g_out_html_oom = nullptr;
void html_build_file_names() {}
FILE* html_open_file(const std::string& name, const char* mode) { return std::fopen(name.c_str(), mode); }
void html_end_calltree_page() {}
void html_write_frameset() {}
void html_write_help_project() {}

// Replaced by the RTF writer.
FILE* g_out_rtf = nullptr;
void rtf_write_about_topics(const char*) {}
void rtf_write_help_project() {}

// Replaced by the browse-information import.
void bsc_import_types()
{
    msg_print_err("error opening database - execution stopped\n");
    throw FatalStop{};
}

// Replaced by the file statistics.
void stat_print_summary() {}
void stat_write_file_information(const char*, bool) {}

// Replaced by the legend.
void rpt_print_legend() {}

// Replaced by the reports, exports and page frames that the report driver dispatches; each
// line goes when its module lands (declarations in vek/report_steps.h).
void rpt_count_uses(EntityArray&) {}
void rpt_call_statistics(EntityArray&) {}
void rpt_caller_member_list(EntityArray&, int) {}
void rpt_summary(EntityArray&) {}
void rpt_file_type_tables(EntityArray&) {}
void rpt_formatted_text_files(EntityArray&) {}
void write_call_reference_list(EntityArray&) {}
void write_file_cross_link_list(EntityArray&) {}
void stat_compute_scanned_totals() {}
void stat_collect_directories() {}
void stat_write_directory_information(const char*) {}
void write_scanned_file_list() {}
void offs_write_program(EntityArray&) {}
void petal_write_uses_class_diagram(EntityArray&) {}
void petal_write_uses_state_machine(EntityArray&) {}
void petal_write_inheritance_class_diagram(EntityArray&) {}
void petal_write_inheritance_state_machine(EntityArray&) {}
void vcg_write_graph(EntityArray&) {}
void gml_write_graph(EntityArray&) {}
void dot_write_graph(EntityArray&) {}
void davinci_write_graph(EntityArray&) {}
void write_tags_file(EntityArray&) {}
void write_metrics_limits(EntityArray&) {}
void html_begin_calltree_page() {}
void html_write_names_page() {}
void html_write_index_frame() {}
void html_write_files_page() {}
void html_write_class_metrics_page() {}
std::string html_file_url(std::string_view dir) { return "///" + std::string(dir); }
void report_write_tree_prefix(FILE*) {}
void rtf_write_header() {}
void rtf_begin_calltree_topic() {}
void rtf_end_topic() {}
void rtf_write_file_index() {}
void rtf_write_type_keyword(const std::string&) {}
void rtf_write_tree_prefix() {}
std::string rtf_escape_path(std::string_view dir) { return rtf_escape(dir); }


