// Temporary stand-ins for functions whose real versions are still being written.
// Each block names what replaces it; the block is deleted when the real function lands.
#include <cstdio>
#include <string>

#include "common/cmdline.h"
#include "common/filereg.h"
#include "common/include.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/state.h"
#include "vek/vek_options.h"
#include "vek/vek_pending.h"
#include "input/gnucpp/gcpp_internal.h"

// Replaced by the compiler-type table of the preprocessor invocation: -T is accepted and ignored.
void opt_compiler_type(std::string&) {}

// Replaced by the type sizes of the preprocessor invocation: keeps the two parts of -B.
void opt_type_sizes(std::string& text)
{
    std::size_t star = text.find('*');
    auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    if (!digit(0) || star == std::string::npos || !digit(star + 1)) {
        msg_option_error("'-B': check type sizes declaration");
        return;
    }
    g_type_sizes = text.substr(0, star);
    g_pointer_sizes = text.substr(star);
}

// Replaced by the -U@ list handler of the preprocessor invocation.
void opt_read_undef_line(FILE* stream)
{
    std::string line;
    if (cmd_read_name_line(stream, line)) strlist_append(line, &g_undefines);
}

// Replaced by the preprocessor invocation (compiler types, the preprocessor run).
void ctype_reset() {}
void ctype_count_cpp_macros() {}
int cpp_run_preprocessor() { return -1; }
void file_bump_list_counts(FileRecord*) {}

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

// Replaced by the database reader and writer.
std::uint8_t g_db_loaded = 0;
std::uint8_t g_bsc_import_active = 0;
void db_read_database() {}
void db_close_tables() {}

// Replaced by the file statistics.
void stat_print_summary() {}
void stat_write_file_information(const char*, bool) {}

// Replaced by the legend and the report driver.
void rpt_print_legend() {}
void rpt_run_reports() {}

// Replaced by the scanner and directive dispatch of the GNU-derived preprocessor.
void gcpp_output_line_marker(GcppFileBuffer*, GcppFileBuffer*, int, int) {}
const GcppDirective* gcpp_find_directive(int) { return nullptr; }

// Replaced by the directive handlers of the GNU-derived preprocessor (definitions, assertions).
void gcpp_pass_thru_directive(GcppUchar*, GcppUchar*, GcppFileBuffer*, const GcppDirective*) {}
int gcpp_do_define(GcppUchar*, GcppUchar*, GcppFileBuffer*, const GcppDirective*) { return 0; }
int gcpp_do_undef(GcppUchar*, GcppUchar*, GcppFileBuffer*, const GcppDirective*) { return 0; }
int gcpp_do_assert(GcppUchar*, GcppUchar*, GcppFileBuffer*, const GcppDirective*) { return 0; }
int gcpp_check_assertion(const GcppUchar*, int, int, GcppTokenList*) { return 0; }
