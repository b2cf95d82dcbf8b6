// Start values and clean-up of the state that every shared layer keeps; each program's start-up
// and clean-up call these before and after their own.
#include "report/run_state.h"

#include <cstdio>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/increc.h"
#include "common/messages.h"
#include "common/outfile.h"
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
    state_reset(program, long_title);
    scan_reset();
    // Drop the records and their look-up indexes together, so no index points at a freed record.
    src_reset();
    filereg_free_all();
    dirlist_free_all();
    inctree_reset();
    entity_reset();
    box_reset();
    rtf_reset();
    html_reset();
    msg_reset();
    ctype_reset();
    str_free_all();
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
    g_sorted_entities.clear();
    g_sorted_entities.shrink_to_fit();

    log_discard();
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

void report_flush_outputs()
{
    fflush_checked(g_out_list);
    fflush_checked(g_out_html_tree);
    fflush_checked(g_out_rtf);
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
        outfile_close(g_out_rtf);
        rtf_write_help_project();
    }
}
