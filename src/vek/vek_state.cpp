// Start values of VEK's process-wide state and the single clean-up that frees it again.
#include "vek/vek_state.h"

#include <cstdio>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/include.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "input/scan.h"
#include "platform/fs.h"
#include "report/entity.h"
#include "vek/type_table.h"
#include "vek/vek_options.h"
#include "vek/vek_pending.h"

std::string g_list_name_copy;

static void set_default_texts()
{
    g_ident_charset = "";
    g_db_read_base = "JOL";
    g_db_write_base = "JOL";
    g_output_file = "VEK.LST";
    g_cpp_out_dir = "";
    g_tags_file = "TAGS";
    g_html_path = "";
    g_html_prefix = "VEK";
    g_rtf_file = "VEK.RTF";
    g_vcg_file = "VEK.VCG";
    g_gml_file = "VEK.GML";
    g_dot_file = "VEK.DOT";
    g_davinci_file = "VEK.daVinci";
    g_css_list_file = "";
    g_css_source_file = "";
}

void vek_init_state()
{
    // 1. Option words and limits.
    g_option_flags_a = 0x40202003u;
    g_option_flags_b = 0x00000008u;
    g_option_flags_c = 0x00102000u;
    g_warn_mask = 0x3F;
    g_max_nest = 9999;
    g_field_separator = '\t';
    g_start_name.clear();

    // 2. Scanner.
    g_token.clear();
    g_token_class = 128;
    g_in_comment = 0;
    g_ident_offset = 0;
    g_literal_lenient = 0;

    // 3. Files and includes.
    g_cur_file = nullptr;
    g_top_file = nullptr;
    g_context_stack = nullptr;
    g_file_list = nullptr;
    g_dir_list = nullptr;
    g_main_record = nullptr;
    g_cur_record = nullptr;
    g_cur_tree_node = nullptr;
    g_tree_node_count = 0;
    g_include_level = 0;
    g_cur_file_name.clear();
    g_cpp_out_name.clear();

    // 4. Name lists.
    for (StrList* l : {&g_list_file_names, &g_search_names, &g_dump_files, &g_include_dirs,
                       &g_defines, &g_undefines, &g_byte_offset_types, &g_cmdline_options,
                       &g_cmdline_files, &g_pending_bases})
        strlist_free(l);
    g_path_head = nullptr;
    g_path_tail = nullptr;

    // 5. Model and report counters, identity texts.
    g_entity_count = 0;
    g_multi_defined_count = 0;
    g_total_bytes = 0;
    g_total_lines = 0;
    g_sorted_entities.clear();
    g_db_loaded = 0;
    g_bsc_import_active = 0;
    g_byte_offset_recursive = 0;
    g_program_name = "VEK";
    g_languages = "C, C++";
    g_long_title = "VEK (TM) C DATA LATTICE CHARTER";
    g_banner = g_long_title + " 2.59";
    g_tree_chars = TREE_CHARS_CP437;
    g_box_chars = BOX_CHARS_CP437;

    // 6. Output state.
    g_out_list = nullptr;
    g_log_fp = nullptr;
    g_log_echo = 0;
    g_out_rtf = nullptr;
    g_out_html_tree = g_out_html_names = g_out_html_files = g_out_html_xref = nullptr;
    g_out_html_stat = g_out_html_classes = g_out_html_oom = nullptr;
    for (std::string* n : {&g_html_name_main, &g_html_name_names, &g_html_name_files,
                           &g_html_name_xref, &g_html_name_stat, &g_html_name_class,
                           &g_html_name_oom})
        n->clear();
    g_limit_bytes_per_file = g_limit_lines_per_file = g_limit_types_per_file = 0xFFFFFFFFu;
    g_limit_comment_percent = g_limit_loc_per_file = g_limit_elements_per_type = 0xFFFFFFFFu;

    // 7. Compiler type, buffers and default file names.
    ctype_reset();
    g_token.reserve(4000);
    set_default_texts();

    // 8. The name tables start empty.
    for (std::uint32_t i = 0; i < kNameChains; ++i) {
        g_entity_table[i] = nullptr;
        g_string_table[i] = nullptr;
    }
}

// Closes a stream that the run left open, without the write check (the run is over).
static void close_left_open(FILE*& stream)
{
    if (stream && stream != stdout && stream != stderr) std::fclose(stream);
    stream = nullptr;
}

void vek_free_state()
{
    std::fflush(nullptr);
    type_free_all();
    str_free_all();

    // Contexts left by a stop: close their streams and drop them.
    while (g_context_stack) {
        FileContext* c = g_context_stack;
        while (c->next) c = c->next;
        src_close(c);
        src_pop_file();
    }
    g_cur_file = nullptr;
    g_top_file = nullptr;
    filereg_free_all();
    dirlist_free_all();
    path_free(&g_path_head, &g_path_tail);

    for (StrList* l : {&g_list_file_names, &g_include_dirs, &g_search_names, &g_dump_files,
                       &g_defines, &g_undefines, &g_pending_bases, &g_byte_offset_types,
                       &g_cmdline_options, &g_cmdline_files})
        strlist_free(l);

    g_token.clear();
    g_token.shrink_to_fit();
    g_sorted_entities.clear();
    g_sorted_entities.shrink_to_fit();
    for (std::string* n : {&g_html_name_main, &g_html_name_names, &g_html_name_files,
                           &g_html_name_xref, &g_html_name_stat, &g_html_name_class,
                           &g_html_name_oom})
        n->clear();

    close_left_open(g_log_fp);
    g_log_echo = 0;
    db_close_tables();
    close_left_open(g_out_list);
    close_left_open(g_out_rtf);
    for (FILE** f : {&g_out_html_tree, &g_out_html_names, &g_out_html_files, &g_out_html_xref,
                     &g_out_html_stat, &g_out_html_classes, &g_out_html_oom})
        close_left_open(*f);

    // The preprocessor's temporary file goes after a stop, and after a -P run without -K; only a
    // file that this run wrote is ever deleted.
    bool drop = g_exit_code != 0 || (opt_on(opt_preprocess) && !opt_on(opt_keep_cpp_output));
    if (drop && !g_cpp_out_name.empty() && fs_created_by_run(g_cpp_out_name) &&
        fs_exists(g_cpp_out_name))
        fs_remove(g_cpp_out_name);
}
