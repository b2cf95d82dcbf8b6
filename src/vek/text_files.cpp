// VEK's separator-formatted text files (-e): the types, files and directories as rows for other
// tools, in the current directory.
#include "vek/text_files.h"

#include <cstdio>
#include <string>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/state.h"
#include "common/strtab.h"
#include "report/text_fields.h"
#include "report/text_tables.h"
#include "vek/file_tables.h"
#include "vek/type_table.h"

// Sorts the caller's array by name in place, then writes the ITEMS, FILES and DIRS tables one
// after another with the same separator; a table whose file does not open is skipped and the next
// is still tried.
void rpt_formatted_text_files(std::vector<EntityEntry*>& array)
{
    const char s = g_field_separator;
    bool announced = false;

    entity_sort(array, cmp_entry_by_name);
    reset_visit_flags();
    if (FILE* out = text_file_open(text_file_name("ITEMS"), &announced)) {
        write_text_row(out, {"DATA TYPE", "FILE", "LINE"}, s);
        for (const EntityEntry* e : array) {
            const EntityDef* d = e->def;
            // Leaves out the placeholder entry that type_find_or_add uses for an empty name.
            if (e->name == g_possible_error_name || !rpt_is_tabled_type(d)) continue;
            // A definition without a file gives an empty field, so the row keeps its three
            // columns.
            std::string place = d->file ? d->file->dir + d->file->name : std::string();
            write_text_row(out, {e->name, place, format("%u", d->line)}, s);
        }
        outfile_close(out);
    }
    if (FILE* out = text_file_open(text_file_name("FILES"), &announced)) {
        write_files_table(out, s);
        outfile_close(out);
    }
    if (FILE* out = text_file_open(text_file_name("DIRS"), &announced)) {
        write_dirs_table(out, s);
        outfile_close(out);
    }
    if (announced) msg_print("\n");
}
