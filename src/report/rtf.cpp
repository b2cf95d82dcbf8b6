// The RTF document frame both programs share: header, topic heads and feet, tree margins, the
// context-id bases, the about topics and the Windows Help project. Texts from sources and file
// names are escaped for RTF.
#include "report/rtf.h"

#include <cerrno>
#include <ctime>

#include "common/filereg.h"
#include "common/main_steps.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/tree.h"
#include "input/word_sets.h"
#include "platform/fs.h"
#include "report/entity.h"
#include "report/escape.h"
#include "report/html.h"

FILE* g_out_rtf = nullptr;

void rtf_reset() { g_out_rtf = nullptr; }

namespace {

// A topic head: its first line, the banner, the title, the navigation links and the opening of
// the non-scrolling region.
void begin_topic(const char* first_line, unsigned long id, const char* title, const char* last_line)
{
    FILE* s = g_out_rtf;
    if (!s) return;
    fprintf_checked(s, first_line, id);
    fprintf_checked(s, "{\\b\\f1\\fs26 %s}{\n\\par}{\n\\par}", rtf_escape(g_banner).c_str());
    fprintf_checked(s, "{\\b\\f1\\fs24 %s\n\\par}", title);
    rtf_write_nav_links();
    fputs_checked(last_line, s);
}

}  // namespace

void rtf_set_context_ids()
{
    std::uint32_t n = g_entity_count;
    for (const FileRecord* f = g_file_list; f; f = f->next)
        if (f->id > n) n = f->id;
    std::uint32_t k = 1000u * (n / 1000u + 1u);
    g_rtf_id_xref = k;
    g_rtf_id_files = 2 * k;
    g_rtf_id_stat = 3 * k;
    g_rtf_id_classes = 4 * k;
}

bool rtf_open_file()
{
    errno = 0;
    g_out_rtf = outfile_open(g_rtf_file, "w");
    if (!g_out_rtf) {
        main_report_open_failure("\nerror opening RTF output file %s: %s", g_rtf_file);
        return false;
    }
    msg_print_err(", RTF-output file %s", g_rtf_file.c_str());
    return true;
}

void rtf_write_header()
{
    fputs_checked("{\\rtf1 \\deff0\\deflang1024 \\fs18\n", g_out_rtf);
    fputs_checked("{\\fonttbl {\\f0\\fmodern Courier New;}{\\f1\\fswiss Arial;}}", g_out_rtf);
}

void rtf_begin_calltree_topic()
{
    // The first topic of the document: no page break.
    begin_topic("\n{\\pard ${\\footnote definition} #{\\footnote RTFcalltree} #{\\footnote %lu}\n", 0,
                "Calltree table", "{\n\\par\\keep}");
}

void rtf_begin_file_topic()
{
    begin_topic("\n{\\page\\pard ${\\footnote file} #{\\footnote RTFfileindex} #{\\footnote %lu}\n",
                g_rtf_id_files, "File table", "{\n\\par \\keep}");
}

void rtf_begin_xref_topic()
{
    begin_topic("\n{\\page\\pard ${\\footnote cross reference} #{\\footnote RTFxrefindex} "
                "#{\\footnote %lu}\n",
                g_rtf_id_xref, "Cross reference table", "{\n\\par \\keep}");
}

void rtf_begin_stat_topic()
{
    begin_topic("\n{\\page\\pard ${\\footnote statistics} #{\\footnote RTFstatistics} #{\\footnote %lu}\n",
                g_rtf_id_stat, "Statistics", "{\n\\par \\keep}");
}

void rtf_begin_classtree_topic()
{
    begin_topic("\n{\\page\\pard ${\\footnote class tree} #{\\footnote RTFclasstree} #{\\footnote %lu}\n",
                g_rtf_id_classes, "Class Inheritance Tree", "{\n\\par \\keep}");
}

void rtf_end_topic()
{
    FILE* s = g_out_rtf;
    if (!s) return;
    std::tm t = report_local_now();
    fprintf_checked(s,
                    "{\n\\par\\pard}{\\b\\f1\\fs20 Windows Help file source built %02d/%02d/%04d with }"
                    "{\\b\\f1\\fs20 \\ul %s}{\\v aboutpev}",
                    t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, rtf_escape(g_program_name).c_str());
    fprintf_checked(s, "{\n\\par}{\\b\\f1\\fs20 %s}\n\\par}\n", rtf_escape(g_banner).c_str());
}

void rtf_write_tree_prefix()
{
    FILE* s = g_out_rtf;
    if (!s) return;
    static std::string margin;
    margin.assign("{\n\\par}{");
    report_append_tree_margin(margin);
    margin.push_back('}');
    fwrite_checked(margin.data(), 1, margin.size(), s);
}

void rtf_write_type_keyword(const std::string& name)
{
    for (std::string_view w : AGGREGATE_WORDS) {
        if (name.size() > w.size() && name.compare(0, w.size(), w) == 0 && name[w.size()] == ' ') {
            fprintf_checked(g_out_rtf, "K{\\footnote %s}", rtf_escape(name.substr(w.size() + 1)).c_str());
            return;
        }
    }
}

unsigned long rtf_link_file(FileRecord* file)
{
    const bool listed = file && file->dir != kUserDefinedName;
    if (listed) file->rtf_linked = 1;
    return static_cast<unsigned long>(g_rtf_id_files) + (listed ? file->id : 0);
}

std::string rtf_escape_path(std::string_view dir)
{
    // Every backslash is doubled by the escaping, a network name's among them.
    return rtf_escape(dir);
}

void rtf_write_nav_line(const char* text, const char* target)
{
    fprintf_checked(g_out_rtf, "{\\b\\f1\\fs20 {\\uldb %s}{\\v %s}\n\\par}", text, target);
}

void rtf_write_file_heading(const FileRecord* f)
{
    std::string name = rtf_escape(f->name);
    fprintf_checked(g_out_rtf, "#{\\footnote %lu}K{\\footnote %s}{\\b %s%s}{\n\\par}",
                    static_cast<unsigned long>(g_rtf_id_files) + f->id, name.c_str(),
                    rtf_escape_path(f->dir).c_str(), name.c_str());
}

void rtf_write_about_topics(const char* program_name)
{
    FILE* s = g_out_rtf;
    if (!s) return;
    std::string n = rtf_escape(program_name);
    fputs_checked("\n{\\page \\pard\\plain \\b\\f1\\fs20\n #{\\footnote \\pard\\plain \\f1\\fs20 # aboutpev}\n", s);
    fprintf_checked(s, "${\\footnote \\pard\\plain $ About %s} {\\f1\\fs24 About %s}\n", n.c_str(), n.c_str());
    fputs_checked("\\par \\trowd \\cellx6000 \\plain \\sa160\\sl240\\slmult0\\pard\\intbl \\f1\\fs20", s);
    fprintf_checked(s,
                    "\nThe source for this Windows Help file was generated by %s, a source code analysis "
                    "\nand documentation tool that generates ASCII, HTML (WWW) or RTF (WinHelp) \nfiles "
                    "from source code. ",
                    n.c_str());
    fputs_checked("\n\\par\n\\par", s);
    fputs_checked("\n\\cell \\row}\n", s);
    fprintf_checked(s, "\n{\\page \\pard\\plain \\b\\f1\\fs20\n #{\\footnote 0} #{\\footnote %lu} #{\\footnote %lu}\n",
                    static_cast<unsigned long>(g_rtf_id_xref), static_cast<unsigned long>(g_rtf_id_files));
    fputs_checked("${\\footnote \\pard\\plain $ Unresolved Item}{\\f1\\fs24 Unresolved Item}\n", s);
    fputs_checked("\\par \\f1\\fs20", s);
    fputs_checked("\nThe link to the selected item could not be resolved. There are probably not all items "
                  "listed in the output. Use option -a to list all items.}\n",
                  s);
    fputs_checked("}\n", s);
}

std::string rtf_help_project_name()
{
    std::string drive, dir, name, ext;
    path_split(g_rtf_file, &drive, &dir, &name, &ext);
    // Beside the RTF file, so that the [FILES] entry names it from where the compiler reads it.
    return drive + dir + name + ".HPJ";
}

void rtf_write_help_project()
{
    std::string project = rtf_help_project_name();
    errno = 0;
    FILE* s = outfile_open(project, "w");
    if (!s) {
        main_report_open_failure("\nerror opening output file %s: %s", project);
        return;
    }
    fputs_checked("[OPTIONS]\ncompress=high\n", s);
    fprintf_checked(s, "title=%s\n", g_long_title.c_str());
    std::string name, ext;
    path_split(g_rtf_file, nullptr, nullptr, &name, &ext);
    fprintf_checked(s, "\n[FILES]\n%s%s\n", name.c_str(), ext.c_str());
    outfile_close(s);
}
