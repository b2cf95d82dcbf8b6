// The HTML page frame both programs share, the calltree page frame, and the names and index pages.
// Every text that comes from a source or a file name is escaped for where it lands.
#include "report/html.h"

#include <cerrno>
#include <ctime>

#include "common/filereg.h"
#include "common/main_steps.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/strtab.h"
#include "common/tree.h"
#include "platform/fs.h"
#include "report/entity.h"
#include "report/escape.h"
#include "report/file_groups.h"

// Builds the HTML report: page names and paths, the opening and closing of the page files as a
// set, and the frames, links and lists written into them. html_open_page_set fills the global
// streams, each page writer then writes to its own, and html_close_page_set ends them all. A null
// stream stands for a page that is not produced, and the page writers return at once on it. Pages
// refer to each other through anchors made of item numbers and file ids, so these must be settled
// before writing starts. The index page is outside the set and opens and closes its own file.
std::string g_html_name_main, g_html_name_names, g_html_name_files, g_html_name_xref,
    g_html_name_stat, g_html_name_class, g_html_name_oom;
FILE *g_out_html_tree = nullptr, *g_out_html_names = nullptr, *g_out_html_files = nullptr,
     *g_out_html_xref = nullptr, *g_out_html_stat = nullptr, *g_out_html_classes = nullptr,
     *g_out_html_oom = nullptr;

namespace {

// Changes only A to Z, so the result does not depend on the locale and bytes outside ASCII stay as
// they are.
void lower_in_place(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

void write_style_link(FILE* stream)
{
    if (!g_css_list_file.empty())
        fprintf_checked(stream, "<LINK rel=stylesheet type=\"text/css\" href=\"%s\">\n",
                        html_page_href(g_css_list_file).c_str());
}

// The entries of the array by section, each section in array order.
std::vector<std::vector<EntityEntry*>> by_section(const std::vector<EntityEntry*>& array)
{
    std::vector<std::vector<EntityEntry*>> sections(NAME_SECTIONS);
    for (EntityEntry* e : array) sections[name_section(e->name)].push_back(e);
    return sections;
}

}  // namespace

std::string html_page_name(const char* fixed)
{
    // Lowers the global prefix itself, not a copy, so later users of g_html_prefix see it in lower
    // case as well. Prefix "My" with "INDEX.HTM" gives "myindex.htm".
    lower_in_place(g_html_prefix);
    std::string name = g_html_prefix + fixed;
    lower_in_place(name);
    return name;
}

std::string html_page_path(const std::string& name)
{
    // Without an HTML path the name stays relative to the current directory.
    std::string path = g_html_path.empty() ? name : g_html_path + "/" + name;
    path_simplify(path);
    return path;
}

std::string html_index_page_name() { return html_page_name("INDEX.HTM"); }

FILE* html_open_file(const std::string& name, const char* mode)
{
    return outfile_open(html_page_path(name), mode);
}

void html_report_open_failure(const char* fmt, const std::string& name)
{
    // The probe looks at the path that was tried, never at a file of that name elsewhere.
    main_report_open_failure(fmt, name, html_page_path(name));
}

std::array<FILE**, 7> html_streams()
{
    // Same order as html_names, page by page; a new page has to be added to both.
    return {&g_out_html_tree, &g_out_html_names, &g_out_html_files, &g_out_html_xref,
            &g_out_html_stat, &g_out_html_classes, &g_out_html_oom};
}

std::array<std::string*, 7> html_names()
{
    return {&g_html_name_main, &g_html_name_names, &g_html_name_files, &g_html_name_xref,
            &g_html_name_stat, &g_html_name_class, &g_html_name_oom};
}

void html_reset()
{
    // The streams are only forgotten here, not closed, so any open page set must be closed or
    // abandoned beforehand.
    for (FILE** f : html_streams()) *f = nullptr;
    for (std::string* n : html_names()) n->clear();
}

// All or nothing: when one page cannot be opened, the failure is reported, every stream of the set
// is abandoned and false is returned. That loop covers all seven streams, including those that
// were never opened and are still null.
bool html_open_page_set(const std::vector<HtmlPage>& pages)
{
    for (const HtmlPage& p : pages) {
        // Zeroed so that the report gives the reason for this open and not an older one.
        errno = 0;
        *p.stream = html_open_file(*p.name, "w");
        if (!*p.stream) {
            html_report_open_failure("\nerror opening HTML output file %s: %s", *p.name);
            for (FILE** f : html_streams()) outfile_abandon(*f);
            return false;
        }
    }
    msg_print_err(", HTML-output files");
    return true;
}

void html_close_page_set()
{
    for (FILE** f : html_streams()) outfile_close(*f);
}

void html_write_doc_comment(FILE* stream, const std::string& page)
{
    std::tm t = report_local_now();
    fputs_checked("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n", stream);
    fprintf_checked(stream, "<!-- %s\n", g_banner.c_str());
    // A comment cannot hold "--": a name with it must not end the comment early.
    std::string shown = page;
    // The search resumes at the replaced spot, so longer runs are broken up too: "a--b" becomes
    // "a-_b" and "----" becomes "-_-_".
    for (std::size_t i = shown.find("--"); i != std::string::npos; i = shown.find("--", i))
        shown.replace(i, 2, "-_");
    fprintf_checked(stream, "     FILE: %s\n", shown.c_str());
    // tm_mon counts from 0 and tm_year from 1900, hence the two corrections.
    fprintf_checked(stream, "     DATE: %02d/%02d/%04d\n", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    fprintf_checked(stream, "     TIME: %02d:%02d:%02d\n", t.tm_hour, t.tm_min, t.tm_sec);
    fputs_checked("-->\n", stream);
}

void html_write_page_head(FILE* stream, const std::string& title, const std::string& page)
{
    if (!stream) return;
    html_write_doc_comment(stream, page);
    fputs_checked("<HTML>\n<HEAD>\n", stream);
    fprintf_checked(stream, "<META NAME=\"GENERATOR\" CONTENT=\"%s\">\n", html_escape(g_banner).c_str());
    fprintf_checked(stream, "<META NAME=\"KEYWORDS\" CONTENT=\"%s, Source Code Analysis, %s\">\n",
                    html_escape(g_program_name).c_str(), html_escape(g_languages).c_str());
    fprintf_checked(stream, "<TITLE>%s</TITLE>\n", html_escape(title).c_str());
    write_style_link(stream);
    fputs_checked("</HEAD>\n", stream);
    // The anchors ending in 0 sit at the top of the page, so a link built with number 0, such as
    // the 0 from html_link_file for no file, still has a place to land.
    fputs_checked("<BODY BGCOLOR=\"#ffffff\">\n<A NAME=\"INDEX\"></A><A NAME=\"f0\"></A><A NAME=\"n0\">"
                  "</A><A NAME=\"s0\"></A><A NAME=\"x0\"></A>\n",
                  stream);
    fprintf_checked(stream, "<H1>%s</H1>\n<HR>\n", html_escape(g_banner).c_str());
}

void html_write_page_tail(FILE* stream)
{
    if (!stream) return;
    std::tm t = report_local_now();
    fprintf_checked(stream, "<HR>\nHTML file built %02d/%02d/%04d with %s\n</BODY>\n</HTML>\n",
                    t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, html_escape(g_banner).c_str());
}

void html_write_letter_bar(FILE* stream, const char* word)
{
    if (!stream) return;
    fprintf_checked(stream, "<H2>%s index</H2>\n", word);
    // This text goes through fputs, so its percent sign stands single; the fprintf calls with the
    // same table markup need it doubled.
    fputs_checked("<TABLE WIDTH=\"100%\"><TR><TH BGCOLOR=\"paleturquoise\">", stream);
    // These links need the anchors that html_write_section_head writes, one per letter and
    // "others" for the rest.
    for (char c = 'A'; c <= 'Z'; ++c) fprintf_checked(stream, "<A HREF=\"#%c\">%c</A>, ", c, c);
    fputs_checked("<A HREF=\"#others\">others</A>", stream);
    fputs_checked("</TH></TR></TABLE>\n", stream);
}

// Defines the vsrc function that the anchors of html_source_anchor call, so a page with source
// links needs this script. It tries two plug-ins in turn and otherwise opens the file in a window.
void html_write_vsrc_script(FILE* stream)
{
    if (!stream) return;
    fputs_checked("<SCRIPT>\n<!--\n"
                  "function vsrc(fname,fline)\n{\n"
                  "  var browserType = navigator.userAgent;\n"
                  "  if (browserType.indexOf(\"MSIE\") == -1)\n  {\n"
                  "    var KvxPlugIn = navigator.plugins[\"KVX\"];\n"
                  "    if (KvxPlugIn)\n    {\n"
                  "      document.write('<EMBED SRC=\"' + fname + '\" LINE=\"' + fline + '\" LINENO=\"1\" ",
                  stream);
    // The style sheet lands in a quoted attribute inside a single-quoted script string.
    if (!g_css_source_file.empty())
        fprintf_checked(stream, "CSS=\"%s\" ", js_string_escape(html_escape(g_css_source_file)).c_str());
    // Continues the script string begun above: the pieces before and after the optional CSS
    // attribute form one document.write call, so no line break may come between them.
    fputs_checked("HIDDEN=\"true\"></EMBED>')\n    }\n"
                  "    else\n    {\n"
                  "      KvxPlugIn = navigator.plugins[\"npkvx.so\"];\n"
                  "      if (KvxPlugIn)\n      {\n"
                  "        document.write('<EMBED SRC=\"' + fname + '\" LINE=\"' + fline + '\" LINENO=\"1\" "
                  "HIDDEN=\"true\"></EMBED>')\n      }\n"
                  "      else\n      {\n"
                  "        window.open(fname)\n      }\n    }\n  }\n"
                  "  else\n  {\n"
                  "    window.open(fname)\n  }\n"
                  "}\n// -->\n</SCRIPT>\n",
                  stream);
}

std::tm report_local_now()
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    // The reentrant form fills a local structure instead of the static one that localtime shares
    // between calls.
    localtime_r(&now, &t);
    return t;
}

void report_append_tree_margin(std::string& out)
{
    tree_append_margin(out, g_tree_level, false, '|');
}

void report_write_tree_prefix(FILE* stream)
{
    if (!stream) return;
    // Static so that the string keeps its storage from one tree line to the next; the assign below
    // drops the old content and starts with the line break.
    static std::string margin;
    margin.assign(1, '\n');
    report_append_tree_margin(margin);
    fwrite_checked(margin.data(), 1, margin.size(), stream);
}

std::string html_file_url(std::string_view dir)
{
    std::string d(dir);
    if (d.size() >= 2 && d[0] == '\\' && d[1] == '\\') {
        std::string rest = d.substr(2);
        for (char& c : rest)
            if (c == '\\') c = '/';
        return "//" + rest;
    }
    // An absolute Linux directory already starts with the slash of the path.
    if (!d.empty() && d[0] == '/') return "//" + d;
    return "///" + d;
}

std::string html_page_href(std::string_view page)
{
    // The order matters: URL escaping works on the raw name, and HTML escaping then makes the
    // result fit a quoted attribute.
    return html_escape(url_escape(page));
}

// Returns only the opening tag; the caller adds the link text and the closing one. URL must come
// without "file:", which is put in front here.
std::string html_source_anchor(std::string_view url, std::uint32_t line)
{
    // The handler returns false, so the click opens only the source view and does not follow the
    // empty HREF (which would reload the page).
    return "<A HREF=\"\" onClick=\"vsrc('file:" + html_script_url(url) + "'," + std::to_string(line) +
           "); return false\">";
}

// A null record counts as viewable, so callers that read the record afterwards must test for null
// themselves.
bool html_source_viewable(const FileRecord* file) { return !file || !file->not_found; }

// The line the viewer is asked to show: three lines before LINE when LINE is above 3.
static std::uint32_t html_view_line(std::uint32_t line) { return line > 3 ? line - 3 : line; }

void html_write_source_link(FILE* stream, const FileRecord* file, std::uint32_t line)
{
    if (!stream) return;
    if (!html_source_viewable(file)) {
        fprintf_checked(stream, "%u", line);
        return;
    }
    // Directory and name are joined without a separator, so dir has to end with its own.
    std::string url = file ? html_file_url(file->dir) + file->name : html_file_url("");
    fprintf_checked(stream, "%s%u</A>", html_source_anchor(url, html_view_line(line)).c_str(), line);
}

// Opens a PRE block that html_write_section_tail closes, so the two belong in pairs around the
// entries. The last section number stands for names filed under no letter.
void html_write_section_head(FILE* stream, int section)
{
    if (!stream) return;
    if (section < NAME_SECTIONS - 1) {
        char c = name_section_letter(section);
        fprintf_checked(stream,
                        "<HR>\n<TABLE WIDTH=\"100%%\"><TR><TH BGCOLOR=\"paleturquoise\"><A NAME=\"%c\">"
                        "</A><B><FONT SIZE=5>%c</FONT></B></TH></TR></TABLE>\n<PRE>\n",
                        c, c);
    } else {
        fputs_checked("<HR>\n<TABLE WIDTH=\"100%\"><TR><TH BGCOLOR=\"paleturquoise\"><A NAME=\"others\">"
                      "</A><B><FONT SIZE=5>others</FONT></B></TH></TR></TABLE>\n<PRE>\n",
                      stream);
    }
}

void html_write_section_tail(FILE* stream)
{
    // There is no null test here; the page writers have already returned when their stream is
    // null.
    fputs_checked("</PRE>\nBack to <A HREF=\"#INDEX\">index</A>\n", stream);
}

// Page head, source-view script, letter bar with WORD, "<HR>\n" and the go-to links: the opening
// of the names and files pages.
static void html_begin_list_page(FILE* stream, const char* what, const std::string& page, const char* word)
{
    if (!stream) return;
    html_write_page_head(stream, g_program_name + " (TM) HTML " + what, page);
    // The script comes before the lists because the links in them call vsrc.
    html_write_vsrc_script(stream);
    html_write_letter_bar(stream, word);
    fputs_checked("<HR>\n", stream);
    html_write_goto_links(stream);
}

void html_write_goto_line(FILE* stream, const std::string& page, const char* what, bool last)
{
    fprintf_checked(stream, "Go to <A HREF=\"%s#INDEX\">%s</A>%s\n", html_page_href(page).c_str(), what,
                    last ? "" : "<BR>");
}

void html_write_file_heading(FILE* s, const FileRecord* f)
{
    // Both forms carry the f anchor with the file id, so links to this heading work even when the
    // source was not found. The record must not be null, since its fields are read in either case.
    if (!html_source_viewable(f)) {
        fprintf_checked(s, "<A NAME=\"f%u\"></A><H3>%s%s</H3>\n", f->id, html_escape(f->dir).c_str(),
                        html_escape(f->name).c_str());
        return;
    }
    std::string url = html_file_url(f->dir) + f->name;
    fprintf_checked(s, "<A NAME=\"f%u\"></A><H3>%s%s    <I>[%sview source</A>]</I></H3>\n", f->id,
                    html_escape(f->dir).c_str(), html_escape(f->name).c_str(), html_source_anchor(url, 0).c_str());
}

void html_begin_calltree_page()
{
    FILE* s = g_out_html_tree;
    if (!s) return;
    html_write_page_head(s, g_program_name + " (TM) HTML calltree", g_html_name_main);
    html_write_vsrc_script(s);
    fputs_checked("<H2>Calltree</H2>\n<HR>\n", s);
    html_write_goto_links(s);
    // The PRE block stays open for the tree lines until html_end_calltree_page closes it.
    fputs_checked("<HR>\n<PRE>\n", s);
}

void html_end_calltree_page()
{
    FILE* s = g_out_html_tree;
    if (!s) return;
    fputs_checked("</PRE>\n", s);
    html_write_page_tail(s);
}

void html_write_names_page(std::vector<EntityEntry*>& array)
{
    // Sorted before the stream test, so the array ends up in name order whether or not this page
    // is produced.
    entity_sort(array, cmp_entry_by_name);
    FILE* s = g_out_html_names;
    if (!s) return;
    html_begin_list_page(s, "names", g_html_name_names, "Name");
    std::vector<std::vector<EntityEntry*>> sections = by_section(array);
    for (int i = 0; i < NAME_SECTIONS; ++i) {
        // Empty sections get their head as well, which keeps every link of the letter bar valid.
        html_write_section_head(s, i);
        for (EntityEntry* e : sections[i])
            if (e->def && e->def->item_number != 0) html_write_name_entry(e);
        html_write_section_tail(s);
    }
    html_write_page_tail(s);
}

void html_write_index_frame(std::vector<EntityEntry*>& array)
{
    // The name is worked out here and the stream is local, so html_close_page_set does not know
    // this file and it has to be closed below. If it cannot be opened, the failure is reported and
    // the array keeps its order.
    std::string name = html_index_page_name();
    FILE* s = html_open_file(name, "w");
    if (!s) {
        html_report_open_failure("\nerror opening output file %s: %s", name);
        return;
    }
    entity_sort(array, cmp_entry_by_name);
    html_write_doc_comment(s, name);
    fprintf_checked(s, "<HTML>\n<HEAD>\n<TITLE>%s (TM) HTML index</TITLE>\n",
                    html_escape(g_program_name).c_str());
    write_style_link(s);
    fputs_checked("</HEAD>\n", s);
    // The base target sends every link of this page to the frame named "display", so the index
    // stays visible.
    fputs_checked("<BODY BGCOLOR=\"#ffffff\">\n<BASE TARGET=\"display\">\n", s);
    fputs_checked("<TABLE WIDTH=\"100%\"><TR><TH BGCOLOR=\"paleturquoise\"><B>Alphabetical index</B>"
                  "</TH></TR></TABLE>\n<PRE>\n",
                  s);
    // Built once for all entries. Each link leads to the anchor n plus item number on the main
    // page, which is why entries without a number are left out below.
    std::string main_href = html_page_href(g_html_name_main);
    for (const std::vector<EntityEntry*>& section : by_section(array))
        for (EntityEntry* e : section)
            if (e->def && e->def->item_number != 0 && e->name != g_possible_error_name)
                fprintf_checked(s, "<A HREF=\"%s#n%u\">%s</A>\n", main_href.c_str(),
                                e->def->item_number, html_escape(e->name).c_str());
    fputs_checked("</PRE>\n</BODY>\n</HTML>\n", s);
    outfile_close(s);
}

std::uint32_t html_link_file(FileRecord* file)
{
    if (!file || file->dir == kUserDefinedName) return 0;
    file->html_linked = 1;
    return file->id;
}

void html_write_files_page_of(std::vector<EntityEntry*>& array, bool (*listed)(const FileRecord*))
{
    FILE* s = g_out_html_files;
    if (!s) return;
    // The pages written after this one link the places of numbered entities too.
    files_note_numbered_places(array, &FileRecord::html_linked);
    html_begin_list_page(s, "files", g_html_name_files, "File");
    EntriesByFile groups(array);
    // For each section the callbacks write the head, then one entry per file that LISTED accepts,
    // then the tail. The grouping built above supplies each file with its own entities.
    for_files_by_section(listed, [s](int section) { html_write_section_head(s, section); },
                         [&](FileRecord* f) { html_write_file_entry(groups.of(f), f); },
                         [s](int) { html_write_section_tail(s); });
    html_write_page_tail(s);
}
