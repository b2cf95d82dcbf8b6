// The process-wide settings and texts of state.h, and the clean-up of streams and file contexts
// that a stop leaves open.
#include "common/state.h"

#include <cstdio>

#include "common/filereg.h"
#include "common/outfile.h"

// Defines the settings, texts and counters that the rest of the program shares as plain globals,
// so any code may change them at any time. One function puts most of them back to their start
// values. The other two tidy up after a stop, one for a single output stream and one for the stack
// of source contexts.
std::uint32_t g_option_words[3] = {0, 0, 0};
// Six bits set: warn_level(1) to warn_level(6) are true, and warn_level(7) tests bit 6 and is
// false.
std::uint32_t g_warn_mask = 0x3F;
std::uint32_t g_max_nest = 9999;
char g_field_separator = '\t';
std::string g_start_name;

std::string g_program_name, g_languages, g_long_title, g_banner;

StrList g_list_file_names, g_search_names, g_dump_files, g_include_dirs, g_defines, g_undefines,
    g_cmdline_options, g_cmdline_files;

std::string g_ident_charset, g_db_read_base, g_db_write_base, g_output_file, g_cpp_out_dir,
    g_cpp_out_name, g_tags_file, g_html_path, g_html_prefix, g_rtf_file, g_vcg_file, g_gml_file,
    g_dot_file, g_davinci_file, g_css_list_file, g_css_source_file;
std::string g_type_sizes, g_pointer_sizes;
std::uint8_t g_list_refused = 0;

std::int32_t g_exit_code = 0;
std::uint8_t g_fatal_stop = 0;
std::uint8_t g_first_file = 1;
std::string g_start_dir;
std::string g_work_dir;
std::string g_list_name_copy;
std::uint32_t g_include_level = 0;
std::uint64_t g_total_bytes = 0, g_total_lines = 0;
std::uint32_t g_rtf_id_xref = 0, g_rtf_id_files = 0, g_rtf_id_stat = 0, g_rtf_id_classes = 0;
std::uint8_t g_indent_gap = 0;

// The exit code, fatal flag, first-file flag, directories, -B sizes and RTF ids are not touched
// here and keep their values across a call.
void state_reset(const std::string& program, const std::string& long_title)
{
    g_warn_mask = 0x3F;
    g_max_nest = 9999;
    g_field_separator = '\t';

    g_program_name = program;
    g_languages = "C, C++";
    g_long_title = long_title;
    // Built from g_long_title, so it must come after that assignment.
    g_banner = g_long_title + " 2.59";

    for (StrList* l : {&g_list_file_names, &g_search_names, &g_dump_files, &g_include_dirs,
                       &g_defines, &g_undefines, &g_cmdline_options, &g_cmdline_files})
        strlist_free(l);

    g_ident_charset.clear();
    g_db_read_base = "JOL";
    g_db_write_base = "JOL";
    // With program "VEK" this gives "VEK.LST".
    g_output_file = program + ".LST";
    g_list_refused = 0;
    g_cpp_out_dir.clear();
    g_cpp_out_name.clear();
    g_tags_file = "TAGS";
    g_html_path.clear();
    g_html_prefix = program;
    g_rtf_file = program + ".RTF";
    g_vcg_file = program + ".VCG";
    g_gml_file = program + ".GML";
    g_dot_file = program + ".DOT";
    g_davinci_file = program + ".daVinci";
    g_css_list_file.clear();
    g_css_source_file.clear();

    g_include_level = 0;
    g_total_bytes = 0;
    g_total_lines = 0;
}

void state_close_left_open(FILE*& stream)
{
    // An output left open is incomplete: its temporary file goes, the older file stays.
    if (stream && stream != stdout && stream != stderr) outfile_abandon(stream);
    // Clears the caller's own pointer, for the standard streams too, so a second call does
    // nothing.
    stream = nullptr;
}

void state_drop_contexts()
{
    // Each pass walks from the head to the last context, the innermost; the loop ends only once
    // the calls below have emptied the list.
    while (g_context_stack) {
        FileContext* c = g_context_stack;
        while (c->next) c = c->next;
        src_close(c);
        src_pop_file();
    }
    // Cleared last, so neither pointer is left on a dropped context.
    g_cur_file = nullptr;
    g_top_file = nullptr;
}
