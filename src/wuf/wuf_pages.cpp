// WUF's versions of the page and topic hooks: its five page names, the names-page line, the go-to
// links, the files page and the RTF navigation links and file table.
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/strtab.h"
#include "report/entity.h"
#include "report/escape.h"
#include "report/file_groups.h"
#include "report/html.h"
#include "report/rtf.h"
#include "wuf/hierarchy.h"
#include "wuf/func_table.h"

// Writes the parts of the HTML and RTF reports that lead from one topic to another, chiefly the
// tables that list the functions of each file. Both file tables take the same route: the entries
// are sorted by name, the files worth listing are marked, then a heading and the matching entries
// are written file by file. The marks sit in the shared file and definition records, so each table
// clears and sets them again before it picks its files. The HTML page names must be built before
// any page is written, since the links are made from them.
static void rtf_write_file_entry(const std::vector<EntityEntry*>& entries, FileRecord* f);

namespace {

// The file tables list the definitions and prototypes, never the error name.
bool in_file_table(const EntityEntry* e)
{
    // The kind is a set of bits, and either of the two is enough.
    return (e->def->kind & (FK_DEFINED | FK_PROTOTYPE)) && e->name != g_possible_error_name;
}

// Clears the file and definition marks, then marks every file that holds the definition of a
// numbered function of the file tables.
void mark_table_files(const std::vector<EntityEntry*>& array)
{
    filereg_clear_marks();
    for (EntityEntry* e : array) e->def->mark = 0;
    // The number counts only for choosing files. The entry writers test in_file_table alone, so an
    // unnumbered prototype can be printed in a file listed for another reason, but it does not
    // bring its own file into the table.
    for (EntityEntry* e : array)
        if (e->def->item_number != 0 && in_file_table(e) && e->def->file) e->def->file->mark = 1;
}

void write_number_and_letters(FILE* s, const EntityEntry* e)
{
    std::uint32_t n = e->def->item_number;
    // The number serves as anchor and as visible text: function 12 shows (12) and links to #x12 on
    // the cross reference page.
    fprintf_checked(s, "  (<A HREF=\"%s#x%u\">%u</A>) %s", html_page_href(g_html_name_xref).c_str(), n, n,
                    func_kind_letters(e->def->kind, FLAVOUR_HTML));
}

}  // namespace

void html_build_file_names()
{
    g_html_name_main = html_page_name(".HTM");
    g_html_name_names = html_page_name("NAMES.HTM");
    g_html_name_files = html_page_name("FILES.HTM");
    g_html_name_xref = html_page_name("XREF.HTM");
    g_html_name_stat = html_page_name("STAT.HTM");
    // Emptied so that no earlier value stays beside WUF's five names.
    g_html_name_class.clear();
    g_html_name_oom.clear();
}

void html_write_goto_links(FILE* s)
{
    // Only the last of the five calls passes true; keep that on the final link if the order
    // changes.
    html_write_goto_line(s, g_html_name_main, "calltree", false);
    html_write_goto_line(s, g_html_name_names, "name index", false);
    html_write_goto_line(s, g_html_name_files, "file index", false);
    html_write_goto_line(s, g_html_name_xref, "cross reference index", false);
    html_write_goto_line(s, g_html_name_stat, "statistics", true);
}

void html_write_name_entry(EntityEntry* e)
{
    FILE* s = g_out_html_names;
    // There is no test of the kind here, so the name index also takes entries that the file tables
    // leave out.
    if (!s || e->name == g_possible_error_name) return;
    FileRecord* f = e->def->file;
    ref_print_function_name(e, false, FLAVOUR_HTML, false, s, g_html_name_main.c_str());
    write_number_and_letters(s, e);
    // The definition may have no file record; directory and name are then printed as empty texts.
    fprintf_checked(s, " &lt;<A HREF=\"%s#f%u\">%s%s</A>, ", html_page_href(g_html_name_files).c_str(),
                    html_link_file(f), html_escape(f ? f->dir : "").c_str(),
                    html_escape(f ? f->name : "").c_str());
    html_write_source_link(s, f, e->def->line);
    fputs_checked("&gt;\n", s);
}

void html_write_files_page(std::vector<EntityEntry*>& array)
{
    entity_sort(array, cmp_entry_by_name);
    mark_table_files(array);
    // One reason is enough for a file to be listed: a nonzero CNT, a link from the HTML output, or
    // a mark set just above.
    html_write_files_page_of(array, [](const FileRecord* f) { return f->CNT != 0 || f->html_linked || f->mark; });
}

void html_write_file_entry(const std::vector<EntityEntry*>& entries, FileRecord* f)
{
    FILE* s = g_out_html_files;
    if (!s) return;
    html_write_file_heading(s, f);
    for (EntityEntry* e : entries) {
        // Skipped entries do not affect the heading or the closing blank line, so a file with
        // nothing to show still appears.
        if (!in_file_table(e)) continue;
        ref_print_function_name(e, false, FLAVOUR_HTML, false, s, g_html_name_main.c_str());
        write_number_and_letters(s, e);
        fputs_checked(" &lt;", s);
        html_write_source_link(s, f, e->def->line);
        fputs_checked("&gt;\n", s);
    }
    fputs_checked("\n", s);
}

void rtf_write_nav_links()
{
    rtf_write_nav_line("Calltree table", "RTFcalltree");
    rtf_write_nav_line("File table", "RTFfileindex");
    rtf_write_nav_line("Cross reference table", "RTFxrefindex");
    rtf_write_nav_line("Statistics", "RTFstatistics");
}

void rtf_write_file_index(std::vector<EntityEntry*>& array)
{
    // Sorted before the grouping below, which keeps array order, so the functions of a file come
    // out by name.
    entity_sort(array, cmp_entry_by_name);
    mark_table_files(array);
    // The sort and the marks are done even without RTF output, so the caller finds the same order
    // and marks either way.
    if (!g_out_rtf) return;
    // Has to run before the walk, whose filter reads the rtf_linked flag handed over here.
    files_note_numbered_places(array, &FileRecord::rtf_linked);
    rtf_begin_file_topic();
    EntriesByFile groups(array);
    for_files_by_section([](const FileRecord* f) { return f->CNT != 0 || f->rtf_linked || f->mark; }, nullptr,
                         [&](FileRecord* f) { rtf_write_file_entry(groups.of(f), f); }, nullptr);
    rtf_end_topic();
}

// ENTRIES: the entries of the sorted array whose definition lies in FILE, in array order.
static void rtf_write_file_entry(const std::vector<EntityEntry*>& entries, FileRecord* f)
{
    FILE* s = g_out_rtf;
    if (!s) return;
    rtf_write_file_heading(f);
    for (EntityEntry* e : entries) {
        if (!in_file_table(e)) continue;
        std::uint32_t n = e->def->item_number;
        ref_print_function_name(e, false, FLAVOUR_RTF, false);
        // The double-underlined number is the visible link and the hidden number after it is the
        // target: were g_rtf_id_xref 5000, function 12 would show 12 and lead to 5012.
        fprintf_checked(s, "{  (}{\\uldb %u}{\\v %lu}{) %s}{\n\\par}", n,
                        static_cast<unsigned long>(g_rtf_id_xref) + n,
                        func_kind_letters(e->def->kind, FLAVOUR_RTF));
    }
    fputs_checked("{\n\\par}", s);
}
