// The separator-formatted text files of -e: the functions with their metrics, the files and the
// directories, one record per line; names are quoted where they would break a row's columns.
#include "wuf/text_files.h"

#include <charconv>
#include <string>
#include <string_view>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "report/text_fields.h"
#include "report/text_tables.h"
#include "wuf/func_table.h"

namespace {

std::string num(std::uint32_t v)
{
    char buf[16];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string path_of(const FileRecord* f) { return f ? f->dir + f->name : std::string(); }

bool listed(const EntityEntry* e)
{
    std::uint32_t k = e->def->kind;
    return e->name != g_possible_error_name &&
           (func_kind_listed_by_options(k) || opt_on(opt_no_output) ||
            e->def->item_number != 0);
}

}  // namespace

void rpt_formatted_text_files(std::vector<EntityEntry*>& array)
{
    const char c = g_field_separator;
    bool announced = false;
    FILE* out = text_file_open(text_file_name("ITEMS"), &announced);
    if (!out) return;
    entity_sort(array, cmp_entry_by_name);
    write_text_row(out,
                   {"FUNCTION", "TYPE", "FILE", "LINE", "FBYTES", "FCBYTES", "FLINES", "FUNCTIONS", "FCTRLS", "FBRACES"},
                   c);
    for (const EntityEntry* e : array) {
        if (!e->def || !listed(e)) continue;
        const FunctionDef* d = fdef(e);
        write_text_row(out,
                       {e->name, d->type_text ? d->type_text : "", path_of(d->file), num(d->line), num(d->src_bytes),
                        num(d->comment_bytes), num(d->lines), num(d->call_sites), num(d->control_stmts),
                        num(d->brace_levels)},
                       c);
    }
    outfile_close(out);

    // A file that cannot be opened ends the -e output: the files after it are not written.
    if (!(out = text_file_open(text_file_name("FILES"), &announced))) return;
    write_files_table(out, c);
    outfile_close(out);
    if (!(out = text_file_open(text_file_name("DIRS"), &announced))) return;
    write_dirs_table(out, c);
    outfile_close(out);
    msg_print("\n");
}
