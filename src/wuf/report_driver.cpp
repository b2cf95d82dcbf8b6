// WUF's report driver: the model's last links, the sorted function array, call counts, type
// texts and call depths, the roots of the calltree, and the dispatch of the other reports and
// exports in their fixed order.
#include "wuf/report_driver.h"

#include <cstdio>
#include <string>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "input/include.h"
#include "platform/terminal.h"
#include "report/entity.h"
#include "report/file_stats.h"
#include "report/html.h"
#include "report/rtf.h"
#include "report/run_state.h"
#include "wuf/asm_scan.h"
#include "wuf/hierarchy.h"
#include "wuf/cmd_items.h"
#include "wuf/critical_path.h"
#include "wuf/ctags.h"
#include "wuf/file_tables.h"
#include "wuf/func_table.h"
#include "wuf/limits.h"
#include "wuf/member_list.h"
#include "wuf/summary.h"
#include "wuf/text_files.h"
#include "wuf/wuf_database.h"
#include "wuf/wuf_exports.h"
#include "wuf/wuf_levels.h"
#include "wuf/wuf_state.h"


namespace {

bool g_model_completed = false;

std::size_t count_files()
{
    std::size_t n = 0;
    for (const FileRecord* r = g_file_list; r; r = r->next) ++n;
    return n;
}

FunctionEntry* lookup_start(const std::string& name)
{
    return func_lookup(name, nullptr, &g_entity_table[name_hash(name)], 0);
}

bool in_list(const EntityEntry* e, const StrList& list) { return strlist_contains(e->name, list); }

// The roots of the calltree in their order: the -Q roots, the -S roots, the start function, then
// every other function that qualifies as a root.
void print_roots(EntityEntry* start)
{
    std::vector<EntityEntry*>& array = g_sorted_entities;
    const bool search = opt_on(opt_search), dump = opt_on(opt_dump_files),
               ign = opt_on(opt_ignore_list), reverse = opt_on(opt_reverse);
    bool all_others = false;

    if (dump) rpt_dump_source_files(array);
    if (search) {
        for (const std::string& name : g_search_names) {
            if (name == "+") all_others = true;
            if (FunctionEntry* e = lookup_start(name)) hier_print_function(e);
        }
    }
    if (start && opt_on(opt_start_name) && !reverse && !dump &&
        (!search || in_list(start, g_search_names)) && (!ign || !in_list(start, g_ignore_names)) &&
        start->name != g_possible_error_name) {
        hier_print_function(start);
        if (g_entity_count == 1) return;
    }
    for (EntityEntry* e : array) {
        const EntityDef* d = e->def;
        const std::uint32_t k = d->kind;
        bool candidate = func_kind_listed_by_options(k) ||
                         (d->item_number == 0 && (k & FK_DEFINED)) || (reverse && d->calls_to != 0) ||
                         (opt_on(opt_no_undefined) && (k & FK_DEFINED));
        bool refused = (search && !all_others && !in_list(e, g_search_names)) ||
                       (ign && in_list(e, g_ignore_names)) || (dump && !(search && all_others)) ||
                       e->name == g_possible_error_name;
        if (candidate && !refused) hier_print_function(e);
        term_drop_pending_key();
    }
}

// The list reports after the tree, in their fixed order.
void run_list_reports()
{
    std::vector<EntityEntry*>& array = g_sorted_entities;
    if (g_out_rtf) {
        rtf_end_topic();
        rtf_write_file_index(array);
        rpt_caller_member_list(array, FLAVOUR_RTF);
    }
    if (g_out_html_tree) {
        html_write_names_page(array);
        html_write_index_frame(array);
        html_write_files_page(array);
        rpt_caller_member_list(array, FLAVOUR_HTML);
    }
    if (!opt_on(opt_short_form)) {
        rpt_summary(array);
        if (opt_on(opt_call_count)) rpt_call_statistics(array);
    }
    if (opt_on(opt_members)) rpt_caller_member_list(array, FLAVOUR_LIST);
    if (opt_on(opt_call_file_ref)) write_call_reference_list(array);
    if (opt_on(opt_nesting)) rpt_critical_path(array);
    if (opt_on(opt_file_xref)) write_file_cross_link_list(array);
    if (opt_on(opt_dependencies)) rep_include_dependencies();
    if (opt_on(opt_file_tree)) rep_include_tree();
    if (opt_on(opt_file_tables)) rpt_file_function_tables(array);
    // -dirstat the directory information ("functions").
    if (opt_on(opt_dir_stat)) stat_write_directory_information("functions");
}

// The exports, also with -N, in their fixed order: -e, -FILES and -FILESDIR, -RATIONAL, -VCG,
// -GML, -DOT, -daVinci, -TAGS, -CTAGS, the metric limits.
void run_exports()
{
    std::vector<EntityEntry*>& array = g_sorted_entities;
    if (opt_on(opt_text_files)) rpt_formatted_text_files(array);
    if (opt_on(opt_files_by_name) || opt_on(opt_files_by_dir)) write_scanned_file_list();
    if (opt_on(opt_rational)) {
        petal_write_uses_class_diagram(array);
        petal_write_uses_state_machine(array);
    }
    if (opt_on(opt_vcg)) vcg_write_graph(array);
    if (opt_on(opt_gml)) gml_write_graph(array);
    if (opt_on(opt_dot)) dot_write_graph(array);
    if (opt_on(opt_davinci)) davinci_write_graph(array);
    if (opt_on(opt_tags)) write_tags_file(array);
    if (opt_on(opt_ctags)) rpt_write_ctags(array);
    if (opt_on(opt_limits)) write_metrics_limits(array);
}

// -G: the database, written last and timed as database-write time.
void write_database()
{
    if (!opt_on(opt_write_db)) return;
    report_flush_outputs();
    g_time_output += clock_lap_ms();
    db_write_database(g_sorted_entities);
    g_time_db_write += clock_lap_ms();
}

}  // namespace

void rpt_complete_model()
{
    if (g_model_completed) return;
    g_model_completed = true;
    std::size_t files_before = count_files();
    apply_calldefs();
    asm_link_masm_names();
    // A relation may have brought the pseudo file of command-line definitions into the registry
    // after it was sorted: sort again so that it has its id and its flag like every other record.
    if (count_files() != files_before) filereg_sort(false);
}

void rpt_run_reports()
{
    g_calltree_title_written = 0;
    rpt_complete_model();
    g_model_completed = false;  // the next run in this process completes its own model
    stat_compute_scanned_totals();
    stat_collect_directories();
    if (g_entity_count == 0) {
        msg_print("no items found\n");
        return;
    }

    FunctionEntry* start = lookup_start(g_start_name);

    std::vector<EntityEntry*>& array = g_sorted_entities;
    array.clear();
    array.reserve(g_entity_count);
    for (std::uint32_t c = 0; c < kNameChains; ++c)
        for (EntityEntry* e = g_entity_table[c]; e; e = e->next) {
            if (e->def) {
                e->flags |= e->def->kind;
                array.push_back(e);
            }
        }
    entity_sort(array, cmp_entry_by_name);

    rpt_count_calls(array);
    for (EntityEntry* e : array) {
        FunctionDef* d = fdef(e);
        if (d->type_text) continue;
        if (d->kind & FK_ASM_CALLED)
            d->type_text = func_intern("<assembler procedure>");
        else if (is_ctor_dtor_name(e->name))
            d->type_text = func_intern("");
        else
            d->type_text = func_intern("int");
    }
    level_compute_all(array);

    EntityEntry* deepest = nullptr;
    g_max_call_depth = 1;
    for (EntityEntry* e : array)
        if (e->def->level > g_max_call_depth) {
            g_max_call_depth = e->def->level;
            deepest = e;
        }
    if (!start && !g_start_name.empty() && g_start_name[0] == '+' && deepest)
        start = fentry(deepest);

    if (!opt_on(opt_no_output)) {
        print_roots(start);
        if (!g_calltree_title_written) {
            // The HTML calltree page and the RTF calltree topic begin even without a root.
            wuf_begin_calltree_outputs();
        }
        fputs_checked("\n", g_out_list);
        report_flush_outputs();
        run_list_reports();
        report_flush_outputs();
    }
    run_exports();
    write_database();
    report_flush_outputs();
    array.clear();
    array.shrink_to_fit();
}
