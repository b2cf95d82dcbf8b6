// The report driver of VEK: the model passes, the sorted entity array, the hierarchy with its
// top-level items, and the dispatch of the other reports and exports in their fixed order.
#include "vek/report_driver.h"
#include "vek/report_driver_internal.h"

#include <cstdio>
#include <string>

#include "common/boxes.h"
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
#include "vek/byte_offsets.h"
#include "vek/class_passes.h"
#include "vek/file_tables.h"
#include "vek/hierarchy.h"
#include "vek/inheritance.h"
#include "vek/limits.h"
#include "vek/member_list.h"
#include "vek/model_passes.h"
#include "vek/nesting.h"
#include "vek/oom.h"
#include "vek/ref_print.h"
#include "vek/summary.h"
#include "vek/text_files.h"
#include "vek/type_table.h"
#include "vek/vek_database.h"
#include "vek/vek_exports.h"
#include "vek/vek_levels.h"

namespace {

// Runs the whole report phase from rpt_run_reports: it prepares the names, fills g_sorted_entities
// from the name chains, runs the passes that compute relations and levels, then prints the
// hierarchy, the other reports and the exports. The steps share that array and the values stored
// in the definitions, so a pass must come before whatever reads its result, and a step that sorts
// the array changes the order later steps see. listable holds some names back from the start item
// and the main loop, but a name searched for is printed without that test.
bool listable(const TypeEntry* e)
{
    return e->name != g_possible_error_name && !e->has_qualifier && !e->is_pseudo;
}

void print_top_level_items(TypeEntry* start)
{
    bool search = opt_on(opt_search);
    bool dump = opt_on(opt_dump_files);
    bool all_others = false;

    if (dump) rpt_dump_source_files(g_sorted_entities);
    if (search) {
        // Names searched for are printed first, in the order given; a "+" among them lets the main
        // loop go on to the other types.
        for (const std::string& text : g_search_names) {
            if (text == "+") all_others = true;
            if (TypeEntry* e = type_lookup(text)) hier_print_type(e);
        }
    }
    if (start && opt_on(opt_start_name) && !opt_on(opt_reverse) && !dump &&
        (!search || strlist_contains(start->name, g_search_names)) && listable(start)) {
        hier_print_type(start);
        // The start item was the only entity, so the loop has nothing left to add.
        if (g_entity_count == 1) return;
    }
    for (EntityEntry* ee : g_sorted_entities) {
        TypeEntry* e = type_entry(ee);
        if (search && !all_others && !strlist_contains(e->name, g_search_names)) continue;
        // Does not depend on the entry: a dump leaves this loop empty unless the search list holds
        // "+".
        if (dump && !(search && all_others)) continue;
        if ((e->flags & TF_ALIAS) || !listable(e)) continue;
        hier_print_type(e);
        term_drop_pending_key();
    }
}

void run_list_reports()
{
    EntityArray& a = g_sorted_entities;
    if (g_out_rtf) {
        // Ends the calltree topic, which is open by now even if no item was printed, before new
        // topics start.
        rtf_end_topic();
        rtf_write_file_index(a);
        rpt_caller_member_list(a, FLAVOUR_RTF);
    }
    if (g_out_html_tree) {
        html_write_names_page(a);
        html_write_index_frame(a);
        html_write_files_page(a);
        html_write_class_metrics_page(a);
        rpt_caller_member_list(a, FLAVOUR_HTML);
    }
    if (!opt_on(opt_short_form)) rpt_summary(a);
    if (opt_on(opt_class_graph)) {
        rpt_inheritance_graph(a);
        rpt_class_relationships(a);
    }
    if (!opt_on(opt_short_form) && opt_on(opt_call_count)) rpt_call_statistics(a);
    if (opt_on(opt_members)) rpt_caller_member_list(a, FLAVOUR_LIST);
    if (opt_on(opt_call_file_ref)) write_call_reference_list(a);
    // Leaves the array sorted by nesting level, so the steps after it, oom_write among them, no
    // longer start from name order. The class metrics page is written earlier and is not affected.
    if (opt_on(opt_nesting)) rpt_nesting(a);
    if (opt_on(opt_file_xref)) write_file_cross_link_list(a);
    if (opt_on(opt_dependencies)) rep_include_dependencies();
    if (opt_on(opt_file_tree)) rep_include_tree();
    if (opt_on(opt_file_tables)) rpt_file_type_tables(a);
    if (opt_on(opt_dir_stat)) stat_write_directory_information("types");
}

// Called even when report output is switched off.
void run_exports()
{
    EntityArray& a = g_sorted_entities;
    if (opt_on(opt_text_files)) rpt_formatted_text_files(a);
    if (opt_on(opt_files_by_name) || opt_on(opt_files_by_dir)) write_scanned_file_list();
    if (opt_on(opt_rational)) {
        petal_write_uses_class_diagram(a);
        petal_write_uses_state_machine(a);
        petal_write_inheritance_class_diagram(a);
        petal_write_inheritance_state_machine(a);
    }
    if (opt_on(opt_vcg)) vcg_write_graph(a);
    if (opt_on(opt_gml)) gml_write_graph(a);
    if (opt_on(opt_dot)) dot_write_graph(a);
    if (opt_on(opt_davinci)) davinci_write_graph(a);
    if (opt_on(opt_tags)) write_tags_file(a);
    if (opt_on(opt_limits)) write_metrics_limits(a);
    if (opt_on(opt_oo_metrics)) oom_write(a);
    offs_write_program(a);
}

}  // namespace

// A report step with an empty body, kept at its place in the order.
static void rpt_empty_hook(void*) {}

void rpt_prepare_entries()
{
    for (std::uint32_t c = 0; c < kNameChains; ++c) {
        for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry()) {
            tname_kind_codes(e);
            std::size_t blank = e->name.find(' ');
            // For "struct node" the blank is at 6 and the tag points at "node". It points into the
            // name's own storage, so changing the name afterwards would leave it dangling.
            e->tag = blank == std::string::npos ? nullptr : e->name.c_str() + blank + 1;
            e->tag_stripped.reset();
            e->name_stripped.reset();
            if (e->tag) {
                std::optional<std::string> stripped = tname_strip_qualifiers(e->tag);
                // With a tag, tag_stripped always gets a value, the tag itself if nothing came
                // back; name_stripped stays unset in that case.
                e->tag_stripped = stripped ? *stripped : std::string(e->tag);
            }
            if (std::optional<std::string> stripped = tname_strip_qualifiers(e->name))
                e->name_stripped = std::move(*stripped);
            e->has_qualifier = tname_has_qualifier(e->name) ? 1 : 0;
            e->is_pseudo = tname_is_pseudo_type(e->name) ? 1 : 0;
        }
    }
}

void rpt_run_reports()
{
    // Cleared so that the test after the hierarchy can tell whether anything opened the pages.
    g_hier_title_written = 0;
    g_inh_title_written = 0;
    rpt_prepare_entries();
    if (!g_db_loaded) model_unify_cpp_names();
    stat_compute_scanned_totals();
    stat_collect_directories();
    // Ends the run before any report, export or database write.
    if (g_entity_count == 0) {
        msg_print("no items found\n");
        return;
    }

    TypeEntry* start = opt_on(opt_start_name) ? type_lookup(g_start_name) : nullptr;
    model_classify_kinds();

    g_sorted_entities.clear();
    g_sorted_entities.reserve(g_entity_count);
    for (std::uint32_t c = 0; c < kNameChains; ++c)
        for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry()) {
            // Replaces the entry's kind bits with those of its definition and keeps its other
            // flags.
            if (e->def) e->flags = (e->flags & ~TK_ENTRY_KINDS) | e->def->kind;
            g_sorted_entities.push_back(e);
        }
    entity_sort(g_sorted_entities, cmp_entry_by_name);

    EntityArray& a = g_sorted_entities;
    // oom_compute reads the derived lists and depths, so it follows the passes that build them;
    // the levels must be ready for the search below.
    rpt_count_uses(a);
    cls_build_derived_lists(a);
    cls_compute_heights(a);
    cls_compute_depths(a);
    oom_compute(a);
    level_compute_all(a);
    rpt_empty_hook(&a);

    TypeEntry* deepest = nullptr;
    // Starting at 1 with a strict comparison means that of levels 1, 3, 3 the first 3 in name
    // order wins, and that deepest stays null when no level exceeds 1.
    std::uint32_t greatest = 1;
    for (EntityEntry* e : a)
        if (e->def->level > greatest) {
            greatest = e->def->level;
            deepest = type_entry(e);
        }
    // A start name with a leading "+" that is not itself a type found above stands for the deepest
    // type.
    if (!start && !g_start_name.empty() && g_start_name[0] == '+') start = deepest;

    if (!opt_on(opt_no_output)) {
        print_top_level_items(start);
        // Nothing was printed, but the later reports add to these outputs and need the page and
        // the topic begun.
        if (!g_hier_title_written) {
            if (g_out_html_tree) html_begin_calltree_page();
            if (g_out_rtf) {
                rtf_write_header();
                rtf_begin_calltree_topic();
            }
        }
        fputs_checked("\n", g_out_list);
        report_flush_outputs();
        run_list_reports();
        report_flush_outputs();
    }

    run_exports();
    if (opt_on(opt_write_db)) {
        report_flush_outputs();
        // The first lap charges the time so far to output, so the second holds the database write
        // alone.
        g_time_output += clock_lap_ms();
        db_write_database(a);
        g_time_db_write += clock_lap_ms();
    }
    report_flush_outputs();
    // Drops only the pointers; the entries stay in the name chains. clear alone would keep the
    // memory.
    g_sorted_entities.clear();
    g_sorted_entities.shrink_to_fit();
}
