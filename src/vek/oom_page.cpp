// The class metrics page of -C++ -oom with -HTML: a row of every metric per class, then the
// system-level tables.
#include <cstdint>
#include <string>
#include <vector>

#include "common/messages.h"
#include "report/entity.h"
#include "report/escape.h"
#include "report/html.h"
#include "vek/oom.h"
#include "vek/type_table.h"

namespace {

// Lays out the figures stored by oom_compute as one HTML page, a table with a row per class
// followed by four tables of system values, and calculates nothing itself.
// html_write_class_metrics_page drives it through class_row and system_table, which both write
// their numbers with real_cell and count_cell. The headings here and the cells of class_row are
// tied by order alone: the name, four ratios, eleven counts, NPM and seven counts make 24 columns.
constexpr const char* kColumns[] = {"CLASS NAME", "MFA",    "MAA",     "DAM", "OAM", "DOI", "NOC",    "NOA",
                                    "DAC",        "NOM",    "NOPrivM", "NOProtM", "CIS", "NOOperM", "NOI", "NOP",
                                    "NPM",        "NOD",    "NAD",     "NRA",    "NPrivA", "NProtA", "NPA", "CEC"};

void real_cell(FILE* s, double v) { fprintf_checked(s, "<TD BGCOLOR=\"seashell\" ALIGN=RIGHT>%.3f</TD>", v); }
void count_cell(FILE* s, std::uint32_t v)
{
    fprintf_checked(s, "<TD BGCOLOR=\"seashell\" ALIGN=RIGHT>%lu</TD>", static_cast<unsigned long>(v));
}

void class_row(FILE* s, const TypeEntry* e)
{
    const TypeDef* d = e->tdef();
    const OomMetrics& m = d->oom;
    // The anchor uses item_number, which a definition gets when its type is first printed in the
    // list flavour, so the hierarchy has to be printed before this page. The name is escaped
    // because a template name contains "<".
    fprintf_checked(s, "<TR><TD BGCOLOR=\"paleturquoise\" ALIGN=LEFT><A HREF=\"%s#n%u\">%s</A></TD>",
                    html_page_href(g_html_name_main).c_str(), d->item_number, html_escape(e->name).c_str());
    real_cell(s, m.MFA);
    real_cell(s, m.MAA);
    real_cell(s, m.DAM);
    real_cell(s, m.OAM);
    // A braced list in a loop needs one element type, so the counts can share a loop while the
    // real NPM between them needs its own call.
    for (std::uint32_t v : {m.DOI, m.NOC, m.NOA, m.DAC, m.NOM, m.private_methods, m.protected_methods, m.CIS,
                            m.operator_methods, m.NOI, m.NOP})
        count_cell(s, v);
    real_cell(s, m.NPM);
    for (std::uint32_t v : {m.NOD, m.NAD, m.NRA, m.private_attrs, m.protected_attrs, m.NPA, m.CEC}) count_cell(s, v);
    fputs_checked("</TR>\n", s);
}

// T has to be named at the call, as it can't be deduced from nested braces. Title and row names go
// out unescaped, so they must be free of markup characters.
template <class T>
void system_table(FILE* s, const char* title, const std::vector<std::pair<const char*, T>>& rows)
{
    fprintf_checked(s, "<H3>%s</H3>\n<TABLE>\n", title);
    for (const auto& [name, v] : rows) {
        fprintf_checked(s, "<TR><TH BGCOLOR=\"paleturquoise\">%s</TH>", name);
        // Decided at compile time: doubles get three decimals, the counts are written whole.
        if constexpr (std::is_same_v<T, double>)
            real_cell(s, v);
        else
            count_cell(s, v);
        fputs_checked("</TR>", s);
    }
    fputs_checked("</TABLE>\n", s);
}

}  // namespace

void html_write_class_metrics_page(std::vector<EntityEntry*>& array)
{
    FILE* s = g_out_html_oom;
    // Without a stream the call does nothing, so the driver needs no test for this page.
    if (!s) return;
    html_write_page_head(s, "VEK (TM) HTML class metrics", g_html_name_oom);
    html_write_vsrc_script(s);
    fputs_checked("<H2>Class Metrics</H2>\n<HR>\n", s);
    html_write_goto_links(s);
    fputs_checked("<HR>\n", s);
    fputs_checked("<H3>Class Specific Metrics</H3>\n<TABLE>\n<TR>", s);
    for (const char* c : kColumns) fprintf_checked(s, "<TH BGCOLOR=\"paleturquoise\">%s</TH>", c);
    fputs_checked("</TR>\n", s);
    for (EntityEntry* e : array) {
        const TypeEntry* t = type_entry(e);
        // compare gives nonzero for a name shorter than 6 characters, so no length test is needed.
        // Names that share a definition get a row each, with the same figures.
        if (t->def && (t->def->kind & TK_CLASS) && t->name.compare(0, 6, "class ") == 0) class_row(s, t);
    }
    fputs_checked("</TABLE>\n", s);
    const OomSystemMetrics& g = g_oom_metrics;
    system_table<std::uint32_t>(s, "System Level Metrics",
                                {{"DSC", g.DSC}, {"NOH", g.NOH}, {"NIC", g.NIC}, {"NSI", g.NSI}, {"NMI", g.NMI},
                                 {"NAC", g.NAC}});
    system_table<double>(s, "Derived System Level Metrics",
                         {{"ADI", g.ADI}, {"AWI", g.AWI}, {"ANA", g.ANA}, {"MFA", g.MFA}, {"DAM", g.DAM}, {"OAM", g.OAM}});
    system_table<double>(s, "Average Class External Metrics",
                         {{"DOI", g.DOI}, {"NOC", g.NOC}, {"NOA", g.NOA}, {"DAC", g.DAC}});
    system_table<double>(s, "Average Class Internal Metrics",
                         {{"NOM", g.NOM}, {"NOPrivM", g.NOPrivM}, {"NOProtM", g.NOProtM}, {"CIS", g.CIS},
                          {"NOOperM", g.NOOperM}, {"NOI", g.NOI}, {"NOP", g.NOP}, {"NPM", g.NPM}, {"NOD", g.NOD},
                          {"NAD", g.NAD}, {"NRA", g.NRA}, {"NPrivA", g.NPrivA}, {"NProtA", g.NProtA}, {"NPA", g.NPA},
                          {"CEC", g.CEC}});
    html_write_page_tail(s);
}
