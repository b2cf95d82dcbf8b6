// VEK's versions of the page and topic hooks: its page names, the names-page line, the go-to
// links, the files page and the RTF navigation links and file table.
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "report/entity.h"
#include "report/escape.h"
#include "report/file_groups.h"
#include "report/html.h"
#include "report/rtf.h"
#include "vek/ref_print.h"
#include "vek/type_table.h"
#include "vek/vek_options.h"

// Writes the type index pages for HTML and RTF and the links that lead between them. The HTML page
// names are built once and then used by every link, so html_build_file_names has to run before a
// page is written. Both file tables sort the entries by name first and then write one block per
// file, leaving out the possible-error name and types that listed_in_file_table rejects. An
// entry's item_number is its anchor in the main and cross-reference parts, which keeps the links
// in step.
static void rtf_write_file_entry(const std::vector<EntityEntry*>& entries, FileRecord* f);

namespace {

// A file table lists a type with members, and a defined enumeration, class or interface.
bool listed_in_file_table(const EntityDef* d)
{
    // An enumeration, class or interface without members still counts if it has a body. One that
    // is only declared has neither uses nor TK_BODY and is left out.
    return d->uses || ((d->kind & (TK_ENUM | TK_CLASS | TK_INTERFACE)) && (d->kind & TK_BODY));
}

// <A HREF="main#n1">name</A>  (<A HREF="xref#x1">1</A>) and the kind letter.
void write_linked_name(FILE* s, const EntityEntry* e)
{
    // One number serves both links: item 12 points to #n12 on the main page and #x12 on the
    // cross-reference page, and 12 is also the visible text.
    std::uint32_t n = e->def->item_number;
    fprintf_checked(s, "<A HREF=\"%s#n%u\">%s</A>  (<A HREF=\"%s#x%u\">%u</A>)",
                    html_page_href(g_html_name_main).c_str(), n, html_escape(e->name).c_str(),
                    html_page_href(g_html_name_xref).c_str(), n, n);
    ref_print_kind(e->def, FLAVOUR_HTML, s);
}

}  // namespace

// Builds all names, also for pages that no option asks for. run() calls it after reading the
// arguments and before checking the output names for clashes.
void html_build_file_names()
{
    g_html_name_main = html_page_name(".HTM");
    g_html_name_names = html_page_name("NAMES.HTM");
    g_html_name_files = html_page_name("FILES.HTM");
    g_html_name_xref = html_page_name("XREF.HTM");
    g_html_name_stat = html_page_name("STAT.HTM");
    g_html_name_class = html_page_name("CLASS.HTM");
    g_html_name_oom = html_page_name("OOM.HTM");
}

// The last argument is true only for the statistics line, which closes the list. It stands last
// because the two lines before it depend on options.
void html_write_goto_links(FILE* s)
{
    html_write_goto_line(s, g_html_name_main, "calltree", false);
    html_write_goto_line(s, g_html_name_names, "name index", false);
    html_write_goto_line(s, g_html_name_files, "file index", false);
    html_write_goto_line(s, g_html_name_xref, "cross reference index", false);
    if (opt_on(opt_class_graph)) html_write_goto_line(s, g_html_name_class, "class tree", false);
    if (opt_on(opt_cplusplus)) html_write_goto_line(s, g_html_name_oom, "class metrics", false);
    html_write_goto_line(s, g_html_name_stat, "statistics", true);
}

// A definition may have no file; directory and name are then written as empty strings.
void html_write_name_entry(EntityEntry* e)
{
    FILE* s = g_out_html_names;
    if (!s || e->name == g_possible_error_name) return;
    FileRecord* f = e->def->file;
    write_linked_name(s, e);
    fprintf_checked(s, " &lt;<A HREF=\"%s#f%u\">%s%s</A>, ", html_page_href(g_html_name_files).c_str(),
                    html_link_file(f), html_escape(f ? f->dir : "").c_str(),
                    html_escape(f ? f->name : "").c_str());
    html_write_source_link(s, f, e->def->line);
    fputs_checked("&gt;\n", s);
}

void html_write_files_page(std::vector<EntityEntry*>& array)
{
    // The sort reorders the caller's array and must come first, since the tables take their order
    // from it.
    entity_sort(array, cmp_entry_by_name);
    html_write_files_page_of(array, [](const FileRecord* f) { return f->CNT != 0 || f->html_linked; });
}

void html_write_file_entry(const std::vector<EntityEntry*>& entries, FileRecord* f)
{
    FILE* s = g_out_html_files;
    if (!s) return;
    html_write_file_heading(s, f);
    for (EntityEntry* e : entries) {
        if (e->name == g_possible_error_name || !listed_in_file_table(e->def)) continue;
        write_linked_name(s, e);
        // Only the line is linked here, because the heading above already names the file.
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
    if (opt_on(opt_class_graph)) rtf_write_nav_line("Class inheritance tree", "RTFclasstree");
    rtf_write_nav_line("Statistics", "RTFstatistics");
}

void rtf_write_file_index(std::vector<EntityEntry*>& array)
{
    // Sorts even without an RTF stream, so the caller's array is in name order either way.
    entity_sort(array, cmp_entry_by_name);
    if (!g_out_rtf) return;
    // Has to run before the loop over the files, whose filter reads the rtf_linked marks.
    files_note_numbered_places(array, &FileRecord::rtf_linked);
    rtf_begin_file_topic();
    EntriesByFile groups(array);
    for_files_by_section([](const FileRecord* f) { return f->CNT != 0 || f->rtf_linked; }, nullptr,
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
        if (e->name == g_possible_error_name || !listed_in_file_table(e->def)) continue;
        std::uint32_t n = e->def->item_number;
        // The main target is n itself, the cross-reference target is shifted by g_rtf_id_xref:
        // with a base of 1000, item 12 links to 12 and 1012.
        fprintf_checked(s, "{\\uldb %s}{\\v %u}{  (}{\\uldb %u}{\\v %lu}{) }", rtf_escape(e->name).c_str(), n,
                        n, static_cast<unsigned long>(g_rtf_id_xref) + n);
        ref_print_kind(e->def, FLAVOUR_RTF);
        fputs_checked("{\n\\par}", s);
    }
    fputs_checked("{\n\\par}", s);
}
