// VEK's legend, the summary box (totals of the referenced and defined types, the use graph, the
// deepest nesting, the multiply defined types with their places) and the call statistics (-c).
#include "vek/summary.h"

#include <algorithm>
#include <cstdio>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "vek/ref_print.h"
#include "vek/type_table.h"
#include "vek/vek_levels.h"

// Writes three separate blocks to the list file g_out_list: a fixed legend, a summary box with the
// multiply defined types, and the call statistics. The last two take the caller's array and pass
// over entries whose definition has item_number 0, so the numbering and the counters they print
// must be complete before they run. The summary leaves the array's order as it finds it, while the
// call statistics sort the array in place, and the caller keeps that new order.
void rpt_print_legend()
{
    static const char* const kLines[] = {
        "EXAMPLE: struct _test  (9999) <BSUCIE> [<TEST.C, 90>] <TEST.C, 60>",
        "- struct _test: type specifier",
        "- (9999)      : data type cross reference number",
        "- <BSUCIE>    : data type: B=basic type, S=struct, U=union, C=class,",
        "                           I=interface, E=enum",
        "- <TEST.C, 90>: filename, line number of type definition",
        "- <TEST.C, 60>: filename, line number of basic type definition",
    };
    box_print_rule(g_out_list, true, 0, 1);
    for (const char* line : kLines) box_print_text(g_out_list, line, 3, true);
    box_print_rule(g_out_list, false, 0, 2);
}

namespace {

// " <dir+name, line>" on a new line, the directory only where the file name is shared.
void print_definition_place(const FileRecord* file, std::uint32_t line)
{
    const char* dir = file && (file->FLAG & FILE_NAME_SHARED) ? file->dir.c_str() : "";
    fprintf_checked(g_out_list, "\n    <%s%s, %u>", dir, file ? file->name.c_str() : "", line);
}

}  // namespace

void rpt_summary(std::vector<EntityEntry*>& array)
{
    std::uint32_t definitions = 0;
    // MCNT grows by one for each further place that note_redefinition accepts, so the total counts
    // definition places, not distinct types.
    for (const FileRecord* r = g_file_list; r; r = r->next) definitions += r->CNT + r->MCNT;

    std::uint32_t multi = 0, places = 0, deepest = 0;
    for (const EntityEntry* e : array) {
        const EntityDef* d = e->def;
        // def_count includes the first place: note_redefinition sets it to 2 at the second one. A
        // type defined at three places thus adds 1 to multi and 3 to places.
        if (d->item_number && (e->flags & TF_MULTI_DEFINED)) {
            ++multi;
            places += e->def_count;
        }
        // The test for level > 0 keeps the unsigned subtraction from wrapping to a huge value.
        // Level 3 gives a depth of 2; level 1 gives 0, for which the box has no nesting line.
        if (d->uses && d->level > 0) deepest = std::max(deepest, d->level - 1);
    }
    if (g_xref_counter == 0 && definitions == 0) return;

    FILE* out = g_out_list;
    box_print_rule(out, true, 0, 1);
    const char* referenced = "TOTAL NUMBER OF DATA TYPES REFERENCED : ";
    box_print_text(out,
                   g_items_numbered != g_xref_counter
                       ? format("%s%4u (%u)", referenced, g_xref_counter, g_items_numbered)
                       : format("%s%4u", referenced, g_xref_counter),
                   15, true);
    box_print_text(out, format("NUMBER OF DATA TYPE DEFINITIONS       : %4u", definitions), 15, true);
    if (multi)
        box_print_text(out, format("NUMBER OF MULTIPLE DEFINED DATA TYPES : %4u (at %u places)", multi, places),
                       15, true);
    box_print_text(out,
                   format("DIRECTED CALL GRAPH WITH %u NODES AND %lu CONNECTIONS", g_graph_nodes,
                          static_cast<unsigned long>(g_graph_connections)),
                   15, true);
    if (deepest)
        box_print_text(out, format("MAXIMUM STRUCTURE NESTING LEVEL       : %4u", deepest), 15, true);
    box_print_rule(out, false, 0, 2);

    // The loop below repeats the test that counted multi, so the title is never printed without an
    // entry under it.
    if (!multi) return;
    box_print_title(out, "MULTIPLE DEFINED DATA TYPES", -1, 1, 2);
    msg_print("writing multiple defined data types\n");
    for (EntityEntry* ee : array) {
        TypeEntry* e = type_entry(ee);
        const EntityDef* d = e->def;
        if (!d->item_number || !(e->flags & TF_MULTI_DEFINED)) continue;
        fprintf_checked(out, "%s  (%u)", e->name.c_str(), d->item_number);
        ref_print_kind(d, FLAVOUR_LIST);
        fprintf_checked(out, g_defined_times_fmt, e->def_count);
        print_definition_place(d->file, d->line);
        for (const RedefSite* s = e->redef_sites(); s; s = s->next) print_definition_place(s->file, s->line);
        fputs_checked("\n\n", out);
    }
}

void rpt_call_statistics(std::vector<EntityEntry*>& array)
{
    entity_sort(array, opt_on(opt_call_count_sorted) ? cmp_entry_by_calls : cmp_entry_by_name);
    // The marks must be reset before the loop, which skips marked definitions; one left over from
    // an earlier pass would hide a type.
    reset_visit_flags();
    const bool reverse = opt_on(opt_reverse);
    bool first = true;
    FILE* out = g_out_list;
    for (std::uint32_t i = 0; i < array.size(); ++i) {
        EntityEntry* e = array[i];
        const EntityDef* d = e->def;
        // The mark belongs to the definition, which synonyms share, so once it is set the type's
        // other names get no block of their own.
        if (!d->item_number || d->mark) continue;
        // The title waits for the first entry that qualifies; without one, nothing is written.
        if (first) {
            box_print_title(out,
                            reverse ? "DATA TYPE CALLER STATISTICS (option -c[s])"
                                    : "DATA TYPE CALL STATISTICS (option -c[s])",
                            -1, 1, 2);
            msg_print("writing data type %s statistics (option -c[s])\n", reverse ? "caller" : "call");
            first = false;
        }
        fprintf_checked(out, "%s  (%u)", e->name.c_str(), d->item_number);
        ref_print_kind(d, FLAVOUR_LIST);
        fprintf_checked(out, " <%u %s>\n", d->calls_to, reverse ? "user" : "uses");
        print_aliases(i, &array[i], 0);
        fputs_checked("\n", out);
    }
}
