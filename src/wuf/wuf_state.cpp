// WUF's start values for every process-wide variable, and the clean-up that frees it all again.
#include "wuf/wuf_state.h"

#include <cstdio>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/include.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/strtab.h"
#include "input/scan.h"
#include "platform/fs.h"
#include "report/entity.h"
#include "wuf/asm_scan.h"
#include "wuf/func_table.h"
#include "wuf/pending.h"

std::string g_decl_buffer;
std::string g_define_buffer;
std::uint32_t g_control_count = 0;
std::uint32_t g_noname_counter = 0;
std::uint8_t g_asm_include = 0;

const char* const g_noname_fmt = " NONAME_%u";
const char* const g_relations_shown_fmt = "  ...relations shown at (%u)";
const char* const g_recursion_text = "  ...recursive call";
const char* const g_defined_count_fmt = " <%u * defined>";
const char* const g_overloaded_count_fmt = " <%u * overloaded>";
const char* const g_user_defined_name = "user defined name";

StrList g_ignore_names, g_lib_functions, g_asm_public_names, g_asm_begin_keywords,
    g_asm_end_keywords, g_asm_call_keywords;
std::string g_ctags_file;
std::uint32_t g_limit_bytes_per_file, g_limit_lines_per_file, g_limit_functions_per_file,
    g_limit_comment_percent, g_limit_loc_per_file, g_limit_lines_per_function,
    g_limit_controls_per_function, g_limit_braces_per_function;
std::string g_list_name_copy;


void wuf_init_globals()
{
    g_start_name = "main";
    g_option_flags_a = 0x40090003;
    g_option_flags_b = 0x00000008;
    g_option_flags_c = 0x00102000;

    g_decl_buffer.clear();
    g_define_buffer.clear();
    g_token.clear();
    g_token_class = 128;
    g_in_comment = 0;
    g_ident_offset = 0;
    g_literal_lenient = 0;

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

    g_entity_count = 0;
    g_noname_counter = 0;
    g_multi_defined_count = 0;
    g_total_bytes = 0;
    g_total_lines = 0;
    g_sorted_entities.clear();
    g_path_head = nullptr;
    g_path_tail = nullptr;
    g_program_name = "WUF";
    g_languages = "C, C++";
    g_long_title = "WUF (TM) C CALL LATTICE CHARTER";
    g_banner = g_long_title + " 2.59";
    g_tree_chars = TREE_CHARS_CP437;
    g_box_chars = BOX_CHARS_CP437;

    g_warn_mask = 0x3F;
    g_max_nest = 9999;
    g_field_separator = '\t';
    for (StrList* l : {&g_list_file_names, &g_search_names, &g_dump_files, &g_include_dirs,
                       &g_defines, &g_undefines, &g_ignore_names, &g_lib_functions,
                       &g_asm_public_names, &g_asm_begin_keywords, &g_asm_end_keywords,
                       &g_asm_call_keywords, &g_cmdline_options, &g_cmdline_files})
        strlist_free(l);
    g_calldef_list = nullptr;

    g_asm_include = 0;
    asm_init_state();

    g_out_list = nullptr;
    g_log_fp = nullptr;
    g_log_echo = 0;
    g_limit_bytes_per_file = g_limit_lines_per_file = g_limit_functions_per_file =
        g_limit_comment_percent = g_limit_loc_per_file = g_limit_lines_per_function =
            g_limit_controls_per_function = g_limit_braces_per_function = 0xFFFFFFFFu;

    ctype_reset();
    g_ident_charset.clear();
    g_db_read_base = "JOL";
    g_db_write_base = "JOL";
    g_output_file = "WUF.LST";
    g_cpp_out_dir.clear();
    g_tags_file = "TAGS";
    g_ctags_file = "TAGS";
    g_html_path.clear();
    g_html_prefix = g_program_name;
    g_rtf_file = "WUF.RTF";
    g_vcg_file = "WUF.VCG";
    g_gml_file = "WUF.GML";
    g_dot_file = "WUF.DOT";
    g_davinci_file = "WUF.daVinci";
    g_css_list_file.clear();
    g_css_source_file.clear();

    // WUF keeps an empty type text (constructors, destructors) as it stands.
    g_strtab_keep_empty = true;
    for (std::uint32_t i = 0; i < kNameChains; ++i) {
        g_entity_table[i] = nullptr;
        g_string_table[i] = nullptr;
    }
}

void wuf_free_all()
{
    std::fflush(nullptr);
    func_free_all();
    str_free_all();
    // Contexts still open after a stop: close their streams, then pop them all.
    while (g_context_stack) {
        if (g_cur_file)
            src_close(g_cur_file);
        g_cur_file = src_pop_file();
        if (!g_cur_file)
            break;
    }
    filereg_free_all();
    dirlist_free_all();
    path_free(&g_path_head, &g_path_tail);
    for (StrList* l : {&g_list_file_names, &g_include_dirs, &g_search_names, &g_dump_files,
                       &g_defines, &g_undefines, &g_ignore_names, &g_lib_functions,
                       &g_cmdline_options, &g_cmdline_files, &g_asm_public_names,
                       &g_asm_begin_keywords, &g_asm_end_keywords, &g_asm_call_keywords})
        strlist_free(l);
    g_decl_buffer.clear();
    g_define_buffer.clear();
    g_token.clear();
    g_sorted_entities.clear();
    if (g_log_fp)
        fclose_quiet(g_log_fp);
    g_log_echo = 0;
    db_close_tables();
    if (g_out_list)
        fclose_quiet(g_out_list);
    if (!g_cpp_out_name.empty() &&
        (g_exit_code != 0 || (opt_on(opt_preprocess) && !opt_on(opt_keep_cpp_output))) &&
        fs_exists(g_cpp_out_name) && fs_created_by_run(g_cpp_out_name))
        fs_remove(g_cpp_out_name);
}
