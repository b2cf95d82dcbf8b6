// The separator-formatted text files of -e: the functions with their metrics, the files and the
// directories, one record per line; names are quoted where they would break a row's columns.
#include <string>
#include <string_view>

#include "common/filereg.h"
#include "common/main_steps.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "report/text_fields.h"
#include "wuf/file_tables.h"
#include "wuf/func_table.h"

namespace {

std::string field(std::string_view text) { return text_field(text, g_field_separator); }

std::string path_of(const FileRecord* f) { return f ? f->dir + f->name : std::string(); }

FILE* open_text_file(const char* name)
{
    FILE* f = std::fopen(name, "w");
    if (!f) main_report_open_failure("\nerror opening output file %s: %s", name);
    return f;
}

bool listed(const EntityEntry* e)
{
    std::uint32_t k = e->def->kind;
    return e->name != g_possible_error_name &&
           ((opt_on(opt_list_all) && k != FK_LINK && k != FK_PROTOTYPE && k != 0xC) ||
            (opt_on(opt_list_unused_prototypes) && k != FK_LINK) || opt_on(opt_no_output) ||
            e->def->item_number != 0);
}

}  // namespace

void rpt_formatted_text_files(std::vector<EntityEntry*>& array)
{
    const char c = g_field_separator;
    const char* items_name = "WUFITEMS.TXT";
    FILE* out = open_text_file(items_name);
    if (!out) return;
    msg_print("writing formatted output: %s", items_name);
    entity_sort(array, cmp_entry_by_name);
    fprintf_checked(out, "FUNCTION%cTYPE%cFILE%cLINE%cFBYTES%cFCBYTES%cFLINES%cFUNCTIONS%cFCTRLS%cFBRACES\n", c, c,
                    c, c, c, c, c, c, c);
    for (const EntityEntry* e : array) {
        if (!e->def || !listed(e)) continue;
        const FunctionDef* d = fdef(e);
        std::string line = field(e->name) + c + field(d->type_text ? d->type_text : "") + c +
                           field(path_of(d->file)) + c;
        fputs_checked(line, out);
        fprintf_checked(out, "%u%c%lu%c%lu%c%u%c%u%c%u%c%u\n", d->line, c, static_cast<unsigned long>(d->src_bytes),
                        c, static_cast<unsigned long>(d->comment_bytes), c, d->lines, c, d->call_sites, c,
                        d->control_stmts, c, d->brace_levels);
    }
    fclose_checked(out);

    const char* files_name = "WUFFILES.TXT";
    out = open_text_file(files_name);
    if (!out) return;
    msg_print(", %s", files_name);
    fprintf_checked(out, "FILE%cLINES%cSIZE%cCOMMENT%cLOC%cFUNCTIONS%cMULTIPLE\n", c, c, c, c, c, c);
    for (const FileRecord* r = g_file_list; r; r = r->next) {
        if (!(r->FLAG & FILE_SCANNED) && r->CNT + r->MCNT == 0) continue;
        fputs_checked(field(path_of(r)), out);
        fprintf_checked(out, "%c%u%c%lu%c%lu%c%u%c%u%c%u\n", c, r->LINES, c, static_cast<unsigned long>(r->SIZE), c,
                        static_cast<unsigned long>(r->CBYTES), c, r->LOC, c, r->CNT, c, r->MCNT);
    }
    fclose_checked(out);

    const char* dirs_name = "WUFDIRS.TXT";
    out = open_text_file(dirs_name);
    if (!out) return;
    msg_print(", %s", dirs_name);
    fprintf_checked(out, "DIRECTORY%cFILES%cSIZE%cLINES%cFUNCTIONS%cCODE SIZE%cCODE RATIO%cLOC%cLOC RATIO\n", c, c,
                    c, c, c, c, c, c);
    for (const DirStat* s = g_dir_list; s; s = s->next) {
        double size = s->size ? s->size : 1, lines = s->lines ? s->lines : 1;
        fputs_checked(field(s->name), out);
        fprintf_checked(out, "%c%lu%c%lu%c%lu%c%lu%c%lu%c%.2lf%c%lu%c%.2lf\n", c,
                        static_cast<unsigned long>(s->files), c, static_cast<unsigned long>(s->size), c,
                        static_cast<unsigned long>(s->lines), c, static_cast<unsigned long>(s->items), c,
                        static_cast<unsigned long>(s->code_bytes), c, s->code_bytes * 100.0 / size, c,
                        static_cast<unsigned long>(s->loc), c, s->loc * 100.0 / lines);
    }
    fclose_checked(out);
    msg_print("\n");
}
