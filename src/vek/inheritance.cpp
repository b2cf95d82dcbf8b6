// The inheritance graph: every root class of greatest height first, then the other roots in name
// order, each with its derived classes below it; a class is numbered at its first row, later rows
// refer to the number, and a class met again below itself ends its branch as a recursive
// declaration. The relationship list gives each class with its bases above and its derived
// classes below.
#include "vek/inheritance.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "common/boxes.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tree.h"
#include "platform/terminal.h"
#include "report/entity.h"
#include "report/escape.h"
#include "report/html.h"
#include "report/rtf.h"
#include "vek/class_passes.h"
#include "vek/ref_print.h"
#include "vek/type_table.h"

std::uint8_t g_inh_title_written = 0;
std::uint32_t g_class_number_counter = 0;

namespace {

// A separating line has just been written.
std::uint8_t g_indent_gap = 0;

FILE* page() { return g_out_html_classes; }
FILE* rtf() { return g_out_rtf; }

bool on_path(const TypeEntry* entry) { return path_holds(entry); }

bool graph_root_candidate(const TypeEntry* e)
{
    return e->def && e->tdef()->derived && cls_is_report_class(e);
}

std::uint32_t class_number(const TypeEntry* e) { return e->def->mark; }

// The class number and kind (in the list file at the class's first row only) and the name's
// link, kind and number on the pages: the number is the class's anchor at its first row and a
// link to that anchor at a later one. The leads go before the HTML link and the RTF topic mark.
void write_numbered(const TypeEntry* e, const char* html_lead, const char* rtf_lead, bool first)
{
    const EntityDef* d = e->def;
    std::uint32_t n = class_number(e);
    if (first) {
        fprintf_checked(g_out_list, "  (%u)", n);
        ref_print_kind(d, FLAVOUR_LIST);
    }
    if (page()) {
        fprintf_checked(page(), "%s<A HREF=\"%s#n%u\">%s</A> ", html_lead,
                        html_page_href(g_html_name_main).c_str(), d->item_number,
                        html_escape(e->name).c_str());
        ref_print_kind(d, FLAVOUR_HTML, page());
        fprintf_checked(page(), first ? " (<A NAME=\"c%u\">%u</A>)" : " (<A HREF=\"#c%u\">%u</A>)", n, n);
    }
    if (rtf()) {
        fprintf_checked(rtf(), "%s#{\\footnote %lu}{\\uldb %s}{\\v %u}{  (%u)}", rtf_lead,
                        static_cast<unsigned long>(g_rtf_id_classes) + n,
                        rtf_escape(e->name).c_str(), d->item_number, n);
        ref_print_kind(d, FLAVOUR_RTF);
    }
}

bool may_descend()
{
    std::int64_t next = static_cast<std::int64_t>(g_tree_level) + 1;
    return next <= static_cast<std::int64_t>(g_max_nest) && next < TREE_MAX_LEVELS;
}

// One class whose derived classes are being written: the next node of its list, its last node
// whose entry is no alias record, and whether the walk has passed that node.
struct DerivedFrame {
    const DerivedNode* next = nullptr;
    const DerivedNode* last_visible = nullptr;
    bool past_last_visible = false;
    bool subtree_open = false;   // the class of the node before next is being expanded below
    bool later_visible = false;  // a visible node follows the expanded one
};

void open_frame(TypeEntry* entry, DerivedFrame& f)
{
    term_drop_pending_key();
    f.next = entry->tdef()->derived;
    f.last_visible = nullptr;
    for (const DerivedNode* n = f.next; n; n = n->next)
        if (!(n->derived->flags & TF_ALIAS)) f.last_visible = n;
    f.past_last_visible = f.last_visible == nullptr;
    f.subtree_open = false;
}

// Writes the row of node N in every open flavour. True when the class's derived classes are to
// follow one level further in, at *column; *later_visible tells whether a visible node follows.
bool derived_row(DerivedFrame& f, const DerivedNode* n, std::int32_t* column, bool* later_visible)
{
    TypeEntry* k = n->derived;
    bool is_last_visible = n == f.last_visible;
    if ((k->flags & TF_ALIAS) ||
        !(k->keyword_kind & KW_CLASS_KINDS)) {
        if (is_last_visible) f.past_last_visible = true;
        return false;
    }
    bool later = !f.past_last_visible && !is_last_visible;
    if (is_last_visible) f.past_last_visible = true;
    TypeDef* cd = k->tdef();

    std::int32_t col = tree_newline_indent(true);
    if (page()) report_write_tree_prefix(page());
    if (rtf()) rtf_write_tree_prefix();
    bool corner = !later;
    fputc_checked(static_cast<unsigned char>(g_tree_chars[corner ? FC_BOTTOM_LEFT : FC_TEE_RIGHT]),
                  g_out_list);
    if (corner) g_tree_levels[static_cast<std::size_t>(g_tree_level)].continues = 0;
    fputs_checked("+", page());
    fputs_checked("{+}", rtf());
    fprintf_checked(g_out_list, " %s", k->name.c_str());
    g_indent_gap = 0;

    bool here = on_path(k);
    if (cd->mark == 0 && !here) {
        cd->mark = ++g_class_number_counter;
        write_numbered(k, " ", "{ }", true);
        if (cd->derived && may_descend()) {
            *column = col + 3;
            *later_visible = later;
            return true;
        }
    } else if (here) {
        std::uint32_t c = cd->mark;
        fputs_checked(g_recursive_fmt, g_out_list);
        fprintf_checked(g_out_list, " of (%u)", c);
        fprintf_checked(page(), " %s  ...recursive declaration of (<A HREF=\"#c%u\">%u</A>)",
                        html_escape(k->name).c_str(), c, c);
        fprintf_checked(rtf(), "{ %s  ...recursive declaration of (}{\\uldb %u}{\\v %lu}{)}",
                        rtf_escape(k->name).c_str(), c,
                        static_cast<unsigned long>(g_rtf_id_classes) + c);
    } else if (!cd->derived) {
        // Shown before and a leaf: the list row ends with the name, the pages repeat the link
        // and refer to the number.
        write_numbered(k, " ", "{ }", false);
    } else {
        fprintf_checked(g_out_list, g_relations_shown_fmt, cd->mark);
        fprintf_checked(page(), " %s", html_escape(k->name).c_str());
        fprintf_checked(rtf(), "{ %s}", rtf_escape(k->name).c_str());
    }
    return false;
}

// The derived classes below ENTRY, level by level. The walk keeps its own stack of frames, so
// that a long chain of derivations does not exhaust the program's stack.
void inh_print_derived(TypeEntry* entry)
{
    std::vector<DerivedFrame> stack(1);
    open_frame(entry, stack[0]);
    std::size_t depth = 1;  // frames in use
    while (depth > 0) {
        DerivedFrame& f = stack[depth - 1];
        if (f.subtree_open) {
            // Back from the subtree of the class just expanded.
            f.subtree_open = false;
            path_leave();
            g_tree_levels[static_cast<std::size_t>(g_tree_level)].continues = 0;
            if (f.later_visible && !g_indent_gap) {
                tree_newline_indent(false);
                g_indent_gap = 1;
            }
            --g_tree_level;
            continue;
        }
        if (!f.next) {
            --depth;
            continue;
        }
        const DerivedNode* n = f.next;
        f.next = n->next;
        std::int32_t column = 0;
        bool later = false;
        if (!derived_row(f, n, &column, &later)) continue;
        f.subtree_open = true;
        f.later_visible = later;
        path_enter(n->derived);
        ++g_tree_level;
        g_tree_levels[static_cast<std::size_t>(g_tree_level)] = {column, 1};
        if (stack.size() == depth) stack.emplace_back();
        open_frame(n->derived, stack[depth]);
        ++depth;
    }
}

void inh_print_root(TypeEntry* entry)
{
    term_drop_pending_key();
    if (!g_inh_title_written) {
        box_print_title(g_out_list, "C++ INHERITANCE GRAPH (option -b)", -1, 1, 2);
        g_inh_title_written = 1;
        msg_print("writing C++ inheritance graph (option -b)\n");
    }
    TypeDef* d = entry->tdef();
    if (!d->derived) return;
    fputs_checked(entry->name, g_out_list);
    if (d->mark) {
        fprintf_checked(g_out_list, g_relations_shown_fmt, d->mark);
        fputs_checked(html_escape(entry->name), page());
        fprintf_checked(rtf(), "{%s}", rtf_escape(entry->name).c_str());
    } else {
        d->mark = ++g_class_number_counter;
        write_numbered(entry, "", "", true);
        path_clear();
        path_enter(entry);
        g_tree_level = 0;
        g_tree_levels[0] = {1, 1};
        g_indent_gap = 0;
        inh_print_derived(entry);
        path_clear();
    }
    fputs_checked("\n\n", g_out_list);
    fputs_checked("\n\n", page());
    fputs_checked("{\n\\par}{\n\\par}", rtf());
}

}  // namespace

void rpt_inheritance_graph(std::vector<EntityEntry*>& array)
{
    reset_visit_flags();
    entity_sort(array, cmp_entry_by_name);

    TypeEntry* root = nullptr;
    std::uint32_t greatest = 0;
    for (EntityEntry* ee : array) {
        TypeEntry* e = type_entry(ee);
        if (graph_root_candidate(e) && e->tdef()->inh_height > greatest) {
            greatest = e->tdef()->inh_height;
            root = e;
        }
    }

    if (page()) {
        html_write_page_head(page(), "VEK (TM) HTML class inheritance tree", g_html_name_class);
        fputs_checked("<H2>Class Inheritance Tree</H2>\n<HR>\n", page());
        html_write_goto_links(page());
        fputs_checked("<HR>\n<PRE>\n", page());
    }
    if (rtf()) rtf_begin_classtree_topic();

    if (greatest >= 2) {
        g_class_number_counter = 0;
        inh_print_root(root);
        if (g_entity_count != 1) {
            for (EntityEntry* ee : array) {
                TypeEntry* e = type_entry(ee);
                if (e == root || !graph_root_candidate(e)) continue;
                inh_print_root(e);
                term_drop_pending_key();
            }
        }
    }

    if (page()) {
        fputs_checked("</PRE>\n", page());
        html_write_page_tail(page());
    }
    if (rtf()) rtf_end_topic();
}

void rpt_class_relationships(std::vector<EntityEntry*>& array)
{
    auto listed_kind = [](const EntityDef* d) {
        return d && (d->kind & TK_CLASS_KINDS);
    };
    // The derived classes of each definition with their access texts, in array order and, per
    // derived class, in base order: what a scan of the whole array per class would find.
    struct Sub {
        TypeEntry* entry;
        const char* access;
    };
    std::unordered_map<const EntityDef*, std::vector<Sub>> subs;
    // The first class of each definition in array order: a base named through a typedef (class
    // V : public SS, SS naming class ST) is the class that the typedef names, as in the graph.
    std::unordered_map<const EntityDef*, TypeEntry*> class_of;
    for (EntityEntry* ee : array) {
        TypeEntry* f = type_entry(ee);
        if (listed_kind(f->def) && cls_is_report_class(f)) class_of.emplace(f->def, f);
    }
    auto base_class = [&class_of](const BaseClassNode* b) -> TypeEntry* {
        if (!b->base || !b->base->def) return nullptr;
        if (cls_is_report_class(b->base)) return b->base;
        auto it = class_of.find(b->base->def);
        return it == class_of.end() ? nullptr : it->second;
    };
    for (EntityEntry* ee : array) {
        TypeEntry* f = type_entry(ee);
        if (!listed_kind(f->def) || !cls_is_report_class(f)) continue;
        for (BaseClassNode* b = f->tdef()->bases; b; b = b->next)
            if (base_class(b)) subs[b->base->def].push_back({f, b->access});
    }

    reset_visit_flags();
    bool title = false;
    for (EntityEntry* ee : array) {
        term_drop_pending_key();
        TypeEntry* e = type_entry(ee);
        TypeDef* d = e->tdef();
        if (!listed_kind(d) || !d->item_number || !cls_is_report_class(e)) continue;
        if (!title) {
            box_print_title(g_out_list, "C++ CLASS RELATIONSHIP LIST (option -b)", -1, 1, 2);
            msg_print("writing C++ class relationship list (option -b)\n");
            title = true;
        }
        if (d->mark) {
            fputs_checked(e->name, g_out_list);
            fprintf_checked(g_out_list, g_relations_shown_fmt, d->item_number);
            fputs_checked("\n", g_out_list);
        } else {
            d->mark = 1;
            if (!d->bases) fputs_checked("      <no superclass>\n", g_out_list);
            for (BaseClassNode* b = d->bases; b; b = b->next)
                if (TypeEntry* base = base_class(b))
                    fprintf_checked(g_out_list, "      %s <%s>\n", base->name.c_str(), b->access ? b->access : "");
            fprintf_checked(g_out_list, "%s  (%u)\n", e->name.c_str(), d->item_number);
            bool any = false;
            auto it = subs.find(d);
            if (it != subs.end())
                for (const Sub& s : it->second) {
                    if (s.entry->def == d) continue;
                    fprintf_checked(g_out_list, "      %s <%s>\n", s.entry->name.c_str(),
                                    s.access ? s.access : "");
                    any = true;
                }
            if (!any) fputs_checked("      <no subclass>\n", g_out_list);
        }
        fputs_checked("\n", g_out_list);
    }
}
