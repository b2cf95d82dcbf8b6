// The data-type tree and its reverse. Each row is written to every open flavour (list file, HTML
// calltree page, RTF file) as it is reached, so the three stay one pass; names from the sources are
// escaped for HTML and RTF.
#include "vek/hierarchy.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/strtab.h"
#include "common/tree.h"
#include "platform/terminal.h"
#include "report/entity.h"
#include "report/escape.h"
#include "report/html.h"
#include "report/rtf.h"
#include "vek/ref_print.h"
#include "vek/type_table.h"

static void hier_print_members(TypeEntry* entry);
static void hier_print_users(TypeEntry* entry);

std::uint8_t g_hier_title_written = 0;

namespace {

constexpr std::uint32_t kListedKinds = TK_BASIC | TK_STRUCT | TK_UNION | TK_ENUM | TK_CLASS |
                                       TK_INTERFACE;

FILE* html() { return g_out_html_tree; }
FILE* rtf() { return g_out_rtf; }

// The deepest tree level any printer may use: the -d limit, and the last level of the margin stack.
bool may_descend()
{
    std::int64_t next = static_cast<std::int64_t>(g_tree_level) + 1;
    return next <= static_cast<std::int64_t>(g_max_nest) && next < TREE_MAX_LEVELS;
}

// The numbers whose anchor the calltree page holds. An anchor name stands once, where its type
// is first written in full; a later row of the type (a leaf member, a tree written again
// without -x) and a type without a number (n0 is the page head's) show the name alone.
std::vector<bool> g_anchor_written;

void write_title()
{
    bool reverse = opt_on(opt_reverse);
    box_print_title(g_out_list,
                    reverse ? "DATA STRUCTURE CALLED-BY HIERARCHY (option -R)"
                            : "DATA STRUCTURE CALLTREE HIERARCHY",
                    -1, 1, 2);
    fputs_checked("[related options: -m -a -f -i -V -l -S -Q -D -d -F]\n\n", g_out_list);
    g_hier_title_written = 1;
    g_anchor_written.assign(1, true);
    msg_print("writing data structure %s\n",
              reverse ? "called-by hierarchy (option -R)" : "calltree hierarchy");
    if (html()) html_begin_calltree_page();
    if (rtf()) {
        rtf_write_header();
        rtf_begin_calltree_topic();
    }
}

// The anchor of a numbered type in HTML and its topic in RTF.
void write_html_anchor(const char* lead, std::uint32_t number, const std::string& name)
{
    if (!html()) return;
    if (number >= g_anchor_written.size()) g_anchor_written.resize(std::size_t(number) + 1024);
    if (number == 0 || g_anchor_written[number]) {
        fprintf_checked(html(), "%s<B>%s</B>", lead, html_escape(name).c_str());
        return;
    }
    g_anchor_written[number] = true;
    fprintf_checked(html(), "%s<A NAME=\"n%u\"><B>%s</B></A>", lead, number,
                    html_escape(name).c_str());
}

void write_rtf_anchor(std::uint32_t number, const std::string& name)
{
    if (!rtf()) return;
    std::string esc = rtf_escape(name);
    fprintf_checked(rtf(), "#{\\footnote %u}K{\\footnote %s}", number, esc.c_str());
    rtf_write_type_keyword(name);
    fprintf_checked(rtf(), "{\\b %s}", esc.c_str());
}

void write_html_link(const char* lead, std::uint32_t number, const std::string& name)
{
    fprintf_checked(html(), "%s<A HREF=\"#n%u\">%s</A>", lead, number, html_escape(name).c_str());
}

void write_rtf_link(std::uint32_t number, const std::string& name)
{
    fprintf_checked(rtf(), "{\\uldb %s}{\\v %u}", rtf_escape(name).c_str(), number);
}

void write_html_access(bool class_owner, std::uint32_t access)
{
    if (class_owner) fprintf_checked(html(), "  <I>&lt;%s&gt;</I>", access_word(access));
}

void write_rtf_access(bool class_owner, std::uint32_t access)
{
    if (class_owner) fprintf_checked(rtf(), "{  <%s>}", access_word(access));
}

// The name's own place in every open flavour, once per run.
void name_place_once(TypeEntry* entry)
{
    if (entry->flags & TF_PLACE_SHOWN) return;
    ref_print_name_place(entry, FLAVOUR_LIST);
    if (html()) ref_print_name_place(entry, FLAVOUR_HTML);
    if (rtf()) ref_print_name_place(entry, FLAVOUR_RTF);
}

// "  ...recursive declaration" with the number of the type already on the path.
void write_recursive(std::uint32_t number)
{
    fputs_checked(g_recursive_fmt, g_out_list);
    fputs_checked("<I>", html());
    fputs_checked(g_recursive_fmt, html());
    fputs_checked("{", rtf());
    fputs_checked(g_recursive_fmt, rtf());
    fputs_checked("}", rtf());
    if (opt_on(opt_x)) {
        fprintf_checked(g_out_list, " of (%u)", number);
        fprintf_checked(html(), " of (%u)", number);
        fprintf_checked(rtf(), "{ of (%u)}", number);
    }
    fputs_checked("</I>", html());
}

// The branch character of a row; the last row ends its level.
void write_branch(bool last)
{
    fputc_checked(static_cast<unsigned char>(g_tree_chars[last ? FC_BOTTOM_LEFT : FC_TEE_RIGHT]),
                  g_out_list);
    if (last) g_tree_levels[static_cast<std::size_t>(g_tree_level)].continues = 0;
    fputs_checked("+", html());
    fputs_checked("{+}", rtf());
}

void row_prefix()
{
    if (html()) report_write_tree_prefix(html());
    if (rtf()) rtf_write_tree_prefix();
}

// Pushes the entry on the path and opens its tree level; the caller prints the subtree, then
// leave_level restores the path and the level.
void enter_level(TypeEntry* child, std::int32_t column)
{
    path_enter(child);
    ++g_tree_level;
    g_tree_levels[static_cast<std::size_t>(g_tree_level)] = {column, 1};
}

void leave_level(bool more_follow)
{
    path_leave();
    g_tree_levels[static_cast<std::size_t>(g_tree_level)].continues = 0;
    if (more_follow) tree_newline_indent(false);
    --g_tree_level;
}

bool on_path(const TypeEntry* entry) { return path_holds(entry); }

}  // namespace

void hier_print_type(TypeEntry* entry)
{
    term_drop_pending_key();
    if (!g_hier_title_written) write_title();
    EntityDef* d = entry->def;
    bool reverse = opt_on(opt_reverse);
    bool leaf = reverse ? d->used_by == nullptr : d->uses == nullptr;
    if (leaf && !((opt_on(opt_list_all) && entry->tdef()->used) || opt_on(opt_search) ||
                  (d->kind & kListedKinds)))
        return;

    fputs_checked(entry->name, g_out_list);
    if (!opt_on(opt_x) || d->item_number == 0 || opt_on(opt_no_rel)) {
        ref_print_number_and_place(entry, FLAVOUR_LIST);
        if (html()) {
            write_html_anchor("", d->item_number, entry->name);
            ref_print_number_and_place(entry, FLAVOUR_HTML);
        }
        if (rtf()) {
            write_rtf_anchor(d->item_number, entry->name);
            ref_print_number_and_place(entry, FLAVOUR_RTF);
        }
        if (!leaf && (!reverse || d->used_by) && !opt_on(opt_short_form)) {
            path_clear();
            path_enter(entry);
            g_tree_levels[0] = {1, 1};
            g_tree_level = 0;
            if (reverse)
                hier_print_users(entry);
            else
                hier_print_members(entry);
            path_clear();
        }
    } else {
        write_html_link("", d->item_number, entry->name);
        if (rtf()) write_rtf_link(d->item_number, entry->name);
        name_place_once(entry);
        fprintf_checked(g_out_list, g_relations_shown_fmt, d->item_number);
    }
    fputs_checked("\n\n", g_out_list);
    fputs_checked("\n\n", html());
    fputs_checked("{\n\\par}{\n\\par}", rtf());
}

namespace {

// Writes one member row in every open flavour. Returns the column for the child's level when
// the child's members are to follow, else -1.
std::int32_t member_row(const MemberRec* m, std::size_t width, bool class_owner)
{
    TypeEntry* t = m->type();
    EntityDef* d = t->def;
    bool last = m->next == nullptr;
    bool opt_x_on = opt_on(opt_x);
    const char* mname = m->name ? m->name : "";
    std::size_t len = std::string_view(mname).size();

    std::int32_t col = tree_newline_indent(true);
    row_prefix();
    write_branch(last);
    fprintf_checked(g_out_list, " %s ", mname);
    fprintf_checked(html(), " %s ", html_escape(mname).c_str());
    fprintf_checked(rtf(), "{ %s }", rtf_escape(mname).c_str());
    std::size_t pad = width - len + 2;
    std::string dash_pad(pad, '-');
    fputs_checked(std::string(pad, g_tree_chars[FC_HORIZONTAL]), g_out_list);
    fputs_checked(dash_pad, html());
    fprintf_checked(rtf(), "{%s }", dash_pad.c_str());
    fprintf_checked(g_out_list, " %s", t->name.c_str());
    if (class_owner) fprintf_checked(g_out_list, "  <%s>", access_word(m->access));

    bool leaf = (d->uses == nullptr || !may_descend()) &&
                (!(d->kind & TK_BODY) || (d->kind & TK_BASIC));
    if (leaf) {
        write_html_anchor(" ", d->item_number, t->name);
        write_html_access(class_owner, m->access);
        write_rtf_anchor(d->item_number, t->name);
        write_rtf_access(class_owner, m->access);
        return -1;
    }
    bool here = on_path(t);
    bool expand = (!opt_x_on && !here) || (opt_on(opt_no_rel) && d->item_number != 0 && !here) ||
                  (opt_x_on && d->item_number == 0);
    if (expand) {
        ref_print_number_and_place(t, FLAVOUR_LIST);
        if (html()) {
            write_html_anchor(" ", d->item_number, t->name);
            write_html_access(class_owner, m->access);
            ref_print_number_and_place(t, FLAVOUR_HTML);
        }
        if (rtf()) {
            write_rtf_anchor(d->item_number, t->name);
            write_rtf_access(class_owner, m->access);
            ref_print_number_and_place(t, FLAVOUR_RTF);
        }
        if (d->uses && may_descend()) return col + static_cast<std::int32_t>(width) + 7;
    } else if (here || opt_x_on) {
        write_html_link(" ", d->item_number, t->name);
        write_html_access(class_owner, m->access);
        if (rtf()) {
            write_rtf_link(d->item_number, t->name);
            write_rtf_access(class_owner, m->access);
        }
        name_place_once(t);
        if (here)
            write_recursive(d->item_number);
        else
            fprintf_checked(g_out_list, g_relations_shown_fmt, d->item_number);
    }
    return -1;
}

// Writes one user row (-R) in every open flavour; the result as for member_row.
std::int32_t user_row(const TypeUserNode* u)
{
    TypeEntry* user = u->owner();
    EntityDef* ud = user->def;
    bool opt_x_on = opt_on(opt_x);

    std::int32_t col = tree_newline_indent(true);
    row_prefix();
    write_branch(u->next == nullptr);
    fprintf_checked(g_out_list, " %s", user->name.c_str());

    bool here = on_path(user);
    bool expand = ((ud->item_number == 0 || !opt_x_on) && !here) ||
                  (opt_on(opt_no_rel) && ud->item_number != 0 && !here);
    if (expand) {
        ref_print_number_and_place(user, FLAVOUR_LIST);
        if (html()) {
            write_html_anchor(" ", ud->item_number, user->name);
            ref_print_number_and_place(user, FLAVOUR_HTML);
        }
        if (rtf()) {
            write_rtf_anchor(ud->item_number, user->name);
            ref_print_number_and_place(user, FLAVOUR_RTF);
        }
        if (ud->used_by && may_descend()) return col + 4;
    } else if (!here) {
        if (!ud->used_by || !opt_x_on) return -1;
        write_html_link(" ", ud->item_number, user->name);
        if (rtf()) write_rtf_link(ud->item_number, user->name);
        name_place_once(user);
        fprintf_checked(g_out_list, g_relations_shown_fmt, ud->item_number);
    } else {
        write_html_link(" ", ud->item_number, user->name);
        if (rtf()) write_rtf_link(ud->item_number, user->name);
        name_place_once(user);
        write_recursive(ud->item_number);
    }
    return -1;
}

}  // namespace

namespace {

// The rows of one type being written: the next node of its list and what its rows share.
template <class Node>
struct RowFrame {
    Node* next = nullptr;
    std::size_t width = 0;       // longest member name (member rows)
    bool class_owner = false;    // the owner is a class or interface (member rows)
    bool subtree_open = false;   // the entry of the node before next is being expanded below
    bool more_follow = false;    // that node is not the last of its list
};

void open_frame(TypeEntry* entry, RowFrame<MemberRec>& f)
{
    term_drop_pending_key();
    TypeDef* owner = entry->tdef();
    f.next = owner->members();
    f.width = 0;
    for (MemberRec* m = f.next; m; m = m->next_member())
        if (m->name) f.width = std::max(f.width, std::string_view(m->name).size());
    f.class_owner = (owner->kind & (TK_CLASS | TK_INTERFACE)) != 0;
    f.subtree_open = false;
}

void open_frame(TypeEntry* entry, RowFrame<TypeUserNode>& f)
{
    term_drop_pending_key();
    f.next = entry->tdef()->users();
    f.subtree_open = false;
}

std::int32_t node_row(const MemberRec* m, const RowFrame<MemberRec>& f)
{
    return member_row(m, f.width, f.class_owner);
}
std::int32_t node_row(const TypeUserNode* u, const RowFrame<TypeUserNode>&) { return user_row(u); }
TypeEntry* node_entry(const MemberRec* m) { return m->type(); }
TypeEntry* node_entry(const TypeUserNode* u) { return u->owner(); }
MemberRec* node_next(const MemberRec* m) { return m->next_member(); }
TypeUserNode* node_next(const TypeUserNode* u) { return u->next_user(); }

// The rows below ENTRY (members, or users with -R), level by level. The walk keeps its own
// stack of frames, so that a long chain of types does not exhaust the program's stack.
template <class Node>
void print_rows(TypeEntry* entry)
{
    std::vector<RowFrame<Node>> stack(1);
    open_frame(entry, stack[0]);
    std::size_t depth = 1;  // frames in use
    while (depth > 0) {
        RowFrame<Node>& f = stack[depth - 1];
        if (f.subtree_open) {
            f.subtree_open = false;
            leave_level(f.more_follow);
            continue;
        }
        if (!f.next) {
            --depth;
            continue;
        }
        Node* n = f.next;
        f.next = node_next(n);
        std::int32_t column = node_row(n, f);
        if (column < 0) continue;
        f.subtree_open = true;
        f.more_follow = n->next != nullptr;
        enter_level(node_entry(n), column);
        if (stack.size() == depth) stack.emplace_back();
        open_frame(node_entry(n), stack[depth]);
        ++depth;
    }
}

}  // namespace

// The member rows below an item (tree mode).
static void hier_print_members(TypeEntry* entry) { print_rows<MemberRec>(entry); }

// The user rows below an item (-R).
static void hier_print_users(TypeEntry* entry) { print_rows<TypeUserNode>(entry); }

void rpt_dump_source_files(std::vector<EntityEntry*>& array)
{
    entity_sort(array, cmp_entry_by_line);

    // The array's types by definition file (in array order), and the files by folded name (in
    // registry order), so that long -Q lists and many files stay linear.
    std::unordered_map<const FileRecord*, std::vector<TypeEntry*>> by_file;
    for (EntityEntry* e : array)
        if (e->def) by_file[e->def->file].push_back(type_entry(e));
    auto fold = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    std::unordered_map<std::string, std::vector<FileRecord*>> by_name;
    for (FileRecord* r = g_file_list; r; r = r->next) {
        if (r->dir == kUserDefinedName || r->CNT == 0) continue;
        by_name[fold(r->name)].push_back(r);
    }

    for (const std::string& text : g_dump_files) {
        std::string path = text;
        path_forward_slashes(path);
        std::string drive, dir, name, ext;
        path_split(path, &drive, &dir, &name, &ext);
        std::string a = fold(drive + dir);
        auto files = by_name.find(fold(name + ext));
        if (files == by_name.end()) continue;
        for (FileRecord* r : files->second) {
            if (!a.empty() && fold(r->dir) != a) continue;
            auto types = by_file.find(r);
            if (types == by_file.end()) continue;
            for (TypeEntry* e : types->second) {
                EntityDef* d = e->def;
                if (d->item_number == 0 && (d->kind & TK_BODY) && e->name != g_possible_error_name)
                    hier_print_type(e);
            }
        }
    }

    entity_sort(array, cmp_entry_by_name);
}
