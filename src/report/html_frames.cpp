// The frameset of the HTML page set: an index frame beside the page shown, a bar of buttons
// below that switches pages with a little JavaScript, and the HTML Help project file.
#include "report/html_frames.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/outfile.h"
#include "common/optbits.h"
#include "common/state.h"
#include "report/escape.h"
#include "report/html.h"
#include "report/run_state.h"

namespace {

struct Button {
    const char* name;
    const char* value;
    int source;
    const std::string* page;
};

// The pages in button order; the class pages only where the program has them and they are on.
std::vector<Button> buttons()
{
    std::vector<Button> b = {{"CALL", "Calltree", 1, &g_html_name_main},
                             {"XREF", "Cross Reference", 2, &g_html_name_xref},
                             {"NAME", "Names", 3, &g_html_name_names},
                             {"FILE", "Files", 4, &g_html_name_files}};
    if (opt_on(opt_class_graph) && !g_html_name_class.empty()) b.push_back({"CLASS", "Class Tree", 6, &g_html_name_class});
    if (opt_on(opt_cplusplus) && !g_html_name_oom.empty()) b.push_back({"METRICS", "Class Metrics", 7, &g_html_name_oom});
    b.push_back({"STAT", "Statistics", 5, &g_html_name_stat});
    return b;
}

// A page name as an attribute value written by document.write('...').
std::string in_written_attr(const std::string& page) { return js_string_escape(html_escape(url_escape(page))); }
// A page name inside a script string.
std::string in_script(const std::string& page) { return js_string_escape(url_escape(page)); }

FILE* open_frame_file(const std::string& name)
{
    FILE* f = html_open_file(name, "w");
    if (!f) html_report_open_failure("\nerror opening output file %s: %s", name);
    return f;
}

void write_title(FILE* f) { fprintf_checked(f, "<HTML>\n<HEAD>\n<TITLE>%s</TITLE>\n</HEAD>\n", html_escape(g_long_title).c_str()); }

void write_main_frame(const std::string& p)
{
    const std::string name = p + "main.htm";
    FILE* f = open_frame_file(name);
    if (!f) return;
    html_write_doc_comment(f, name);
    write_title(f);
    fputs_checked("<SCRIPT>\n<!--\nstate=1\nsource=1\n", f);
    fprintf_checked(f, "document.write('<FRAMESET ROWS=\"*,28\">',\n               '<FRAME SRC=%s>',\n",
                    in_written_attr(p + "cont.htm").c_str());
    fprintf_checked(f,
                    "               '<FRAME SRC=%s SCROLLING=\"NO\" MARGINHEIGHT=\"0\" MARGINWIDTH=\"0\">',\n"
                    "               '</FRAMESET>')\n// -->\n",
                    in_written_attr(p + "navig.htm").c_str());
    fputs_checked("</SCRIPT>\n<NOSCRIPT>\n", f);
    fputs_checked("<H2>You need a browser which supports <I>JavaScript</I> to view this HTML document!</H2>\n", f);
    fputs_checked("<H3>If you are using such a browser and you see this message then check if <I>JavaScript</I> "
                  "is enabled!</H3>\n",
                  f);
    fprintf_checked(f, "<H3>You can load the %s output with <A HREF=\"%s\">%s</A>.</H3>\n</NOSCRIPT>\n</HTML>\n",
                    html_escape(g_program_name).c_str(), html_page_href(p + ".htm").c_str(),
                    html_escape(p + ".htm").c_str());
    outfile_close(f);
}

void write_button(FILE* f, const char* name, const char* value)
{
    fprintf_checked(f, "  document.write('<INPUT TYPE=\"BUTTON\" NAME=\"%s\" VALUE=\"%s\"')\n", name, value);
}

// The frame scripts' view of the frameset's two values. The top document keeps them (state: 1 index
// shown, 2 index hidden; source: the page shown); a browser that keeps pages opened from disk apart
// refuses that access, and then the values come from this page's URL ("?state=2&source=3") or, when
// it has none, the start values.
void write_state_reader(FILE* f)
{
    fputs_checked("var state = 1, source = 1, shared = false\n"
                  "try\n{\n"
                  "  if (parent != self && parent.state)\n"
                  "  {\n    state = parent.state\n    source = parent.source\n    shared = true\n  }\n"
                  "}\ncatch (e) {}\n"
                  "if (!shared)\n{\n"
                  "  var args = location.search.substring(1).split('&')\n"
                  "  for (var i = 0; i < args.length; i++)\n  {\n"
                  "    var arg = args[i].split('=')\n"
                  "    if (arg[0] == 'state') state = +arg[1]\n"
                  "    else if (arg[0] == 'source') source = +arg[1]\n"
                  "  }\n}\n",
                  f);
}

// The buttons' actions. A page button shows its page in the right frame (index shown) or in the
// whole upper frame (index hidden); Hide Index puts the page shown in the upper frame, Show Index
// brings back the contents frame; both then redraw the bar for the other state. Navigating the
// frames works across the pages' origins; reading and writing the top document's values only
// where the browser allows it, else the bar and the contents frame get them in their URLs.
void write_bar_actions(FILE* f, const std::string& p, const std::vector<Button>& bar)
{
    fputs_checked("var pages = new Array()\n", f);
    for (const Button& b : bar)
        fprintf_checked(f, "pages[%d] = '%s'\n", b.source, in_script(*b.page).c_str());
    const std::string navig = in_script(p + "navig.htm");
    const std::string cont = in_script(p + "cont.htm");
    fputs_checked("function show(n)\n{\n"
                  "  source = n\n"
                  "  if (shared) parent.source = n\n"
                  "  if (state == 1) parent.frames[0].frames[1].location = pages[n]\n"
                  "  else parent.frames[0].location = pages[n]\n"
                  "}\n",
                  f);
    fprintf_checked(f,
                    "function redraw()\n{\n"
                    "  if (shared) history.go(0)\n"
                    "  else location.replace('%s?state=' + state + '&source=' + source)\n"
                    "}\n",
                    navig.c_str());
    fputs_checked("function hideIndex()\n{\n"
                  "  var page = pages[source]\n"
                  "  if (shared)\n  {\n"
                  "    try { page = parent.frames[0].frames[1].location.href } catch (e) {}\n"
                  "    parent.state = 2\n"
                  "  }\n"
                  "  state = 2\n"
                  "  parent.frames[0].location = page\n"
                  "  redraw()\n"
                  "}\n",
                  f);
    fprintf_checked(f,
                    "function showIndex()\n{\n"
                    "  if (shared) parent.state = 1\n"
                    "  state = 1\n"
                    "  parent.frames[0].location = shared ? '%s' : '%s?source=' + source\n"
                    "  redraw()\n"
                    "}\n",
                    cont.c_str(), cont.c_str());
}

void write_navigation(const std::string& p)
{
    const std::string name = p + "navig.htm";
    FILE* f = open_frame_file(name);
    if (!f) return;
    html_write_doc_comment(f, name);
    write_title(f);
    fputs_checked("<FORM>\n<CENTER>\n<SCRIPT>\n<!--\n", f);
    const std::vector<Button> bar = buttons();
    write_state_reader(f);
    write_bar_actions(f, p, bar);
    fputs_checked("document.write('<BODY BGCOLOR=\"#ffffff\">')\n", f);
    fputs_checked("if (state == 1)\n{\n", f);
    for (const Button& b : bar) {
        write_button(f, b.name, b.value);
        fprintf_checked(f, "  document.write(' onClick=\"show(%d)\">')\n", b.source);
    }
    write_button(f, "HIDE", "Hide Index");
    fputs_checked("  document.write(' onClick=\"hideIndex()\">')\n", f);
    fputs_checked("}\nelse if (state == 2)\n{\n", f);
    for (const Button& b : bar) {
        write_button(f, b.name, b.value);
        fprintf_checked(f, "  document.write(' onClick=\"show(%d)\">')\n", b.source);
    }
    write_button(f, "SHOW", "Show Index");
    fputs_checked("  document.write(' onClick=\"showIndex()\">')\n", f);
    fputs_checked("}\ndocument.write('</BODY>')\n", f);
    fputs_checked("// -->\n</SCRIPT>\n</CENTER>\n</FORM>\n</HTML>\n", f);
    outfile_close(f);
}

void write_contents(const std::string& p)
{
    const std::string name = p + "cont.htm";
    FILE* f = open_frame_file(name);
    if (!f) return;
    html_write_doc_comment(f, name);
    fputs_checked("<HTML>\n<SCRIPT>\n<!--\n", f);
    write_state_reader(f);
    fputs_checked("if (state == 1)\n{\n", f);
    bool first = true;
    for (const Button& b : buttons()) {
        fprintf_checked(f, first ? "  if (source == %d)\n" : "  else if (source == %d)\n", b.source);
        first = false;
        fprintf_checked(f,
                        "    document.write('<FRAMESET COLS=\"20%%,80%%\"><FRAME SRC=\"%s\" NAME=\"index\">"
                        "<FRAME SRC=\"%s\" NAME=\"display\"></FRAMESET>')\n",
                        in_written_attr(p + "index.htm").c_str(), in_written_attr(*b.page).c_str());
    }
    fputs_checked("}\n// -->\n</SCRIPT>\n</HTML>\n", f);
    outfile_close(f);
}

std::string prefix()
{
    html_page_name("");  // lower-cases the prefix
    return g_html_prefix;
}

}  // namespace

void html_write_frameset()
{
    const std::string p = prefix();
    write_main_frame(p);
    write_navigation(p);
    write_contents(p);
}

std::vector<std::string> html_frameset_names()
{
    const std::string p = prefix();
    return {p + "main.htm", p + "navig.htm", p + "cont.htm"};
}

std::string html_help_project_name() { return html_page_name(".HHP"); }

void html_write_help_project()
{
    const std::string p = prefix();
    const std::string name = html_help_project_name();
    // Beside the pages it names, so that its relative names resolve.
    FILE* f = open_frame_file(name);
    if (!f) return;
    fputs_checked("[OPTIONS]\n", f);
    fputs_checked("Compatibility=1.1\n", f);
    fprintf_checked(f, "Compiled file=%s.chm\n", p.c_str());
    fprintf_checked(f, "Default topic=%smain.htm\n", p.c_str());
    fputs_checked("Display compile progress=Yes\n", f);
    fputs_checked("Language=0x409 Englisch (USA)\n\n", f);
    fputs_checked("[FILES]\n", f);
    for (const char* page : {"main.htm", "navig.htm", "cont.htm", "index.htm"}) fprintf_checked(f, "%s%s\n", p.c_str(), page);
    outfile_close(f);
}
