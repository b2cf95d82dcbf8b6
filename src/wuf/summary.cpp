// WUF's legend, the summary box with the lists of multiply defined, overloaded and undefined
// functions, and the call statistics of -c.
#include "wuf/summary.h"

#include <string>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "wuf/hierarchy.h"
#include "wuf/func_table.h"
#include "wuf/line_text.h"
#include "wuf/wuf_levels.h"
#include "wuf/wuf_state.h"

namespace {

// Dereferences def without a check, so only entries that have a definition may be passed; the
// report driver puts no others in the sorted array.
bool numbered(const EntityEntry* e) { return e->def->item_number != 0; }

// Undefined: no definition, no macro, no library function; a bare prototype only with -V.
bool counts_undefined(const EntityEntry* e)
{
    // The prototype test compares the whole kind, not single bits: exactly FK_PROTOTYPE, alone or
    // with FK_FUNCPTR, is left out without opt_list_unused_prototypes, while one further bit makes
    // the entry count.
    std::uint32_t k = e->def->kind;
    return numbered(e) && !(k & (FK_DEFINED | FK_MACRO | FK_LIBRARY)) &&
           (opt_on(opt_list_unused_prototypes) || (k != FK_PROTOTYPE && k != (FK_PROTOTYPE | FK_FUNCPTR)));
}

// " <dir name, line>" style place: the directory only when the file's name is shared.
void print_place(const char* open, const FileRecord* f, std::uint32_t line)
{
    std::string_view dir = f && (f->FLAG & FILE_NAME_SHARED) ? std::string_view(f->dir) : "";
    std::string_view name = f ? std::string_view(f->name) : "";
    fputs_checked(open, g_out_list);
    fputs_checked(dir, g_out_list);
    fputs_checked(name, g_out_list);
    fprintf_checked(g_out_list, ", %u>", line);
}

void print_box_line(const std::string& text) { box_print_text(g_out_list, text, 15, true); }

// One item of the multiple-definition or overload list: the name, number and letters, the count,
// and every place of the entry.
void print_places_item(EntityEntry* e, const char* count_fmt, std::uint32_t count)
{
    // COUNT_FMT must consume exactly one unsigned number, since COUNT is the only argument passed
    // with it.
    FunctionDef* d = fdef(e);
    ref_print_function_name(e, false, FLAVOUR_LIST, false);
    fprintf_checked(g_out_list, " (%u) %s", d->item_number, func_kind_letters(d->kind, FLAVOUR_LIST));
    fprintf_checked(g_out_list, count_fmt, count);
    // The place held in the definition comes first and the chained extra places follow, so a
    // definition with two extra places gives three lines.
    print_place("\n    <", d->file, d->line);
    for (EntityPlace* p = e->extra_places; p; p = p->next) print_place("\n    <", p->file, p->line);
    fputs_checked("\n\n", g_out_list);
}

}  // namespace

void rpt_print_legend()
{
    static const char* const kLines[] = {
        "EXAMPLE: int test()  (9999) <DMPCA> <TEST.C, 100>",
        "- int          : function return type",
        "- test()       : function name",
        "- (9999)       : function cross reference number",
        "- <DMPCAL>     : function found as D=definition, M=macro, P=prototype,",
        "                 C=function call, A=assembler function, L=library function",
        "- <TEST.C, 100>: filename, line number",
    };
    box_print_rule(g_out_list, true, 0, 1);
    for (const char* l : kLines)
        box_print_text(g_out_list, l, 3, true);
    box_print_rule(g_out_list, false, 0, 2);
}

// Counts everything in one pass, prints the box, then walks the array again for each list whose
// count is not zero. The lists come out in the order the array has on entry.
void rpt_summary(std::vector<EntityEntry*>& array)
{
    std::uint32_t definitions = 0;
    // This total is summed from the counters of the file records, not from the array.
    for (const FileRecord* r = g_file_list; r; r = r->next) definitions += r->CNT + r->MCNT;

    std::uint32_t macros = 0, overloaded = 0, overload_places = 0, undefined = 0, multiple = 0,
                  multiple_places = 0, max_depth = 0;
    // Marks are shared by the reports, so old ones are cleared before the pass. Marking a
    // definition once it is counted as undefined keeps entries that share it from being counted
    // twice.
    clear_marks(array);
    for (EntityEntry* e : array) {
        FunctionDef* d = fdef(e);
        if ((d->kind & FK_MACRO) && (numbered(e) || opt_on(opt_list_all))) ++macros;
        if (d->kind & FK_OVERLOADED) {
            ++overloaded;
            overload_places += d->overload_count;
        }
        if (counts_undefined(e) && !d->mark) {
            ++undefined;
            d->mark = 1;
        }
        // FK_MULTI is looked up in the entry's flags, which the driver merges with the
        // definition's kind. A function with a def_count of 3 adds 1 to the functions and 3 to the
        // places.
        if (numbered(e) && (e->flags & FK_MULTI)) {
            ++multiple;
            multiple_places += e->def_count;
        }
        // A level of 5 gives a depth of 4. Testing for a level above 0 first matters because 0 - 1
        // would become 4294967295 in the unsigned maximum.
        if (d->uses && d->level > 0 && d->level - 1 > max_depth) max_depth = d->level - 1;
    }
    // Done before the early return below, so that the marks do not leak into a later report on
    // either path.
    clear_marks(array);

    if (g_xref_counter == 0 || (definitions == 0 && undefined == 0)) return;

    box_print_rule(g_out_list, true, 0, 1);
    const char* total = "TOTAL NUMBER OF FUNCTIONS REFERENCED : ";
    // The second counter appears only when it differs: 120 and 118 print as " 120 (118)".
    if (g_xref_counter == g_items_numbered)
        print_box_line(format("%s%4u", total, g_xref_counter));
    else
        print_box_line(format("%s%4u (%u)", total, g_xref_counter, g_items_numbered));
    print_box_line(format("NUMBER OF FUNCTION DEFINITIONS       : %4u", definitions));
    if (multiple)
        print_box_line(format("NUMBER OF MULTIPLE DEFINED FUNCTIONS : %4u (at %u places)", multiple,
                              multiple_places));
    if (overloaded)
        print_box_line(format("NUMBER OF OVERLOADED FUNCTIONS       : %4u (at %u places)", overloaded,
                              overload_places));
    if (macros) print_box_line(format("NUMBER OF FUNCTION-LIKE MACROS       : %4u", macros));
    if (undefined) print_box_line(format("NUMBER OF UNDEFINED FUNCTIONS        : %4u", undefined));
    print_box_line(format("DIRECTED CALL GRAPH WITH %u NODES AND %lu CONNECTIONS", g_graph_nodes,
                          g_graph_connections));
    if (max_depth) print_box_line(format("MAXIMUM CALL PATH DEPTH              : %4u", max_depth));
    box_print_rule(g_out_list, false, 0, 2);

    if (multiple) {
        box_print_title(g_out_list, "MULTIPLE DEFINED FUNCTIONS", -1, 1, 2);
        msg_print("writing multiple defined functions\n");
        for (EntityEntry* e : array)
            if (numbered(e) && (e->flags & FK_MULTI)) print_places_item(e, g_defined_count_fmt, e->def_count);
    }
    if (overloaded) {
        box_print_title(g_out_list, "OVERLOADED FUNCTIONS", -1, 1, 2);
        msg_print("writing overloaded functions\n");
        for (EntityEntry* e : array)
            if (numbered(e) && (e->def->kind & FK_OVERLOADED))
                print_places_item(e, g_overloaded_count_fmt, fdef(e)->overload_count);
    }
    if (undefined && opt_on(opt_list_undefined)) {
        box_print_title(g_out_list, "UNDEFINED FUNCTIONS (option -u)", -1, 1, 2);
        msg_print("writing undefined functions (option -u)\n");
        // The loop below skips marked definitions but sets no mark itself, so it relies on the
        // functions called after this point to mark what is already printed.
        clear_marks(array);
        alias_positions_rebuild(array);
        for (std::uint32_t i = 0; i < array.size(); ++i) {
            EntityEntry* e = array[i];
            FunctionDef* d = fdef(e);
            if (d->mark || !counts_undefined(e)) continue;
            ref_print_function_name(e, false, FLAVOUR_LIST, false);
            fprintf_checked(g_out_list, "  (%u) %s ...first found in", d->item_number,
                            func_kind_letters(d->kind, FLAVOUR_LIST));
            print_place(" <", d->file, d->line);
            fputs_checked("\n", g_out_list);
            print_aliases(i, &array[i], 0);
            fputs_checked("\n", g_out_list);
        }
    }
}

// The sort reorders the caller's vector and is not undone, so a later report that needs name order
// must sort again, as rpt_formatted_text_files does.
void rpt_call_statistics(std::vector<EntityEntry*>& array)
{
    entity_sort(array, opt_on(opt_call_count_sorted) ? cmp_entry_by_calls : cmp_entry_by_name);
    clear_marks(array);
    // Must come after the sort, because print_aliases is given indexes into the array as it is now
    // ordered.
    alias_positions_rebuild(array);
    const bool reverse = opt_on(opt_reverse);
    bool first = true;
    for (std::uint32_t i = 0; i < array.size(); ++i) {
        EntityEntry* e = array[i];
        FunctionDef* d = fdef(e);
        std::uint32_t k = d->kind;
        // An item number is enough to list a function even if the options would not list its kind.
        bool listed = func_kind_listed_by_options(k) || numbered(e);
        if (!listed || d->mark || e->name == g_possible_error_name || e->name == "main") continue;
        // The title waits for the first function that passes the filters, so no empty section is
        // printed when none does.
        if (first) {
            box_print_title(g_out_list,
                            reverse ? "FUNCTION CALLER STATISTICS (option -c[s])"
                                    : "FUNCTION CALL STATISTICS (option -c[s])",
                            -1, 1, 2);
            msg_print("writing function %s statistics (option -c[s])\n", reverse ? "caller" : "call");
            first = false;
        }
        ref_print_function_name(e, false, FLAVOUR_LIST, false);
        // The static buffer is reused for each function and appended to without being cleared
        // here, so write must leave it empty. Item 42 with 7 calls gives "  (42) ", the kind
        // letters and " <7 calls>".
        static LineText line;
        line.text("  (").num(d->item_number).text(") ").text(func_kind_letters(k, FLAVOUR_LIST)).text(" <");
        line.num(d->calls_to).text(reverse ? " callers>\n" : " calls>\n").write(g_out_list);
        print_aliases(i, &array[i], 0);
        fputs_checked("\n", g_out_list);
    }
}
