// Services that main and the per-file driver call whose own headers have not been written yet.
// Each line moves to the real header (and its stand-in in pending_stubs.cpp goes) when it lands.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "vek/decl.h"
#include "vek/report_driver.h"

struct FileRecord;

// Preprocessor invocation and compiler types.
#include "input/ctype.h"
#include "input/preprocess.h"

// HTML page set.
extern std::string g_html_name_main, g_html_name_names, g_html_name_files, g_html_name_xref,
    g_html_name_stat, g_html_name_class, g_html_name_oom;
extern FILE *g_out_html_tree, *g_out_html_names, *g_out_html_files, *g_out_html_xref,
    *g_out_html_stat, *g_out_html_classes, *g_out_html_oom;
void html_build_file_names();
FILE* html_open_file(const std::string& name, const char* mode);
void html_end_calltree_page();
void html_write_frameset();
void html_write_help_project();

// RTF file and Windows Help project.
extern FILE* g_out_rtf;
void rtf_write_about_topics(const char* program_name);
void rtf_write_help_project();

// Database.
#include "vek/vek_database.h"

// Statistics and reports.
void stat_print_summary();
void stat_write_file_information(const char* noun, bool with_code_stats);
void rpt_print_legend();
