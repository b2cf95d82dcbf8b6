// Start values and clean-up of the state that every shared layer keeps; each program's start-up
// and clean-up call these before and after their own.
#include "report/run_state.h"

#include <cstdio>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/increc.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "input/ctype.h"
#include "input/preprocess.h"
#include "input/scan.h"
#include "platform/fs.h"
#include "report/entity.h"
#include "report/html.h"
#include "report/html_frames.h"
#include "report/rtf.h"

void state_init_shared(const std::string& program, const std::string& long_title)
{
    g_warn_mask = 0x3F;
    g_max_nest = 9999;
    g_field_separator = '\t';

    g_token.clear();
    g_token.reserve(4000);
    g_token_class = 128;
    g_in_comment = 0;
    g_ident_offset = 0;
    g_literal_lenient = 0;

    g_cur_file = nullptr;
    g_top_file = nullptr;
    g_context_stack = nullptr;
    // Drop the records and their look-up indexes together, so no index points at a freed record.
    filereg_free_all();
    dirlist_free_all();
    g_main_record = nullptr;
    g_cur_record = nullptr;
    g_cur_tree_node = nullptr;
    g_tree_node_count = 0;
    g_include_level = 0;
    g_cur_file_name.clear();
    g_cpp_out_name.clear();

    for (StrList* l : {&g_list_file_names, &g_search_names, &g_dump_files, &g_include_dirs,
                       &g_defines, &g_undefines, &g_cmdline_options, &g_cmdline_files})
        strlist_free(l);
    g_path_head = nullptr;
    g_path_tail = nullptr;

    g_entity_count = 0;
    g_total_bytes = 0;
    g_total_lines = 0;
    g_sorted_entities.clear();
    g_program_name = program;
    g_languages = "C, C++";
    g_long_title = long_title;
    g_banner = g_long_title + " 2.59";
    g_tree_chars = TREE_CHARS_CP437;
    g_box_chars = BOX_CHARS_CP437;

    g_out_list = nullptr;
    g_out_rtf = nullptr;
    for (FILE** f : html_streams()) *f = nullptr;
    for (std::string* n : html_names()) n->clear();
    g_log_fp = nullptr;
    g_log_echo = 0;
    ctype_reset();

    g_ident_charset.clear();
    g_db_read_base = "JOL";
    g_db_write_base = "JOL";
    g_output_file = program + ".LST";
    g_list_refused = 0;
    g_cpp_out_dir.clear();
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

    for (std::uint32_t i = 0; i < kNameChains; ++i) g_string_table[i] = nullptr;
}

void state_free_shared()
{
    str_free_all();
    state_drop_contexts();
    filereg_free_all();
    dirlist_free_all();
    path_free(&g_path_head, &g_path_tail);

    for (StrList* l : {&g_list_file_names, &g_include_dirs, &g_search_names, &g_dump_files,
                       &g_defines, &g_undefines, &g_cmdline_options, &g_cmdline_files})
        strlist_free(l);

    g_token.clear();
    g_token.shrink_to_fit();
    g_sorted_entities.clear();
    g_sorted_entities.shrink_to_fit();

    state_close_left_open(g_log_fp);
    g_log_echo = 0;
    state_close_left_open(g_out_list);
    state_close_left_open(g_out_rtf);
    for (FILE** f : html_streams()) state_close_left_open(*f);
    for (std::string* n : html_names()) n->clear();

    // The preprocessor's temporary file goes after a stop, and after a -P run without -K; only a
    // file that this run wrote is ever deleted.
    bool drop = g_fatal_stop || (opt_on(opt_preprocess) && !opt_on(opt_keep_cpp_output));
    if (drop) cpp_remove_output();
}

void report_finish_pages()
{
    if (g_out_html_tree) {
        html_end_calltree_page();
        html_close_page_set();
        html_write_frameset();
        if (opt_on(opt_html_help)) html_write_help_project();
    }
    if (g_out_rtf) {
        rtf_write_about_topics(g_program_name.c_str());
        fclose_checked(g_out_rtf);
        rtf_write_help_project();
    }
}
