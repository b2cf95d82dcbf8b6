// WUF's main sequence: start-up, options, the sources, the list file and its reports, the
// clean-up on every way out and the runtime information.
#include <cerrno>
#include <cstdio>
#include <string>

#include "common/blocks.h"
#include "common/boxes.h"
#include "common/cmdline.h"
#include "common/filereg.h"
#include "common/filesearch.h"
#include "common/main_steps.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/strtab.h"
#include "input/ctype.h"
#include "input/include.h"
#include "platform/fs.h"
#include "report/file_stats.h"
#include "report/html.h"
#include "report/rtf.h"
#include "report/run_state.h"
#include "wuf/cmd_items.h"
#include "wuf/func_table.h"
#include "wuf/report_driver.h"
#include "wuf/summary.h"
#include "wuf/wuf_database.h"
#include "wuf/wuf_exports.h"
#include "wuf/wuf_options.h"
#include "wuf/wuf_state.h"

namespace {

char g_list_buffer[50000];

// The model completed, the list file with its reports, and the pages; only when there is
// something to report.
void write_outputs()
{
    if (!filereg_any_scanned() && !g_calldef_list) {
        msg_print("nothing to do!\n");
        note_output_failed();
        return;
    }
    g_time_misc += clock_lap_ms();
    msg_print_err("\n");
    // The -calldef= relations and the assembler links complete the model before anything is
    // counted or numbered, so the registry and the page ids see every function.
    rpt_complete_model();
    filereg_sort(false);
    inc_build_dependency_lists();
    stat_print_summary();
    rtf_set_context_ids();
    if (!opt_on(opt_no_output)) {
        if (!main_open_list_file(g_list_buffer, sizeof g_list_buffer))
            return;
        g_list_name_copy = g_output_file;
        msg_print_err("\nwriting output file %s", g_output_file.c_str());
        if (g_entity_count != 0 && opt_on(opt_html) &&
            !html_open_page_set({{&g_out_html_tree, &g_html_name_main},
                                 {&g_out_html_names, &g_html_name_names},
                                 {&g_out_html_files, &g_html_name_files},
                                 {&g_out_html_xref, &g_html_name_xref},
                                 {&g_out_html_stat, &g_html_name_stat}}))
            return;
        if (g_entity_count != 0 && opt_on(opt_rtf) && !rtf_open_file())
            return;
        main_list_file_head();
        rpt_print_legend();
        if (opt_on(opt_cmdline))
            cmd_print_cmdline();
    }
    rpt_run_reports();
    if (!opt_on(opt_no_output)) {
        stat_write_file_information("functions", opt_on(opt_p));
        main_close_list_file();
    }
    report_finish_pages();
    g_time_output += clock_lap_ms();
}

// The run from the start values to the last output; returns at any ordinary early end (help,
// clashes, nothing to do, an output that cannot be opened).
void run(int argc, char** argv)
{
    // The tables of even a large code base fill only some chunks: huge pages would hold whole
    // chunks in memory for the records cut from them so far.
    block_keep_small_pages(true);
    wuf_init_globals();
    msg_print("%s\n\n", g_banner.c_str());
    if (argc < 2) {
        wuf_help_by_category();
        return;
    }
    env_split_options("WUF", " ", cmd_take_env_token, false);
    cmd_take_arguments(argc, argv);
    main_warn_pages_without_output();
    main_settle_list_file();
    ctype_count_cpp_macros();
    strlist_append("", &g_include_dirs);
    str_intern("");
    if (opt_on(opt_cplusplus))
        str_intern("_JOL_CPLUSPLUS_ANALYZED_");
    html_build_file_names();
    if (opt_on(opt_preprocess) && opt_on(opt_ctags)) {
        msg_print("option -CTAGS cannot work together with option -P, -CTAGS will be ignored\n");
        opt_clear(opt_ctags);
    }
    if (report_output_names_clash(wuf_output_names()))
        return;
    if (opt_on(opt_read_db)) {
        g_time_misc += clock_lap_ms();
        db_read_database();
        func_reindex_places();
        g_time_db_read += clock_lap_ms();
    }
    func_register_libs();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (arg.empty())
            continue;
        if (arg[0] == '@')
            cmd_read_file_list(arg.substr(1), "error option '@': no listfile specified\n",
                               "error option '@': can't open listfile %s\n");
        else
            files_expand_argument(arg);
    }
    func_mark_funcdef_files();
    write_outputs();
}

}  // namespace

int wuf_main(int argc, char** argv) { return main_run(argc, argv, run, wuf_free_all); }
