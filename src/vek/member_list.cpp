// VEK's caller-member list (-Z): for every numbered type its users, its own line and its members;
// also the cross-reference index of the HTML pages and of the RTF file.
#include "vek/member_list.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "platform/terminal.h"
#include "report/escape.h"
#include "report/file_groups.h"
#include "report/html.h"
#include "report/rtf.h"
#include "vek/ref_print.h"
#include "vek/type_table.h"

namespace {

// Counts each run of members of one type once: the first member of a type gets the number of
// members of that type, the later ones -1; calls_from ends equal to the number of members.
void count_member_runs(EntityDef* d)
{
    // Maps each member type to the node of its first member in this definition. The key is the
    // entry, not its definition, so two names of one type are counted apart; members without a
    // target share the null key.
    std::unordered_map<const EntityEntry*, UseNode*> first_of;
    for (UseNode* m = d->uses; m; m = m->next) {
        // A nonzero count means an earlier report already counted this node. Skipping it keeps
        // both the counts and calls_from from growing when the list, HTML and RTF flavours run one
        // after another.
        if (m->count != 0) continue;
        auto [it, fresh] = first_of.emplace(m->target, m);
        if (fresh) {
            m->count = 1;
        } else {
            // The total gathers on the first node. Members with targets A, B, A end with the
            // counts 2, 1, -1 and add 3 to calls_from.
            ++it->second->count;
            m->count = -1;
        }
        ++d->calls_from;
    }
}

const char* recursion(const EntityEntry* other, const EntityDef* d)
{
    // Definitions are compared rather than entries, so a type that refers to itself through
    // another of its names is still marked.
    return other && other->def == d ? ", recursion" : "";
}

// 0 stands both for a missing entry or definition and for a type that got no number.
std::uint32_t number_of(const EntityEntry* e) { return e && e->def ? e->def->item_number : 0; }

const char* name_of(const EntityEntry* e) { return e ? e->name.c_str() : ""; }

// The block of one definition in the list file: callers, the type line, the members.
void write_list_block(FILE* out, EntityEntry* e, EntityDef* d)
{
    if (!d->used_by) fputs_checked("      <no callers>\n", out);
    for (const UserNode* u = d->used_by; u; u = u->next)
        fprintf_checked(out, "      %s  (%u) <%u%s>\n", name_of(u->user), number_of(u->user), u->count,
                        recursion(u->user, d));
    const FileRecord* f = d->file;
    fprintf_checked(out, "%s  (%u)", e->name.c_str(), d->item_number);
    ref_print_kind(d, FLAVOUR_LIST);
    fprintf_checked(out, " <%s%s, %u> <%u calls to, %u calls from>\n", f ? f->dir.c_str() : "",
                    f ? f->name.c_str() : "", d->line, d->calls_to, d->calls_from);
    if (!d->uses) fprintf_checked(out, "      <%s>\n", (d->kind & TK_ENUM) ? "-" : "no members");
    for (const UseNode* m = d->uses; m; m = m->next)
        if (m->count != -1)
            fprintf_checked(out, "      %s  (%u) <%d%s>\n", name_of(m->target), number_of(m->target),
                            m->count, recursion(m->target, d));
    fputs_checked("\n", out);
}

// The HTML flavour on the cross-reference page: names link to the calltree page, numbers to the
// blocks of this page.
void write_html_ref(FILE* out, const EntityEntry* e)
{
    // The "#n" anchors belong to the calltree page; the blocks of this page use "#x", so the same
    // type number can serve in both links.
    fprintf_checked(out, "<A HREF=\"%s#n%u\">%s</A>", html_page_href(g_html_name_main).c_str(),
                    number_of(e), html_escape(name_of(e)).c_str());
}

// The count is signed because member nodes hold signed counts; user counts are cast to fit.
void write_html_relation(FILE* out, const EntityEntry* other, std::int32_t count, const EntityDef* d)
{
    fputs_checked("      ", out);
    write_html_ref(out, other);
    fprintf_checked(out, "  (<A HREF=\"#x%u\">%u</A>) &lt;%d%s&gt;\n", number_of(other), number_of(other),
                    count, recursion(other, d));
}

void write_html_block(FILE* out, EntityEntry* e, EntityDef* d)
{
    if (!d->used_by) fputs_checked("      &lt;no callers&gt;\n", out);
    for (const UserNode* u = d->used_by; u; u = u->next)
        write_html_relation(out, u->user, static_cast<std::int32_t>(u->count), d);
    FileRecord* f = d->file;
    // The target of the "#x" links that write_html_relation puts on numbers. It stands after the
    // callers, so a jump lands on the type's own line.
    fprintf_checked(out, "<A NAME=\"x%u\"></A>", d->item_number);
    write_html_ref(out, e);
    fprintf_checked(out, "  (%u)", d->item_number);
    ref_print_kind(d, FLAVOUR_HTML, out);
    fprintf_checked(out, " &lt;<A HREF=\"%s#f%u\">%s%s</A>, ", html_page_href(g_html_name_files).c_str(),
                    html_link_file(f), html_escape(f ? f->dir : std::string()).c_str(),
                    html_escape(f ? f->name : std::string()).c_str());
    html_write_source_link(out, f, d->line);
    fprintf_checked(out, "&gt; &lt;%u calls to, %u calls from&gt;\n", d->calls_to, d->calls_from);
    if (!d->uses) fprintf_checked(out, "      &lt;%s&gt;\n", (d->kind & TK_ENUM) ? "-" : "no members");
    for (const UseNode* m = d->uses; m; m = m->next)
        if (m->count != -1) write_html_relation(out, m->target, m->count, d);
    fputs_checked("\n", out);
}

// The RTF flavour in the cross-reference topic: names are hotlinks to the calltree topic's items,
// numbers to the blocks of this topic.
unsigned long xref_id(std::uint32_t number) { return static_cast<unsigned long>(g_rtf_id_xref) + number; }

void write_rtf_relation(FILE* out, const EntityEntry* other, std::int32_t count, const EntityDef* d)
{
    fputs_checked("{      }", out);
    fprintf_checked(out, "{\\uldb %s}{\\v %u}", rtf_escape(name_of(other)).c_str(), number_of(other));
    fprintf_checked(out, "{  (}{\\uldb %u}{\\v %lu}{) <%d%s>}{\n\\par}", number_of(other),
                    xref_id(number_of(other)), count, recursion(other, d));
}

void write_rtf_block(FILE* out, EntityEntry* e, EntityDef* d)
{
    if (!d->used_by) fputs_checked("{      <no callers>}{\n\\par}", out);
    for (const UserNode* u = d->used_by; u; u = u->next)
        write_rtf_relation(out, u->user, static_cast<std::int32_t>(u->count), d);
    FileRecord* f = d->file;
    // The "#" footnote gives this spot its context number. It has to come from the same xref_id as
    // the links in write_rtf_relation, or they would lead nowhere.
    fprintf_checked(out, "#{\\footnote %lu}{\\uldb %s}{\\v %u}{  (%u)}", xref_id(d->item_number),
                    rtf_escape(e->name).c_str(), d->item_number, d->item_number);
    ref_print_kind(d, FLAVOUR_RTF);
    fprintf_checked(out, "{ <}{\\uldb %s%s}{\\v %lu}{, %u> <%u calls to, %u calls from>}{\n\\par}",
                    rtf_escape_path(f ? f->dir : std::string()).c_str(),
                    rtf_escape(f ? f->name : std::string()).c_str(),
                    rtf_link_file(f), d->line, d->calls_to,
                    d->calls_from);
    if (!d->uses) fprintf_checked(out, "{      <%s>}{\n\\par}", (d->kind & TK_ENUM) ? "-" : "no members");
    for (const UseNode* m = d->uses; m; m = m->next)
        if (m->count != -1) write_rtf_relation(out, m->target, m->count, d);
    fputs_checked("{\n\\par}", out);
}

// One entry of any flavour: a further name of a definition listed before is a one-line
// reference; otherwise the definition's block.
void write_entry(int flavour, FILE* out, EntityEntry* e)
{
    EntityDef* d = e->def;
    // Several entries can share one definition. The first one reached in array order gets the full
    // block and the later names only refer to it.
    if (d->mark) {
        if (flavour == FLAVOUR_LIST) {
            fputs_checked(e->name, out);
            // The format comes from a shared variable and must take exactly one unsigned argument,
            // the number of the block already written.
            fprintf_checked(out, g_relations_shown_fmt, d->item_number);
            fputs_checked("\n", out);
        } else if (flavour == FLAVOUR_HTML) {
            write_html_ref(out, e);
            fputs_checked("\n", out);
        } else {
            fprintf_checked(out, "{\\uldb %s}{\\v %u}{\n\\par}", rtf_escape(e->name).c_str(), d->item_number);
        }
        return;
    }
    d->mark = 1;
    // Must run before any of the block writers, which read the counts and print calls_from on the
    // type's own line.
    count_member_runs(d);
    if (flavour == FLAVOUR_LIST) write_list_block(out, e, d);
    else if (flavour == FLAVOUR_HTML) write_html_block(out, e, d);
    else write_rtf_block(out, e, d);
}

}  // namespace

void rpt_caller_member_list(std::vector<EntityEntry*>& array, int flavour)
{
    const bool by_calls = flavour == FLAVOUR_LIST && opt_on(opt_members_sorted);
    // This reorders the caller's array. The order by calls is for the list file only; the HTML and
    // RTF flavours need names in order for their letter sections.
    entity_sort(array, by_calls ? cmp_entry_by_calls : cmp_entry_by_name);
    // Marks left by an earlier report would make write_entry treat definitions as already listed
    // and print bare references instead of blocks.
    reset_visit_flags();

    if (flavour == FLAVOUR_LIST) {
        FILE* out = g_out_list;
        bool first = true;
        for (EntityEntry* e : array) {
            term_drop_pending_key();
            if (!e->def->item_number) continue;
            // The title waits for the first numbered type, so a run without one leaves no empty
            // heading in the list file.
            if (first) {
                box_print_title(out, "DATA TYPE CALLER-MEMBER LIST (option -Z[s])", -1, 1, 2);
                msg_print("writing data type caller-member list (option -Z[s])\n");
                first = false;
            }
            write_entry(flavour, out, e);
        }
        return;
    }

    FILE* out = flavour == FLAVOUR_HTML ? g_out_html_xref : g_out_rtf;
    if (!out) return;
    if (flavour == FLAVOUR_HTML) {
        html_write_page_head(out, "VEK(TM) HTML cross reference", g_html_name_xref);
        html_write_vsrc_script(out);
        html_write_letter_bar(out, "Cross reference");
        fputs_checked("<HR>\n", out);
        html_write_goto_links(out);
    } else {
        rtf_begin_xref_topic();
    }
    // One pass per first letter, A to Z, then the names that begin with no letter.
    std::vector<std::vector<EntityEntry*>> sections(NAME_SECTIONS);
    // Appending in array order keeps each section sorted by name. The index is unchecked, so
    // name_section must stay below NAME_SECTIONS.
    for (EntityEntry* e : array) sections[name_section(e->name)].push_back(e);
    for (int i = 0; i < NAME_SECTIONS; ++i) {
        // Head and tail are written for empty sections too.
        if (flavour == FLAVOUR_HTML) html_write_section_head(out, i);
        for (EntityEntry* e : sections[i]) {
            term_drop_pending_key();
            // Marks last across sections: a type listed under A whose second name begins with T
            // gets only a reference line under T.
            if (e->def->item_number) write_entry(flavour, out, e);
        }
        if (flavour == FLAVOUR_HTML) html_write_section_tail(out);
    }
    if (flavour == FLAVOUR_HTML) html_write_page_tail(out);
    else rtf_end_topic();
}
