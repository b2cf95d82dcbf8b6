// The file function tables of -C and -Cs: per file its functions with their metrics, the further
// definition places merged in, the file's averages, and a totals box over all files listed.
#include "wuf/file_tables.h"
#include "wuf/file_tables_internal.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "report/text_fold.h"
#include "wuf/hierarchy.h"
#include "wuf/func_table.h"
#include "wuf/line_text.h"
#include "wuf/wuf_levels.h"
#include "wuf/wuf_state.h"

namespace {

// The start value of a smallest: the first smaller value added replaces it, and a range that got
// no value keeps it, with 0 as its largest.
constexpr unsigned long kNoSmallest = 4294967295UL;

// Sum, smallest and largest of one measure.
struct Range {
    // Adding 5, 2 and 9 gives the sum 16, the smallest 2 and the largest 9. The number of values
    // is not kept, so whoever prints an average supplies the divisor.
    unsigned long sum = 0, smallest = kNoSmallest, largest = 0;
    void add(unsigned long v)
    {
        sum += v;
        // The two tests are independent, not an else-if, because the first value has to become the
        // smallest and the largest at once.
        if (v < smallest) smallest = v;
        if (v > largest) largest = v;
    }
};

// A zero divisor gives 0.0, so that a function with no lines or a total over no functions prints
// 0.00 and not an infinity or a NaN.
double ratio(double a, double b) { return b != 0 ? a / b : 0.0; }

const DefPlace* place(const void* p) { return static_cast<const DefPlace*>(p); }

// True when a caller of the definition lies in another file than the definition.
bool called_from_outside(const EntityDef* d)
{
    // Files are compared by the address of their record. A caller without an entry or a definition
    // proves nothing and is passed over, so a function that nobody calls counts as not called from
    // outside.
    for (const UserNode* u = d->used_by; u; u = u->next)
        if (u->user && u->user->def && u->user->def->file != d->file) return true;
    return false;
}

void box_line(const std::string& text) { box_print_text(g_out_list, text, 3, true); }

// COUNT divides the sum only; the bounds are printed as collected. A sum of 30 over a count of 4
// prints 7.50.
void range_line(const char* label, const Range& r, double count)
{
    box_line(format("%s: %.2f  [%lu ... %lu]", label, ratio(static_cast<double>(r.sum), count), r.smallest,
                    r.largest));
}

}  // namespace

int cmp_place_line(const void* a, const void* b)
{
    std::uint32_t x = place(a)->line, y = place(b)->line;
    // Compares instead of subtracting, since the difference of two unsigned lines would wrap: 3
    // against 5 gives -1.
    return x < y ? -1 : (x > y ? 1 : 0);
}

int cmp_place_name_line(const void* a, const void* b)
{
    if (int c = text_fold_compare(place(a)->entry->name, place(b)->entry->name)) return c;
    return cmp_place_line(a, b);
}

void ref_print_extra_definition(const EntityEntry* entry, const NameNode* type)
{
    std::string_view text = type ? std::string_view(type->text) : std::string_view();
    fputs_checked(text, g_out_list);
    // The type's text decides the joint: "int" gives "int f()", "char *" gives "char *f()", "A::"
    // gives "A::f()". A text that opens with a parenthesis is closed after the name, so "(*" gives
    // "(*f())()".
    bool paren = !text.empty() && text.front() == '(';
    if (!paren && (text.empty() || (text.back() != ':' && text.back() != '*'))) fputc_checked(' ', g_out_list);
    fputs_checked(entry->name, g_out_list);
    fputs_checked("()", g_out_list);
    if (paren) fputs_checked(")()", g_out_list);
}

void rpt_file_function_tables(std::vector<EntityEntry*>& array)
{
    const bool by_line = opt_on(opt_file_tables_by_line);
    entity_sort(array, by_line ? cmp_entry_by_line : cmp_entry_by_name);
    clear_marks(array);
    alias_positions_rebuild(array);
    // Must be the counterpart of the order the array was sorted in above, because each table
    // merges the two sequences and a merge needs both in the same order.
    int (*cmp_place)(const void*, const void*) = by_line ? cmp_place_line : cmp_place_name_line;

    // The array's defined functions and the further places, by file, in array order.
    std::unordered_map<const FileRecord*, std::vector<std::uint32_t>> functions;
    std::unordered_map<const FileRecord*, std::vector<DefPlace>> further;
    for (std::uint32_t i = 0; i < array.size(); ++i) {
        EntityEntry* e = array[i];
        if (!e->def || e->name == g_possible_error_name) continue;
        // Positions are kept, not pointers, because print_aliases takes the position too. An entry
        // can go into both maps: with its main definition in one file and a further place in
        // another, it gets a row in each file's table.
        if (e->def->kind & FK_DEFINED) functions[e->def->file].push_back(i);
        if (e->flags & (FK_MULTI | FK_OVERLOADED))
            for (EntityPlace* p = e->extra_places; p; p = p->next)
                further[p->file].push_back({e, fplace(p)->type, p->line});
    }

    std::uint32_t files = 0, zero_size_files = 0, total_functions = 0;
    // The first three get one value per file listed, the others one per function row.
    Range sizes, lines, per_file, bytes, comments, func_lines, ctrls, braces;
    for (FileRecord* r = g_file_list; r; r = r->next) {
        if (r->dir == g_user_defined_name || r->CNT + r->MCNT == 0) continue;
        // The title waits for the first file that is listed, so a run that lists none writes
        // nothing at all.
        if (files == 0) {
            box_print_title(g_out_list, "FILE FUNCTION TABLES (option -C[s])", -1, 1, 1);
            msg_print("writing file function tables (option -C[s])\n");
        }
        box_print_title(g_out_list, r->dir + r->name, -1, 1, 1);
        fprintf_checked(g_out_list, "\nLINE   FUNCTION%s\n",
                        "   [SRC BYTES,CMNT BYTES,LINES,BYTES/LINE,FUNCS CALLED,CTRL STMTS,BRACE LVLS]");
        ++files;
        if (r->SIZE == 0) ++zero_size_files;
        sizes.add(r->SIZE);
        lines.add(r->LINES);

        std::vector<DefPlace> places;
        // The list can be moved out because a file's places are needed only once, when its record
        // is reached.
        if (auto it = further.find(r); it != further.end()) places = std::move(it->second);
        std::stable_sort(places.begin(), places.end(),
                         [&](const DefPlace& a, const DefPlace& b) { return cmp_place(&a, &b) < 0; });
        std::size_t next_place = 0;
        // Further places are printed but not counted: they add nothing to the function count, the
        // averages or the totals. The number in the row is that of the entry's main definition.
        auto write_further = [&](const DefPlace& p) {
            fprintf_checked(g_out_list, "%-5u:", p.line);
            ref_print_extra_definition(p.entry, p.type);
            fprintf_checked(g_out_list, "  [%s definition of (%u)]\n",
                            (p.entry->flags & FK_OVERLOADED) ? "overload" : "multiple",
                            p.entry->def->item_number);
        };

        std::uint32_t count = 0;
        unsigned long sum_bytes = 0, sum_comments = 0, sum_lines = 0, sum_calls = 0, sum_ctrls = 0,
                      sum_braces = 0;
        bool outside = false;
        // Lets the loop bind to a vector without a copy when the file defines no function; its
        // further places are still written after the loop.
        static const std::vector<std::uint32_t> none;
        auto fit = functions.find(r);
        for (std::uint32_t i : fit != functions.end() ? fit->second : none) {
            EntityEntry* e = array[i];
            FunctionDef* d = fdef(e);
            // Several entries can share one definition; one that is already marked is skipped
            // before any output or sum.
            if (d->mark) continue;
            // The function takes the form of a place, so that the same comparator can rank it
            // against the further ones.
            DefPlace self{e, nullptr, d->line};
            // With functions in line order, places at 12, 40 and 55 and a function at 40, only 12
            // goes out first: on a tie the main definition leads.
            while (next_place < places.size() && cmp_place(&self, &places[next_place]) > 0)
                write_further(places[next_place++]);
            static LineText line;
            line.num_left(d->line, 5).text(":").write(g_out_list);
            ref_print_function_name(e, false, FLAVOUR_LIST, false);
            // Written out here because the overload count goes straight to the list file and would
            // otherwise come before this text.
            line.text("  (").num(d->item_number).text(")").write(g_out_list);
            if (d->kind & FK_OVERLOADED) fprintf_checked(g_out_list, g_overloaded_count_fmt, d->overload_count);
            bool called_outside = called_from_outside(d);
            if (!called_outside) line.text(" [INTERNAL]");
            outside = outside || called_outside;
            line.text(" [").num(d->src_bytes).text(",").num(d->comment_bytes).text(",").num(d->lines).text(",");
            line.fixed2(ratio(d->src_bytes, d->lines)).text(",").num(d->call_sites).text(",");
            line.num(d->control_stmts).text(",").num(d->brace_levels).text("]\n").write(g_out_list);
            print_aliases(i, &array[i], 7);
            ++count;
            sum_bytes += d->src_bytes;
            sum_comments += d->comment_bytes;
            sum_lines += d->lines;
            sum_calls += d->call_sites;
            sum_ctrls += d->control_stmts;
            sum_braces += d->brace_levels;
            bytes.add(d->src_bytes);
            comments.add(d->comment_bytes);
            func_lines.add(d->lines);
            ctrls.add(d->control_stmts);
            braces.add(d->brace_levels);
        }
        while (next_place < places.size()) write_further(places[next_place++]);

        fprintf_checked(g_out_list, "[%u FUNCTIONS", count);
        // Guards the divisions by n, which is a double so that 7 lines in 2 functions average
        // 3.50. Bytes per line is the quotient of the sums: 100 bytes in 10 lines and 20 in 1 give
        // 10.91, not the mean of 10 and 20.
        if (count) {
            double n = count;
            fprintf_checked(g_out_list, ", AVERAGE VALUES: %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f",
                            sum_bytes / n, sum_comments / n, sum_lines / n,
                            ratio(static_cast<double>(sum_bytes), static_cast<double>(sum_lines)), sum_calls / n,
                            sum_ctrls / n, sum_braces / n);
        }
        fputs_checked("]\n", g_out_list);
        if (!outside) fputs_checked("NOTE: NONE OF THESE FUNCTIONS WILL BE CALLED OUTSIDE THIS FILE!\n", g_out_list);
        fputs_checked("\n", g_out_list);
        total_functions += count;
        // A file without function rows adds a 0 here, which lowers the average and can be the
        // smallest value.
        per_file.add(count);
    }
    if (files == 0) return;

    double nfiles = files, nfuncs = total_functions;
    // Empty files are left out of the divisor of the bytes average but stay in its range: sizes
    // 100, 0 and 200 give 150.00 with the bounds 0 and 200.
    std::uint32_t sized = files - zero_size_files;
    box_print_rule(g_out_list, true, 1, 1);
    box_line(format("FILES REFERENCED                         : %u", files));
    box_line(format("FUNCTIONS REFERENCED                     : %u", total_functions));
    range_line("AVERAGE # OF FUNCTIONS/FILE              ", per_file, nfiles);
    range_line("AVERAGE # OF BYTES/FILE                  ", sizes, sized ? sized : 1);
    range_line("AVERAGE # OF LINES/FILE                  ", lines, nfiles);
    range_line("AVERAGE # OF BYTES/FUNCTION              ", bytes, nfuncs);
    range_line("AVERAGE # OF COMMENT BYTES/FUNCTION      ", comments, nfuncs);
    range_line("AVERAGE # OF LINES/FUNCTION              ", func_lines, nfuncs);
    box_line(format("AVERAGE # OF BYTES/LINE                  : %.2f",
                    ratio(static_cast<double>(bytes.sum), static_cast<double>(func_lines.sum))));
    range_line("AVERAGE # OF CONTROL STATEMENTS/FUNCTION ", ctrls, nfuncs);
    range_line("AVERAGE # OF BRACE LEVELS/FUNCTION       ", braces, nfuncs);
    box_print_rule(g_out_list, false, 0, 2);
}
