// The references after a type name in VEK's reports, in the list file, HTML and RTF flavours.
// Everything that comes from sources or file names is escaped for the page it lands in.
#include "vek/ref_print.h"

#include <string>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "report/escape.h"
#include "report/html.h"
#include "report/rtf.h"
#include "vek/type_table.h"

// Writes one reference in three notations, with the stream and the markup chosen by the flavour.
// ref_print_number_and_place sets the sequence: number, kind letter, the name's own place, the
// definition's place, redefinition count. The number is kept in the definition but handed out only
// by the list flavour, so for a given type the list call must come before the HTML and RTF calls,
// which would otherwise print 0.
std::uint32_t g_xref_counter = 0;
std::uint32_t g_items_numbered = 0;
const char* const g_relations_shown_fmt = "  ...relations shown at (%u)";
const char* const g_recursive_fmt = "  ...recursive declaration";
const char* const g_defined_times_fmt = " <%u * defined>";

// The stream of a flavour (null when it is not written).
static FILE* ref_stream(int flavour)
{
    switch (flavour) {
    case FLAVOUR_LIST: return g_out_list;
    case FLAVOUR_HTML: return g_out_html_tree;
    case FLAVOUR_RTF: return g_out_rtf;
    default: return nullptr;
    }
}

namespace {

// A place <file, line>; the directory shows only when several records share the file name.
void print_place(FileRecord* file, std::uint32_t line, int flavour)
{
    FILE* out = ref_stream(flavour);
    // Leaving here also keeps the file from being linked for a flavour that is not written.
    if (!out) return;
    static const std::string kEmpty;
    const std::string& name = file ? file->name : kEmpty;
    const std::string& dir = (file && (file->FLAG & FILE_NAME_SHARED)) ? file->dir : kEmpty;
    switch (flavour) {
    case FLAVOUR_LIST:
        fprintf_checked(out, " <%s%s, %u>", dir.c_str(), name.c_str(), line);
        break;
    case FLAVOUR_HTML: {
        std::uint32_t id = html_link_file(file);
        fprintf_checked(out, " &lt;<A HREF=\"%s#f%u\">%s%s</A>, ",
                        html_page_href(g_html_name_files).c_str(), id, html_escape(dir).c_str(),
                        html_escape(name).c_str());
        html_write_source_link(out, file, line);
        fputs_checked("&gt;", out);
        break;
    }
    case FLAVOUR_RTF: {
        unsigned long topic = rtf_link_file(file);
        // In RTF help source, double-underlined text followed by hidden text is a jump, and the
        // hidden number names its target topic.
        fprintf_checked(out, "{ <}{\\uldb %s%s}{\\v %lu}{, %u>}", rtf_escape_path(dir).c_str(),
                        rtf_escape(name).c_str(), topic, line);
        break;
    }
    default: break;
    }
}

}  // namespace

void ref_print_number_and_place(TypeEntry* entry, int flavour)
{
    EntityDef* d = entry->def;
    // Comes before the option test, so numbering goes on even when no numbers are shown. Printing
    // types A, B and A again gives A number 1 and B number 2, and leaves g_items_numbered at 3 but
    // g_xref_counter at 2. The entry must have a definition.
    if (flavour == FLAVOUR_LIST) {
        ++g_items_numbered;
        if (d->item_number == 0) d->item_number = ++g_xref_counter;
    }
    if (!opt_on(opt_x)) return;
    FILE* out = ref_stream(flavour);
    std::uint32_t n = d->item_number;
    switch (flavour) {
    case FLAVOUR_LIST: fprintf_checked(out, "  (%u)", n); break;
    case FLAVOUR_HTML:
        fprintf_checked(out, "  <I>(<A HREF=\"%s#x%u\">%u</A>)",
                        html_page_href(g_html_name_xref).c_str(), n, n);
        break;
    case FLAVOUR_RTF:
        // The topic number is the base of the cross-reference topics plus the item number; the
        // cast makes the sum the unsigned long that %lu reads.
        fprintf_checked(out, "{  (}{\\uldb %u}{\\v %lu}{)}", n,
                        static_cast<unsigned long>(g_rtf_id_xref) + n);
        break;
    default: return;
    }
    ref_print_kind(d, flavour);
    if (opt_on(opt_r)) {
        ref_print_name_place(entry, flavour);
        // A type that no source read defines, named only by typedefs, has no place.
        if (d->file) print_place(d->file, d->line, flavour);
        if (entry->flags & TF_MULTI_DEFINED) {
            if (flavour == FLAVOUR_LIST) {
                fprintf_checked(out, g_defined_times_fmt, entry->def_count);
            } else if (flavour == FLAVOUR_HTML) {
                // Spelled out because the "<" of the shared format would start a tag in HTML; RTF
                // can use that format inside a group of its own.
                fprintf_checked(out, " &lt;%u * defined&gt;", entry->def_count);
            } else {
                fputs_checked("{", out);
                fprintf_checked(out, g_defined_times_fmt, entry->def_count);
                fputs_checked("}", out);
            }
        }
    }
    // Closes the italics opened with the number, so no path in between may return for HTML.
    if (flavour == FLAVOUR_HTML) fputs_checked("</I>", out);
}

void ref_print_name_place(TypeEntry* entry, int flavour)
{
    const EntityDef* d = entry->def;
    if (d && entry->file && (entry->file != d->file || entry->line != d->line))
        print_place(entry->file, entry->line, flavour);
    entry->flags |= TF_PLACE_SHOWN;
}

const char* ref_kind_letter(const EntityDef* def)
{
    if (!def) return nullptr;
    const std::uint32_t k = def->kind;
    // The first bit that matches decides, so the order of these tests matters for a definition
    // with several kind bits.
    if (k & TK_STRUCT) return "S";
    if (k & TK_UNION) return "U";
    if (k & TK_ENUM) return "E";
    if (k & TK_CLASS) return "C";
    if (k & TK_INTERFACE) return "I";
    if (k & TK_BASIC) return "B";
    return nullptr;
}

void ref_print_kind(const EntityDef* def, int flavour, FILE* html_stream)
{
    const char* letter = ref_kind_letter(def);
    // A kind without a letter prints nothing, so callers need no test first.
    if (!letter) return;
    switch (flavour) {
    case FLAVOUR_LIST: fprintf_checked(g_out_list, " <%s>", letter); break;
    case FLAVOUR_HTML:
        fprintf_checked(html_stream ? html_stream : g_out_html_tree, " &lt;%s&gt;", letter);
        break;
    case FLAVOUR_RTF: fprintf_checked(g_out_rtf, "{ <%s>}", letter); break;
    default: break;
    }
}
