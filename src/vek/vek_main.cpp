// VEK's main sequence: start-up, options, the sources, the list file and the reports, and the
// one clean-up that runs on every way out.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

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
#include "input/include.h"
#include "platform/fs.h"
#include "report/entity.h"
#include "report/file_stats.h"
#include "report/html.h"
#include "report/rtf.h"
#include "report/run_state.h"
#include "vek/report_driver.h"
#include "vek/vek_exports.h"
#include "vek/summary.h"
#include "vek/vek_database.h"
#include "vek/vek_options.h"
#include "vek/vek_state.h"

namespace {

// The list file's stream buffer; it outlives every stream that uses it.
std::vector<char> g_list_buffer;

bool open_html_pages()
{
    std::vector<HtmlPage> pages = {{&g_out_html_tree, &g_html_name_main},
                                   {&g_out_html_names, &g_html_name_names},
                                   {&g_out_html_files, &g_html_name_files},
                                   {&g_out_html_xref, &g_html_name_xref},
                                   {&g_out_html_stat, &g_html_name_stat}};
    if (opt_on(opt_class_graph)) pages.push_back({&g_out_html_classes, &g_html_name_class});
    if (opt_on(opt_cplusplus)) pages.push_back({&g_out_html_oom, &g_html_name_oom});
    return html_open_page_set(pages);
}

// The list file with its reports, and the pages; only when there is something to report.
void write_outputs()
{
    if (!filereg_any_scanned()) {
        msg_print("nothing to do!\n");
        note_output_failed();
        return;
    }
    g_time_misc += clock_lap_ms();
    msg_print_err("\n");
    filereg_sort(false);
    inc_build_dependency_lists();
    stat_print_summary();

    rtf_set_context_ids();

    if (!opt_on(opt_no_output)) {
        g_list_buffer.resize(50000);
        if (!main_open_list_file(g_list_buffer.data(), g_list_buffer.size())) return;
        g_list_name_copy = g_output_file;
        msg_print_err("\nwriting output file %s", g_output_file.c_str());
        if (g_entity_count != 0 && opt_on(opt_html) && !open_html_pages()) return;
        if (g_entity_count != 0 && opt_on(opt_rtf) && !rtf_open_file()) return;
        main_list_file_head();
        rpt_print_legend();
        if (opt_on(opt_cmdline)) cmd_print_cmdline();
    }

    rpt_run_reports();

    if (!opt_on(opt_no_output)) {
        stat_write_file_information("data types", opt_on(opt_p));
        main_close_list_file();
        report_finish_pages();
        g_time_output += clock_lap_ms();
    }
}

// The run from the start values to the last output; returns at any ordinary early end (help,
// clashes, nothing to do, an output that cannot be opened).
void run(int argc, char** argv)
{
    // The type table of even a large code base fills a few chunks: huge pages would more than
    // double the memory it holds, for no time gained.
    block_keep_small_pages(true);
    vek_init_state();
    msg_print("%s\n\n", g_banner.c_str());
    if (argc <= 1) {
        help_by_category();
        return;
    }

    env_split_options("VEK", " ", cmd_take_env_token, false);
    cmd_take_arguments(argc, argv);
    main_warn_pages_without_output();
    main_settle_list_file();
    ctype_count_cpp_macros();
    strlist_append("", &g_include_dirs);
    if (opt_on(opt_cplusplus)) str_intern("_JOL_CPLUSPLUS_ANALYZED_");
    html_build_file_names();
    if (!opt_on(opt_cplusplus)) {
        if (opt_on(opt_class_graph))
            main_warn_option_ignored("b", "the class hierarchy graph is not written without option -C++");
        if (opt_on(opt_oo_metrics))
            main_warn_option_ignored("oom", "the OO-metrics file is not written without option -C++");
        opt_clear(opt_class_graph);
        opt_clear(opt_oo_metrics);
    }
    if (report_output_names_clash(vek_output_names())) return;

    if (opt_on(opt_read_db)) {
        g_time_misc += clock_lap_ms();
        db_read_database();
        g_time_db_read += clock_lap_ms();
    }

    // Second pass: list files and source arguments, in command-line order.
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || !argv[i][0]) continue;
        std::string arg = argv[i];
        if (arg[0] == '@')
            cmd_read_file_list(arg.substr(1), "error option '@': no listfile specified\n",
                               "error option '@': can't open listfile %s\n");
        else
            files_expand_argument(arg);
    }
    write_outputs();
}

}  // namespace

int vek_main(int argc, char** argv) { return main_run(argc, argv, run, vek_free_state); }
