// The function calltree of the list file, the HTML calltree page and the RTF calltree topic, in one
// pass: item lines and numbering, the roots, the subtrees of callees (or, with -R, of callers)
// with their filters, and the -Q roots. The subtree walk keeps
// its own stack, bounded by the -d limit and the tree's level stack, so deep call chains cannot
// exhaust the program's stack.
#include "wuf/hierarchy.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/strtab.h"
#include "common/tree.h"
#include "platform/terminal.h"
#include "report/escape.h"
#include "report/html.h"
#include "report/rtf.h"
#include "report/text_fold.h"
#include "wuf/func_table.h"
#include "wuf/wuf_state.h"

// The last item number given. It is raised before use, so the first item gets 1 and an item_number
// of 0 means that a definition has not been listed yet; the tree walk and the -Q roots both rely
// on that test.
std::uint32_t g_xref_counter = 0;
std::uint32_t g_items_numbered = 0;
std::uint8_t g_calltree_title_written = 0;
std::uint32_t g_max_call_depth = 1;

namespace {

// The HTML form is the longest text kept here: six letters between two four-character entities
// take 14 characters, 15 with the terminator. Eight letters would need a larger buffer.
char g_kind_letters_buf[16];

// The path holds the root and every item whose subtree is being written, so a hit means that the
// call is recursive.
bool on_path(const EntityEntry* e) { return path_holds(e); }

bool ignored(const EntityEntry* e)
{
    return opt_on(opt_ignore_list) && strlist_contains(e->name, g_ignore_names);
}

bool defined(const EntityEntry* e) { return e->def && (e->def->kind & FK_DEFINED); }

// The relation list the tree follows: callees, or with -R the callers.
bool has_children(const EntityEntry* e)
{
    // Reads the definition without a test. Children always have one, because list_targets drops
    // nodes whose target has none; a root must bring its own.
    return opt_on(opt_reverse) ? e->def->used_by != nullptr : e->def->uses != nullptr;
}

// Keeps list order and repeated targets: a function called three times gives three entries, and
// build_level decides which of them become rows.
void list_targets(const EntityEntry* e, std::vector<EntityEntry*>& out)
{
    out.clear();
    if (opt_on(opt_reverse)) {
        for (const UserNode* u = e->def->used_by; u; u = u->next)
            if (u->user && u->user->def) out.push_back(u->user);
    } else {
        for (const UseNode* n = e->def->uses; n; n = n->next)
            if (n->target && n->target->def) out.push_back(n->target);
    }
}

// Some node of the entry's list names a function that is not in the -i list.
bool any_not_ignored(const EntityEntry* e)
{
    // Asked before a subtree is opened: if every name below is ignored, no level is entered and no
    // separator line follows.
    if (opt_on(opt_reverse)) {
        for (const UserNode* u = e->def->used_by; u; u = u->next)
            if (u->user && !ignored(u->user)) return true;
    } else {
        for (const UseNode* n = e->def->uses; n; n = n->next)
            if (n->target && !ignored(n->target)) return true;
    }
    return false;
}

// A callee of the entry would be printed under -i and -noundef.
bool any_callee_printable(const EntityEntry* e)
{
    for (const UseNode* n = e->def->uses; n; n = n->next)
        if (n->target && n->target->def && !ignored(n->target) &&
            (!opt_on(opt_no_undefined) || defined(n->target)))
            return true;
    return false;
}

// The children of one item with what the filters need to know of each node, computed once per
// list so that the look-ahead and look-behind tests stay linear in the list's length.
struct Level {
    EntityEntry* owner = nullptr;
    std::vector<EntityEntry*> targets;
    // Nodes that get no row. The flags are fixed when the list is built, so the walk only steps
    // over them.
    std::vector<std::uint8_t> skip;
    // Nodes drawn with the corner instead of the tee, because the filters leave no row after them.
    std::vector<std::uint8_t> last_visible;
    // This list and the next have one element more than there are targets, and it is 0, so a test
    // of i + 1 is valid for the last node too.
    std::vector<std::uint8_t> first_from;       // some node from i on is its target's first
    std::vector<std::uint8_t> not_ignored_from;  // some node from i on is not in the -i list
    // The next node to write or, while subtree_open is set, the node whose subtree the deeper
    // levels are writing.
    std::size_t index = 0;
    bool subtree_open = false;
};

// Works out for one list which nodes get a row and which row is the last. Levels are reused by the
// walk, so every field is set again here.
void build_level(Level& L, EntityEntry* owner)
{
    L.owner = owner;
    L.index = 0;
    L.subtree_open = false;
    list_targets(owner, L.targets);
    const std::size_t n = L.targets.size();
    const bool l = opt_on(opt_list_once), l1 = opt_on(opt_list_once_body),
               ign = opt_on(opt_ignore_list), noundef = opt_on(opt_no_undefined),
               nolib = opt_on(opt_no_lib);

    // Scratch lists of this call only (the levels of the stack keep their own): they keep their
    // room from one node to the next.
    static std::vector<std::uint8_t> first, printable, printable_from;
    // Static scratch is possible because nothing in it is needed after the return and the function
    // never calls itself; what the walk reads later lies in the level.
    static std::unordered_set<const EntityEntry*> seen;
    first.assign(n, 0);
    printable.assign(n, 0);
    // A short list is searched for earlier nodes of the same target; a long one uses a set.
    constexpr std::size_t kShortList = 32;
    if (n > kShortList) seen.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const EntityEntry* t = L.targets[i];
        if (n > kShortList) {
            // Insertion succeeds only for a target not met before in this list, which gives the
            // same flag as the search below.
            first[i] = seen.insert(t).second ? 1 : 0;
        } else {
            std::size_t j = 0;
            while (j < i && L.targets[j] != t) ++j;
            first[i] = j == i ? 1 : 0;
        }
        printable[i] = !ignored(t) && (!noundef || defined(t));
    }
    printable_from.assign(n + 1, 0);
    L.first_from.assign(n + 1, 0);
    L.not_ignored_from.assign(n + 1, 0);
    // Runs from the end so that each element can use its successor's answer. For targets A, B, A
    // the first flags are 1, 1, 0 and first_from becomes 1, 1, 0, 0: from index 2 on, no new
    // target appears.
    for (std::size_t i = n; i-- > 0;) {
        printable_from[i] = printable[i] || printable_from[i + 1];
        L.first_from[i] = first[i] || L.first_from[i + 1];
        L.not_ignored_from[i] = !ignored(L.targets[i]) || L.not_ignored_from[i + 1];
    }
    L.skip.assign(n, 0);
    L.last_visible.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        EntityEntry* t = L.targets[i];
        // The list-once option drops a node directly followed by the same target, so of A, A, B
        // the second A gets the row; A, B, A keeps all three. The list-once-body option keeps only
        // the first node of each target in the whole list.
        L.skip[i] = (l && i + 1 < n && L.targets[i + 1] == t) || (l1 && !first[i]) || ignored(t) ||
                    (noundef && !defined(t)) || (nolib && (t->def->kind & FK_LIBRARY));
        bool last = i + 1 == n;
        // Without filters only the final node is last. With -noundef alone and targets f (defined)
        // and g (undefined), printable_from is 1, 0, 0, so f at index 0 already gets the corner.
        if (!last && (noundef || ign || l1)) {
            bool none_later = l1 ? !L.first_from[i + 1] : !printable_from[i + 1];
            last = none_later && (!ign || !L.not_ignored_from[i + 1]);
        }
        L.last_visible[i] = last;
    }
}

// The empty line after a subtree, between it and the next node of the same list.
void subtree_separator(const Level& L, std::size_t i, const EntityEntry* t)
{
    // The final node needs no separator, so when several nested subtrees end together, only the
    // level that still has nodes can write one.
    if (i + 1 >= L.targets.size()) return;
    const bool l1 = opt_on(opt_list_once_body), noundef = opt_on(opt_no_undefined);
    bool sep = true;
    // Under these filters a line is added only if the last output was a row: print_row clears
    // g_indent_gap and this function sets it, so two empty lines cannot follow each other.
    if (noundef || l1)
        sep = g_indent_gap == 0 && (l1 ? L.first_from[i + 1] != 0 : any_callee_printable(t));
    if (opt_on(opt_ignore_list)) sep = sep && L.not_ignored_from[i + 1];
    if (!sep) return;
    tree_newline_indent(false);
    g_indent_gap = 1;
}

// Both limits are tested for the level about to be opened. With g_max_nest 1, a row at level 0 may
// open level 1, but a row at level 1 would need level 2 and stays without a subtree. The second
// test keeps g_tree_level a valid index of the level stack.
bool may_descend()
{
    std::int64_t next = static_cast<std::int64_t>(g_tree_level) + 1;
    return next <= static_cast<std::int64_t>(g_max_nest) && next < TREE_MAX_LEVELS;
}

// The name with its anchor, number and place on the calltree page and in the RTF topic.
void print_anchored(EntityEntry* e, bool always_parens)
{
    // The definition must have its number by now, since the anchor is built from it; callers write
    // the list flavour first, which gives it.
    if (g_out_html_tree) {
        ref_print_function_name(e, always_parens, FLAVOUR_HTML, true);
        ref_print_number_and_place(e, FLAVOUR_HTML);
    }
    if (g_out_rtf) {
        ref_print_function_name(e, always_parens, FLAVOUR_RTF, true);
        ref_print_number_and_place(e, FLAVOUR_RTF);
    }
}

// The name as a link to its numbered item, on the calltree page and in the RTF topic.
void print_linked(EntityEntry* e, bool always_parens)
{
    if (g_out_html_tree) ref_print_function_name(e, always_parens, FLAVOUR_HTML, false);
    if (g_out_rtf) ref_print_function_name(e, always_parens, FLAVOUR_RTF, false);
}

// Writes the row of node i; true when the target's own subtree is to follow.
bool print_row(Level& L, std::size_t i)
{
    // On a true return the target is already on the path and g_tree_level is already raised.
    // hier_print_children must undo both once the subtree is done.
    EntityEntry* t = L.targets[i];
    EntityDef* d = t->def;
    std::int32_t col = tree_newline_indent(true);
    report_write_tree_prefix(g_out_html_tree);
    rtf_write_tree_prefix();
    bool last = L.last_visible[i];
    fputc_checked(static_cast<unsigned char>(g_tree_chars[last ? FC_BOTTOM_LEFT : FC_TEE_RIGHT]),
                  g_out_list);
    fputc_checked(' ', g_out_list);
    fputs_checked("+ ", g_out_html_tree);
    fputs_checked("{+ }", g_out_rtf);
    // Cleared after this row's connector is chosen and before any subtree row, so that no line
    // runs on below the last node.
    if (last) g_tree_levels[static_cast<std::size_t>(g_tree_level)].continues = 0;
    ref_print_function_name(t, true, FLAVOUR_LIST, false);
    g_indent_gap = 0;

    // Tested before path_enter, which would make every target look recursive. Recursion ends the
    // descent even when opt_no_rel asks for repeated subtrees; otherwise f calling f would unfold
    // down to the depth limit.
    bool here = on_path(t);
    if (!here && (d->item_number == 0 || opt_on(opt_no_rel))) {
        // Comes before print_anchored because the list flavour assigns the number that the anchors
        // use.
        ref_print_number_and_place(t, FLAVOUR_LIST);
        print_anchored(t, true);
        if (has_children(t) && (!opt_on(opt_ignore_list) || any_not_ignored(t)) && may_descend()) {
            path_enter(t);
            ++g_tree_level;
            // The children's level starts three columns to the right of this row's connector
            // column, with its line marked as continuing.
            g_tree_levels[static_cast<std::size_t>(g_tree_level)] = {col + 3, 1};
            return true;
        }
        return false;
    }
    print_linked(t, true);
    if (here) {
        fputs_checked(g_recursion_text, g_out_list);
        fprintf_checked(g_out_list, " of (%u)", d->item_number);
        fprintf_checked(g_out_html_tree, "<I>%s of (%u)</I>", g_recursion_text, d->item_number);
        fprintf_checked(g_out_rtf, "{%s}{ of (%u)}", g_recursion_text, d->item_number);
    } else if (has_children(t)) {
        // Only a target with children gets the note that its relations are shown elsewhere; a
        // repeated leaf has nothing to refer to.
        fprintf_checked(g_out_list, g_relations_shown_fmt, d->item_number);
    }
    return false;
}

void write_title()
{
    bool reverse = opt_on(opt_reverse);
    box_print_title(g_out_list,
                    reverse ? "FUNCTION CALLED-BY HIERARCHY (option -R)" : "FUNCTION CALLTREE HIERARCHY",
                    -1, 1, 2);
    fputs_checked("[related options: -m -a -f -i -noundef -u -V -l -S -Q -D -d -F -NOLIB]\n\n",
                  g_out_list);
    // Makes the title, and the page and topic heads begun below, appear once, with the first root.
    g_calltree_title_written = 1;
    msg_print("writing function %s\n",
              reverse ? "called-by hierarchy (option -R)" : "calltree hierarchy");
    wuf_begin_calltree_outputs();
}

std::string fold(std::string s)
{
    // Folds ASCII letters only; other bytes stay as they are, so accented letters in file names
    // must match exactly.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

const char* func_kind_letters(std::uint32_t kind, int flavour)
{
    std::string s = func_kind_letters(kind);
    // The outer characters are the angle brackets, which are replaced by entities; an empty text
    // has none to strip and is left empty.
    if (flavour == FLAVOUR_HTML && !s.empty())
        s = "&lt;" + s.substr(1, s.size() - 2) + "&gt;";
    s.copy(g_kind_letters_buf, sizeof g_kind_letters_buf - 1);
    g_kind_letters_buf[s.size()] = '\0';
    return g_kind_letters_buf;
}

void ref_print_function_name(EntityEntry* entry, bool always_parens, int flavour, bool anchor,
                             FILE* html, const char* html_page)
{
    FILE* out = flavour == FLAVOUR_LIST   ? g_out_list
                : flavour == FLAVOUR_HTML ? (html ? html : g_out_html_tree)
                : flavour == FLAVOUR_RTF  ? g_out_rtf
                                              : nullptr;
    // An output that is not open is skipped here, so callers need not test for it.
    if (!out) return;
    const FunctionDef* d = fdef(entry);
    std::uint32_t kind = d ? d->kind : 0;
    std::uint32_t n = d ? d->item_number : 0;
    std::string_view type = d && d->type_text ? d->type_text : "";
    // No blank after a type that ends in '*' or ':': "char *" and f give "char *f", while "int"
    // and f give "int f".
    bool sep = !type.empty() && type.back() != ':' && type.back() != '*' && (kind & ~FK_FUNCPTR) &&
               !is_ctor_dtor_name(entry->name);
    // Without always_parens, the parentheses are left out only for an entry whose flags are
    // exactly FK_LINK and whose definition has neither a prototype nor a call.
    bool parens = always_parens || entry->flags != FK_LINK || (kind & (FK_PROTOTYPE | FK_CALLED));
    switch (flavour) {
    case FLAVOUR_LIST:
        fputs_checked(type, out);
        if (sep) fputc_checked(' ', out);
        fputs_checked(entry->name, out);
        if (parens) fputs_checked("()", out);
        // Closes a parenthesis that the type text must have opened: the type "int (*" and the name
        // f give "int (*f())()".
        if (kind & FK_FUNCPTR) fputs_checked(")()", out);
        break;
    case FLAVOUR_HTML:
        if (anchor) fprintf_checked(out, "<A NAME=\"n%u\"><B>", n);
        fputs_checked(html_escape(type), out);
        if (sep) fputc_checked(' ', out);
        // An empty page name leaves just "#n5" for item 5, a link within the same page.
        if (!anchor)
            fprintf_checked(out, "<A HREF=\"%s#n%u\">", html_page ? html_page_href(html_page).c_str() : "", n);
        fputs_checked(html_escape(entry->name), out);
        if (!anchor) fputs_checked("</A>", out);
        if (parens) fputs_checked("()", out);
        if (kind & FK_FUNCPTR) fputs_checked(")()", out);
        if (anchor) fputs_checked("</B></A>", out);
        break;
    case FLAVOUR_RTF: {
        std::string name = rtf_escape(entry->name);
        // Item n is the help topic with context id n, and its name is the search keyword. The link
        // form carries the same n as hidden text right behind the underlined name, which is where
        // the help compiler looks for the jump's target.
        if (anchor)
            fprintf_checked(out, "#{\\footnote %u}K{\\footnote %s}{\\b ", n, name.c_str());
        else
            fputs_checked("{", out);
        fputs_checked(rtf_escape(type), out);
        if (sep) fputc_checked(' ', out);
        if (!anchor) fputs_checked("}{\\uldb ", out);
        fprintf_checked(out, "%s}", name.c_str());
        if (!anchor) fprintf_checked(out, "{\\v %u}", n);
        const char* bold = anchor ? "\\b " : "";
        if (parens) fprintf_checked(out, "{%s()}", bold);
        if (kind & FK_FUNCPTR) fprintf_checked(out, "{%s)()}", bold);
        break;
    }
    default: break;
    }
}

void ref_print_number_and_place(EntityEntry* entry, int flavour)
{
    FunctionDef* d = fdef(entry);
    if (!d) return;
    FILE* out = flavour == FLAVOUR_LIST   ? g_out_list
                : flavour == FLAVOUR_HTML ? g_out_html_tree
                : flavour == FLAVOUR_RTF  ? g_out_rtf
                                              : nullptr;
    // Stands before the test of the output, so numbers are given even when no list file is open.
    // The other flavours only read the number and must therefore come after this one.
    if (flavour == FLAVOUR_LIST) {
        ++g_items_numbered;
        if (d->item_number == 0) d->item_number = ++g_xref_counter;
    }
    if (!out) return;
    std::uint32_t n = d->item_number;
    const char* letters = func_kind_letters(d->kind, flavour);
    // Definitions, macros and links have a place to show; a function known only from prototypes or
    // calls gets <?> instead.
    bool placed = (d->kind & (FK_DEFINED | FK_MACRO | FK_LINK)) != 0;
    FileRecord* f = d->file;
    std::string_view dir = f && (f->FLAG & FILE_NAME_SHARED) ? std::string_view(f->dir) : "";
    std::string_view name = f ? std::string_view(f->name) : "";
    switch (flavour) {
    case FLAVOUR_LIST:
        fprintf_checked(out, "  (%u) %s", n, letters);
        if (!placed) {
            fputs_checked(" <?>", out);
        } else {
            fputs_checked(" <", out);
            fputs_checked(dir, out);
            fputs_checked(name, out);
            fprintf_checked(out, ", %u>", d->line);
        }
        // The count of definitions belongs to the name and is read from the entry; the overload
        // count belongs to the shared definition.
        if (entry->flags & FK_MULTI) fprintf_checked(out, g_defined_count_fmt, entry->def_count);
        if (d->kind & FK_OVERLOADED) fprintf_checked(out, g_overloaded_count_fmt, d->overload_count);
        break;
    case FLAVOUR_HTML:
        fprintf_checked(out, "  <I>(<A HREF=\"%s#x%u\">%u</A>) %s", html_page_href(g_html_name_xref).c_str(), n,
                        n, letters);
        if (!placed) {
            fputs_checked(" &lt;?&gt;", out);
        } else {
            fprintf_checked(out, " &lt;<A HREF=\"%s#f%u\">%s%s</A>, ", html_page_href(g_html_name_files).c_str(),
                            html_link_file(f), html_escape(dir).c_str(), html_escape(name).c_str());
            html_write_source_link(out, f, d->line);
            fputs_checked("&gt;", out);
        }
        if (entry->flags & FK_MULTI) fprintf_checked(out, " &lt;%u * defined&gt;", entry->def_count);
        if (d->kind & FK_OVERLOADED) fprintf_checked(out, " &lt;%u * overloaded&gt;", d->overload_count);
        fputs_checked("</I>", out);
        break;
    case FLAVOUR_RTF:
        // Cross-reference topics have ids offset by g_rtf_id_xref, because the plain n is already
        // the id of the item's calltree topic.
        fprintf_checked(out, "{  (}{\\uldb %u}{\\v %lu}{) %s}", n,
                        static_cast<unsigned long>(g_rtf_id_xref) + n, letters);
        if (!placed) {
            fputs_checked("{ <?>}", out);
        } else {
            fprintf_checked(out, "{ <}{\\uldb %s%s}{\\v %lu}{, %u>}", rtf_escape_path(dir).c_str(),
                            rtf_escape(name).c_str(),
                            rtf_link_file(f), d->line);
        }
        if (entry->flags & FK_MULTI) {
            fputs_checked("{", out);
            fprintf_checked(out, g_defined_count_fmt, entry->def_count);
            fputs_checked("}", out);
        }
        if (d->kind & FK_OVERLOADED) {
            fputs_checked("{", out);
            fprintf_checked(out, g_overloaded_count_fmt, d->overload_count);
            fputs_checked("}", out);
        }
        break;
    default: break;
    }
}

void wuf_begin_calltree_outputs()
{
    html_begin_calltree_page();
    if (g_out_rtf) {
        rtf_write_header();
        rtf_begin_calltree_topic();
    }
}

// The subtree below an item.
static void hier_print_children(EntityEntry* entry)
{
    term_drop_pending_key();
    // Walks depth first without recursion. For m calling a and b, with a calling c: row a opens a
    // level holding c, row c is written, that level is dropped, a is closed, and the walk goes on
    // with row b.
    std::vector<Level> stack(1);
    build_level(stack[0], entry);
    std::size_t depth = 1;  // levels of the stack in use; the vectors of deeper ones are kept
    while (depth > 0) {
        Level& L = stack[depth - 1];
        if (L.subtree_open) {
            // Back from the subtree of node L.index.
            L.subtree_open = false;
            EntityEntry* t = L.targets[L.index];
            // Undoes what print_row did for this node. The separator is written while g_tree_level
            // is still the finished child's, with its line already cleared, and only then is the
            // level lowered.
            path_leave();
            g_tree_levels[static_cast<std::size_t>(g_tree_level)].continues = 0;
            subtree_separator(L, L.index, t);
            --g_tree_level;
            ++L.index;
            continue;
        }
        if (L.index >= L.targets.size()) {
            --depth;
            continue;
        }
        std::size_t i = L.index;
        if (L.skip[i] || !print_row(L, i)) {
            ++L.index;
            continue;
        }
        L.subtree_open = true;
        // Fetched before the stack may grow: emplace_back can move the levels, after which L must
        // not be used.
        EntityEntry* t = L.targets[i];
        if (stack.size() == depth) stack.emplace_back();
        build_level(stack[depth], t);
        ++depth;
        term_drop_pending_key();
    }
}

// The entry must have a definition. One already numbered, for instance inside an earlier root's
// subtree, gets a single line that refers to its number, unless opt_no_rel asks for the full tree
// again.
void hier_print_function(EntityEntry* entry)
{
    term_drop_pending_key();
    if (!g_calltree_title_written) write_title();
    EntityDef* d = entry->def;
    ref_print_function_name(entry, false, FLAVOUR_LIST, false);
    if (d->item_number != 0 && !opt_on(opt_no_rel)) {
        fprintf_checked(g_out_list, g_relations_shown_fmt, d->item_number);
        print_linked(entry, false);
    } else {
        ref_print_number_and_place(entry, FLAVOUR_LIST);
        print_anchored(entry, false);
        if (has_children(entry) && (!opt_on(opt_ignore_list) || any_not_ignored(entry)) &&
            !opt_on(opt_short_form)) {
            path_clear();
            // The root goes on the path first, so that a function calling itself is reported as
            // recursion in its first row.
            path_enter(entry);
            g_tree_level = 0;
            g_tree_levels[0] = {1, 1};
            g_indent_gap = 0;
            hier_print_children(entry);
            path_clear();
        }
    }
    fputs_checked("\n\n", g_out_list);
    fputs_checked("\n\n", g_out_html_tree);
    fputs_checked("{\n\\par}{\n\\par}", g_out_rtf);
}

void rpt_dump_source_files(std::vector<EntityEntry*>& array)
{
    // Sorted before the functions are grouped, so each file's group is in line order without a
    // sort of its own.
    entity_sort(array, cmp_entry_by_line);

    // The array's functions by definition file (in line order) and the files by folded name (in
    // registry order), so that long -Q lists over many files stay linear.
    std::unordered_map<const FileRecord*, std::vector<EntityEntry*>> by_file;
    for (EntityEntry* e : array)
        if (e->def) by_file[e->def->file].push_back(e);
    std::unordered_map<std::string, std::vector<FileRecord*>> by_name;
    for (FileRecord* r = g_file_list; r; r = r->next) {
        if (r->dir == kUserDefinedName || r->CNT == 0) continue;
        by_name[fold(r->name)].push_back(r);
    }

    for (std::string text : g_dump_files) {
        path_forward_slashes(text);
        std::string drive, dir, name, ext;
        path_split(text, &drive, &dir, &name, &ext);
        std::string where = fold(drive + dir);
        auto files = by_name.find(fold(name + ext));
        if (files == by_name.end()) continue;
        for (FileRecord* r : files->second) {
            // A name given without drive or directory matches every file of that name; otherwise
            // the folded directory must be equal as well.
            if (!where.empty() && fold(r->dir) != where) continue;
            auto funcs = by_file.find(r);
            if (funcs == by_file.end()) continue;
            for (EntityEntry* e : funcs->second) {
                EntityDef* d = e->def;
                // Tested just before printing, because each root can number functions further down
                // the list: if f calls g in the same file, g usually appears below f and is no
                // root. A file named twice adds nothing the second time.
                if (d->item_number == 0 && (d->kind & FK_DEFINED) && !ignored(e) &&
                    e->name != g_possible_error_name)
                    hier_print_function(e);
            }
        }
    }

    // Leaves the caller's array in name order, not in the line order used above.
    entity_sort(array, cmp_entry_by_name);
}
