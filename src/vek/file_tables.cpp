// VEK's file data type tables (-C, -Cs): the types defined in each file, with their counts and the
// averages over all files listed.
#include "vek/file_tables.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/main_steps.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "report/text_fields.h"
#include "report/text_tables.h"
#include "vek/ref_print.h"
#include "vek/type_table.h"

namespace {

// Collects the sum and bounds of a series but not its length: the caller passes the number of add
// calls to line. Adding 3, 5 and 10 and then calling line with 3 gives 6.00 [3 ... 10].
struct Range {
    std::uint64_t sum = 0;
    std::uint64_t min = UINT32_MAX, max = 0;
    void add(std::uint64_t v)
    {
        sum += v;
        min = std::min(min, v);
        max = std::max(max, v);
    }
    // Over zero items the average is 0.00 and so are both bounds.
    std::string line(const char* label, std::uint32_t count) const
    {
        double average = count ? static_cast<double>(sum) / count : 0.0;
        // With no value added, min still holds its start value UINT32_MAX, so a zero count prints
        // 0 in its place; max already starts at 0.
        return format("%s: %.2f  [%lu ... %lu]", label, average, static_cast<unsigned long>(count ? min : 0),
                      static_cast<unsigned long>(max));
    }
};

}  // namespace

// A struct or union qualifies only through a non-null uses list, while an enum, class or interface
// with a body qualifies even when that list is empty.
bool rpt_is_tabled_type(const EntityDef* d)
{
    return d->uses || ((d->kind & (TK_ENUM | TK_CLASS | TK_INTERFACE)) && (d->kind & TK_BODY));
}

// Sorts the caller's array in place and leaves it in that order.
void rpt_file_type_tables(std::vector<EntityEntry*>& array)
{
    // The sort has to come before the index below is built, because in_file stores positions in
    // the array; a later reorder would make them point at other entries.
    entity_sort(array, opt_on(opt_file_tables_by_line) ? cmp_entry_by_line : cmp_entry_by_name);
    reset_visit_flags();
    // Positions of the entries of each file, in array order: each file reads only its own.
    std::unordered_map<const FileRecord*, std::vector<std::uint32_t>> in_file;
    for (std::uint32_t i = 0; i < array.size(); ++i)
        if (rpt_is_tabled_type(array[i]->def)) in_file[array[i]->def->file].push_back(i);

    FILE* out = g_out_list;
    const bool with_s = opt_on(opt_s);
    std::uint32_t files = 0, types = 0;
    Range per_file_types, per_file_bytes, per_file_lines, elements, substructures;
    for (FileRecord* r = g_file_list; r; r = r->next) {
        if (r->dir == kUserDefinedName || r->CNT + r->MCNT == 0) continue;
        // The title waits for the first file that passes the filter, so a run without one writes
        // neither title nor summary.
        if (files == 0) {
            box_print_title(out, "FILE DATA TYPE TABLES (option -C[s])", -1, 1, 1);
            msg_print("writing file data type tables (option -C[s])\n");
        }
        ++files;
        box_print_title(out, r->dir + r->name, -1, 1, 1);
        fprintf_checked(out, "\nLINE   DATA TYPE%s\n", with_s ? "   [ELEMENTS,SUBELEMENTS]" : "");
        std::uint32_t listed = 0;
        std::uint64_t file_elements = 0, file_substructures = 0;
        auto it = in_file.find(r);
        if (it != in_file.end()) {
            for (std::uint32_t i : it->second) {
                TypeEntry* e = type_entry(array[i]);
                TypeDef* d = e->tdef();
                // A marked definition is passed over before any counter changes, so the rows
                // printed, the file's totals and the overall ranges cover the same types.
                if (d->mark) continue;
                fprintf_checked(out, "%-5u: %s  (%u)", d->line, e->name.c_str(), d->item_number);
                ref_print_kind(d, FLAVOUR_LIST);
                if (with_s) fprintf_checked(out, " [%u,%u]", d->member_count, d->composite_member_count);
                fputs_checked("\n", out);
                print_aliases(i, &array[i], 7);
                ++listed;
                file_elements += d->member_count;
                file_substructures += d->composite_member_count;
                elements.add(d->member_count);
                substructures.add(d->composite_member_count);
            }
        }
        fprintf_checked(out, "[%u DATA TYPES", listed);
        // The check on listed also keeps the averages from dividing by zero; a file without types
        // ends with [0 DATA TYPES].
        if (with_s && listed)
            fprintf_checked(out, ", AVERAGE VALUES: %.2f, %.2f", static_cast<double>(file_elements) / listed,
                            static_cast<double>(file_substructures) / listed);
        fputs_checked("]\n\n", out);
        types += listed;
        // Files without types add 0 here too, which keeps the number of adds equal to files: 4, 0
        // and 2 types give 2.00 [0 ... 4].
        per_file_types.add(listed);
        per_file_bytes.add(r->SIZE);
        per_file_lines.add(r->LINES);
    }
    if (files == 0) return;
    box_print_rule(out, true, 1, 1);
    box_print_text(out, format("FILES REFERENCED                : %u", files), 3, true);
    box_print_text(out, format("DATA TYPES REFERENCED           : %u", types), 3, true);
    box_print_text(out, per_file_types.line("AVERAGE # OF TYPES/FILE         ", files), 3, true);
    box_print_text(out, per_file_bytes.line("AVERAGE # OF BYTES/FILE         ", files), 3, true);
    box_print_text(out, per_file_lines.line("AVERAGE # OF LINES/FILE         ", files), 3, true);
    if (with_s) {
        // These two ranges got one value per listed type, so they are divided by types and not by
        // files.
        box_print_text(out, elements.line("AVERAGE # OF ELEMENTS/TYPE      ", types), 3, true);
        box_print_text(out, substructures.line("AVERAGE # OF SUBSTRUCTURES/TYPE ", types), 3, true);
    }
    box_print_rule(out, false, 0, 2);
}
