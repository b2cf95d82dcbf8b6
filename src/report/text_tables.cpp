// The files and directories tables of the -e text files.
#include "report/text_tables.h"

#include <cerrno>
#include <cstdint>

#include "common/filereg.h"
#include "common/main_steps.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/state.h"
#include "report/text_fields.h"

namespace {

// Turns the file and directory registries into rows of text. Both table writers take an open
// stream, write a heading row, then walk a global linked list in its own order and pass each
// record's values, made into strings here, to the row writer. Nothing is sorted or changed in the
// registries.
std::string num(std::uint64_t v) { return format("%lu", static_cast<unsigned long>(v)); }

// PART * 100 / WHOLE, a whole of 0 counting as 1.
std::string percent(std::uint64_t part, std::uint64_t whole)
{
    // The product is taken in floating point, so 1 of 3 gives 33.33, not 0.
    return format("%.2lf", part * 100.0 / static_cast<double>(whole ? whole : 1));
}

}  // namespace

std::string text_file_name(const char* table) { return g_program_name + table + ".TXT"; }

FILE* text_file_open(const std::string& name, bool* announced)
{
    // Cleared first, so that an error code left by an earlier call cannot pass for this one's.
    errno = 0;
    FILE* f = outfile_open(name, "w");
    if (!f) {
        main_report_open_failure("\nerror opening output file %s: %s", name);
        return nullptr;
    }
    // The flag is set only after a successful open, so if the first file fails the next one still
    // prints the lead text.
    msg_print(*announced ? ", %s" : "writing formatted output: %s", name.c_str());
    *announced = true;
    return f;
}

void write_files_table(FILE* out, char s)
{
    write_text_row(out, {"FILE", "LINES", "SIZE", "COMMENT", "LOC", "FUNCTIONS", "MULTIPLE"}, s);
    for (const FileRecord* r = g_file_list; r; r = r->next) {
        // An unscanned file still gets its row when either count is above zero; the sum must
        // therefore cover both.
        if (!(r->FLAG & FILE_SCANNED) && r->CNT + r->MCNT == 0) continue;
        write_text_row(out,
                       {r->dir + r->name, num(r->LINES), num(r->SIZE), num(r->CBYTES), num(r->LOC), num(r->CNT),
                        num(r->MCNT)},
                       s);
    }
}

void write_dirs_table(FILE* out, char s)
{
    write_text_row(out,
                   {"DIRECTORY", "FILES", "SIZE", "LINES", "FUNCTIONS", "CODE SIZE", "CODE RATIO", "LOC", "LOC RATIO"},
                   s);
    for (const DirStat* d = g_dir_list; d; d = d->next)
        write_text_row(out,
                       {d->name, num(d->files), num(d->size), num(d->lines), num(d->items), num(d->code_bytes),
                        percent(d->code_bytes, d->size), num(d->loc), percent(d->loc, d->lines)},
                       s);
}
