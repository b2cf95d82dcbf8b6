// WUF's caller-member list: for every numbered function its callers, its own line with the call
// counts, and its callees; written as the -Z list, the HTML cross reference page and the RTF
// cross reference topic.
#include <string>
#include <unordered_map>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "platform/terminal.h"
#include "wuf/call_lists.h"
#include "wuf/calltree.h"
#include "wuf/func_table.h"
#include "wuf/wuf_state.h"

namespace {

// The first walk of a callee list: the first node of each callee holds the number of nodes with
// that callee, every later one -1; calls_from becomes the number of nodes. Kept for the run.
void count_callees(EntityDef* d)
{
    if (!d->uses || d->uses->count != 0) return;
    std::unordered_map<const EntityEntry*, UseNode*> first;
    std::uint32_t nodes = 0;
    for (UseNode* n = d->uses; n; n = n->next) {
        ++nodes;
        auto [it, fresh] = first.emplace(n->target, n);
        if (fresh)
            n->count = 1;
        else {
            n->count = -1;
            ++it->second->count;
        }
    }
    d->calls_from = nodes;
}

const char* recursion_note(const EntityEntry* other, const EntityDef* d)
{
    return other && other->def == d ? ", recursion" : "";
}

std::uint32_t item_of(const EntityEntry* e) { return e && e->def ? e->def->item_number : 0; }

// One caller or callee line of the list flavour.
void relation_line(const EntityEntry* other, std::uint32_t count, const EntityDef* d)
{
    fputs_checked("      ", g_out_list);
    fputs_checked(other ? std::string_view(other->name) : std::string_view(), g_out_list);
    fprintf_checked(g_out_list, "()  (%u) <%u%s>\n", item_of(other), count, recursion_note(other, d));
}

void own_line(EntityEntry* e)
{
    FunctionDef* d = fdef(e);
    const FileRecord* f = d->file;
    fputs_checked(e->name, g_out_list);
    fprintf_checked(g_out_list, "()  (%u) %s <", d->item_number, func_kind_letters(d->kind, WUF_FLAVOUR_LIST));
    if (f) {
        fputs_checked(f->dir, g_out_list);
        fputs_checked(f->name, g_out_list);
    }
    fprintf_checked(g_out_list, ", %u> <%u calls to, %u calls from>\n", d->line, d->calls_to, d->calls_from);
}

void list_entry(EntityEntry* e)
{
    EntityDef* d = e->def;
    if (d->mark) {
        fputs_checked(e->name, g_out_list);
        fputs_checked("()", g_out_list);
        fprintf_checked(g_out_list, g_relations_shown_fmt, d->item_number);
        fputs_checked("\n", g_out_list);
        return;
    }
    d->mark = 1;
    if (!d->used_by) fputs_checked("      <no callers>\n", g_out_list);
    for (const UserNode* u = d->used_by; u; u = u->next) relation_line(u->user, u->count, d);
    count_callees(d);
    own_line(e);
    if (!d->uses) fputs_checked("      <no members>\n", g_out_list);
    for (const UseNode* n = d->uses; n; n = n->next)
        if (n->count != -1) relation_line(n->target, static_cast<std::uint32_t>(n->count), d);
}

}  // namespace

void rpt_caller_member_list(std::vector<EntityEntry*>& array, int mode)
{
    entity_sort(array, mode == 1 && opt_on(opt_members_sorted) ? cmp_entry_by_calls : cmp_entry_by_name);
    reset_visit_flags();
    if (mode != 1) return;  // the HTML and RTF cross references are written with their pages
    bool first = true;
    for (EntityEntry* e : array) {
        term_drop_pending_key();
        if (!e->def || e->def->item_number == 0) continue;
        if (first) {
            box_print_title(g_out_list, "FUNCTION CALLER-MEMBER LIST (option -Z[s])", -1, 1, 2);
            msg_print("writing function caller-member list (option -Z[s])\n");
            first = false;
        }
        list_entry(e);
        fputs_checked("\n", g_out_list);
    }
}
