// WUF's caller-member list: for every numbered function its callers, its own line with the call
// counts, and its callees; written as the -Z list, the HTML cross reference page and the RTF
// cross reference topic.
#include "wuf/member_list.h"

#include <string>
#include <unordered_map>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "platform/terminal.h"
#include "report/escape.h"
#include "report/file_groups.h"
#include "report/html.h"
#include "report/rtf.h"
#include "wuf/hierarchy.h"
#include "wuf/func_table.h"
#include "wuf/line_text.h"
#include "wuf/wuf_levels.h"
#include "wuf/wuf_state.h"

namespace {

// The first walk of a callee list: the first node of each callee holds the number of nodes with
// that callee, every later one -1; calls_from becomes the number of nodes. Kept for the run.
void count_callees(EntityDef* d)
{
    if (!d->uses || d->uses->count != 0) return;
    // Most lists are short: a look back over the nodes seen is cheaper than a table for them.
    constexpr std::uint32_t kShortList = 16;
    std::unordered_map<const EntityEntry*, UseNode*> first;
    static std::vector<UseNode*> seen;
    seen.clear();
    std::uint32_t nodes = 0;
    for (UseNode* n = d->uses; n; n = n->next) {
        ++nodes;
        UseNode* earlier = nullptr;
        if (nodes <= kShortList) {
            for (UseNode* s : seen)
                if (s->target == n->target) earlier = s;
            if (!earlier) seen.push_back(n);
            if (nodes == kShortList)
                for (UseNode* s : seen) first.emplace(s->target, s);
        } else {
            auto [it, fresh] = first.emplace(n->target, n);
            if (!fresh) earlier = it->second;
        }
        if (earlier) {
            n->count = -1;
            ++earlier->count;
        } else {
            n->count = 1;
        }
    }
    d->calls_from = nodes;
}

const char* recursion_note(const EntityEntry* other, const EntityDef* d)
{
    return other && other->def == d ? ", recursion" : "";
}

std::uint32_t item_of(const EntityEntry* e) { return e && e->def ? e->def->item_number : 0; }

unsigned long xref_id(std::uint32_t number) { return static_cast<unsigned long>(g_rtf_id_xref) + number; }

// One flavour of the list: where it goes and how its lines look.
struct Writer {
    int flavour;
    FILE* out;

    // A name: plain "name()" in the list, linked to the calltree page or topic otherwise.
    void name(EntityEntry* e) const
    {
        if (flavour == FLAVOUR_LIST) {
            fputs_checked(e->name, out);
            fputs_checked("()", out);
        } else {
            ref_print_function_name(e, true, flavour, false, out, g_html_name_main.c_str());
        }
    }

    void line_end() const { fputs_checked(flavour == FLAVOUR_RTF ? "{\n\\par}" : "\n", out); }

    void none(const char* what) const
    {
        if (flavour == FLAVOUR_LIST) {
            static LineText line;
            line.text("      <").text(what).text(">\n").write(out);
        }
        else if (flavour == FLAVOUR_HTML) fprintf_checked(out, "      &lt;%s&gt;\n", what);
        else fprintf_checked(out, "{      <%s>}{\n\\par}", what);
    }

    // A caller or callee line.
    void relation(EntityEntry* other, std::uint32_t count, const EntityDef* d) const
    {
        std::uint32_t n = item_of(other);
        const char* note = recursion_note(other, d);
        if (flavour == FLAVOUR_LIST) {
            static LineText line;
            line.text("      ").text(other->name).text("()  (").num(n).text(") <").num(count).text(note).text(">\n");
            line.write(out);
        } else if (flavour == FLAVOUR_HTML) {
            fputs_checked("      ", out);
            name(other);
            fprintf_checked(out, "  (<A HREF=\"#x%u\">%u</A>) &lt;%u%s&gt;\n", n, n, count, note);
        } else {
            fputs_checked("{      }", out);
            name(other);
            fprintf_checked(out, "{  (}{\\uldb %u}{\\v %lu}{) <%u%s>}{\n\\par}", n, xref_id(n), count, note);
        }
    }

    // The entry's own line, the file's directory always written.
    void own(EntityEntry* e) const
    {
        FunctionDef* d = fdef(e);
        FileRecord* f = d->file;
        const std::string_view dir = f ? std::string_view(f->dir) : "", file = f ? std::string_view(f->name) : "";
        const char* letters = func_kind_letters(d->kind, flavour);
        name(e);
        if (flavour == FLAVOUR_LIST) {
            static LineText line;
            line.text("  (").num(d->item_number).text(") ").text(letters).text(" <").text(dir).text(file);
            line.text(", ").num(d->line).text("> <").num(d->calls_to).text(" calls to, ").num(d->calls_from);
            line.text(" calls from>\n").write(out);
        } else if (flavour == FLAVOUR_HTML) {
            // The anchor is closed at once so that it does not run around the rest of the line.
            fprintf_checked(out, "<A NAME=\"x%u\"></A>  (%u) %s &lt;<A HREF=\"%s#f%u\">%s%s</A>, ", d->item_number,
                            d->item_number, letters, html_page_href(g_html_name_files).c_str(), html_link_file(f),
                            html_escape(dir).c_str(), html_escape(file).c_str());
            html_write_source_link(out, f, d->line);
            fprintf_checked(out, "&gt; &lt;%u calls to, %u calls from&gt;\n", d->calls_to, d->calls_from);
        } else {
            fprintf_checked(out, "#{\\footnote %lu}{   (%u) %s <}{\\uldb %s%s}{\\v %lu}{, %u> <%u calls to, %u calls from>}{\n\\par}",
                            xref_id(d->item_number), d->item_number, letters, rtf_escape_path(dir).c_str(),
                            rtf_escape(file).c_str(), rtf_link_file(f),
                            d->line, d->calls_to, d->calls_from);
        }
    }

    void entry(EntityEntry* e) const
    {
        EntityDef* d = e->def;
        if (d->mark) {
            // A further name of a definition listed before.
            name(e);
            if (flavour == FLAVOUR_LIST) fprintf_checked(out, g_relations_shown_fmt, d->item_number);
            line_end();
            return;
        }
        d->mark = 1;
        if (!d->used_by) none("no callers");
        for (const UserNode* u = d->used_by; u; u = u->next)
            if (u->user) relation(u->user, u->count, d);
        count_callees(d);
        own(e);
        if (!d->uses) none("no members");
        for (const UseNode* n = d->uses; n; n = n->next)
            if (n->count != -1 && n->target) relation(n->target, static_cast<std::uint32_t>(n->count), d);
    }
};

}  // namespace

void rpt_caller_member_list(std::vector<EntityEntry*>& array, int flavour)
{
    entity_sort(array,
                flavour == FLAVOUR_LIST && opt_on(opt_members_sorted) ? cmp_entry_by_calls : cmp_entry_by_name);
    clear_marks(array);
    if (flavour == FLAVOUR_LIST) {
        const Writer w{flavour, g_out_list};
        bool first = true;
        for (EntityEntry* e : array) {
            term_drop_pending_key();
            if (!e->def || e->def->item_number == 0) continue;
            if (first) {
                box_print_title(g_out_list, "FUNCTION CALLER-MEMBER LIST (option -Z[s])", -1, 1, 2);
                msg_print("writing function caller-member list (option -Z[s])\n");
                first = false;
            }
            w.entry(e);
            w.line_end();
        }
        return;
    }

    const Writer w{flavour, flavour == FLAVOUR_HTML ? g_out_html_xref : g_out_rtf};
    if (!w.out) return;
    if (flavour == FLAVOUR_HTML) {
        html_write_page_head(w.out, "WUF(TM) HTML cross reference", g_html_name_xref);
        html_write_vsrc_script(w.out);
        html_write_letter_bar(w.out, "Cross reference");
        fputs_checked("<HR>\n", w.out);
        html_write_goto_links(w.out);
    } else {
        rtf_begin_xref_topic();
    }
    // One pass per first letter, A to Z, then the names that begin with no letter.
    std::vector<std::vector<EntityEntry*>> sections(NAME_SECTIONS);
    for (EntityEntry* e : array) sections[name_section(e->name)].push_back(e);
    for (int i = 0; i < NAME_SECTIONS; ++i) {
        if (flavour == FLAVOUR_HTML) html_write_section_head(w.out, i);
        for (EntityEntry* e : sections[i]) {
            term_drop_pending_key();
            if (!e->def || e->def->item_number == 0) continue;
            w.entry(e);
            w.line_end();
        }
        if (flavour == FLAVOUR_HTML) html_write_section_tail(w.out);
    }
    if (flavour == FLAVOUR_HTML) html_write_page_tail(w.out);
    else rtf_end_topic();
}
