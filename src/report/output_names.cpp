// The outputs of a run by name, and the test that no two of them are one file.
#include "report/output_names.h"

#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "platform/fs.h"
#include "report/database.h"
#include "report/file_stats.h"
#include "report/html.h"
#include "report/html_frames.h"
#include "report/limit_lists.h"
#include "report/petal_export.h"
#include "report/rtf.h"
#include "report/text_tables.h"

// The outputs both programs write as the options ask, in this order: the list file, the HTML
// main page, the RTF file (so the clashes among those three are told in their own words), the
// other pages and the frameset, the help projects, the graph and model files, TAGS, the metric
// limits, the scanned-file list, the -e text files, the log and the database's files.
static void output_names_shared(std::vector<OutputName>& out)
{
    // With -N the list file and the pages are not written.
    const bool pages = !opt_on(opt_no_output);
    const bool html = pages && opt_on(opt_html);
    const bool rtf = pages && opt_on(opt_rtf);
    if (pages) out.push_back({"output file", g_output_file});
    if (html) out.push_back({"HTML-output file", html_page_path(g_html_name_main)});
    if (rtf) out.push_back({"RTF-output file", g_rtf_file});
    if (html) {
        for (const std::string* name : html_names()) {
            // VEK's class pages: the class tree with -b, the class metrics in C++ mode.
            const bool written = name != &g_html_name_main && !name->empty() &&
                                 (name != &g_html_name_class || opt_on(opt_class_graph)) &&
                                 (name != &g_html_name_oom || opt_on(opt_cplusplus));
            if (written) out.push_back({"HTML-output file", html_page_path(*name)});
        }
        out.push_back({"HTML-output file", html_page_path(html_index_page_name())});
        for (const std::string& name : html_frameset_names())
            out.push_back({"HTML-output file", html_page_path(name)});
        if (opt_on(opt_html_help)) out.push_back({"HTML Help project file", html_page_path(html_help_project_name())});
    }
    if (rtf) out.push_back({"Windows Help project file", rtf_help_project_name()});
    if (opt_on(opt_vcg)) out.push_back({"VCG-output file", g_vcg_file});
    if (opt_on(opt_gml)) out.push_back({"GML-output file", g_gml_file});
    if (opt_on(opt_dot)) out.push_back({"DOT-output file", g_dot_file});
    if (opt_on(opt_davinci)) out.push_back({"daVinci-output file", g_davinci_file});
    if (opt_on(opt_rational))
        for (PetalFile kind : {PetalFile::uses_class, PetalFile::uses_state})
            out.push_back({"Rational Rose file", petal_file_name(kind)});
    if (opt_on(opt_tags)) out.push_back({"TAGS-output file", g_tags_file});
    if (opt_on(opt_limits)) out.push_back({"metric limit file", limits_file_name()});
    if (opt_on(opt_files_by_name) || opt_on(opt_files_by_dir))
        out.push_back({"scanned file list", scanned_file_list_name()});
    if (opt_on(opt_text_files))
        for (const char* table : {"ITEMS", "FILES", "DIRS"}) out.push_back({"formatted text file", text_file_name(table)});
    if (g_log_fp && !g_log_path.empty()) out.push_back({"logging file", g_log_path});
    if (opt_on(opt_write_db))
        for (const std::string& name : db_file_names()) out.push_back({"database file", name});
}

namespace {

// What the clash test knows of one output's name.
struct Identity {
    std::string resolved;
    FsStat st;
    bool exists = false;
    // A device, pipe or socket: written directly, never replaced.
    bool special = false;
};

Identity identity_of(const std::string& path)
{
    Identity id;
    id.resolved = fs_resolved_path(path);
    id.exists = fs_stat(path, &id.st);
    id.special = id.exists && !id.st.is_regular && !id.st.is_dir;
    return id;
}

bool same_file(const Identity& a, const Identity& b)
{
    if (a.special || b.special) return false;
    if (a.exists && b.exists && a.st.dev == b.st.dev && a.st.ino == b.st.ino) return true;
    return a.resolved == b.resolved;
}

}  // namespace

bool report_output_names_clash(const std::vector<OutputName>& own)
{
    std::vector<OutputName> outputs;
    output_names_shared(outputs);
    outputs.insert(outputs.end(), own.begin(), own.end());
    std::vector<Identity> ids;
    for (const OutputName& o : outputs) ids.push_back(identity_of(o.path));
    // A run has a few dozen outputs at most: every pair is looked at.
    for (std::size_t j = 1; j < outputs.size(); ++j)
        for (std::size_t i = 0; i < j; ++i) {
            if (!same_file(ids[i], ids[j])) continue;
            msg_print("error: identical names for %s and %s\n", outputs[i].label, outputs[j].label);
            note_output_failed();
            log_drop();
            return true;
        }
    log_release();
    return false;
}
