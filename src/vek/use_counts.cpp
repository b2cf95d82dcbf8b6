// Use counts of the type model and the two reports built on them: the call statistics and the
// caller-member list (list file; HTML and RTF cross-reference index).
#include "vek/use_counts.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "platform/terminal.h"
#include "vek/ref_markers.h"
#include "vek/type_table.h"

// Turns the member and user lists of the type definitions into use counts and prints them.
// rpt_count_uses has to run first, since it fills the link counts and calls_to that the reports
// print. Both reports leave out a definition whose item_number is 0; nothing here assigns that
// number. Several names can share one definition, so d->mark tells the loops which definitions are
// done, and each function that takes the array starts from reset marks.
std::uint32_t g_graph_nodes = 0;
std::uint64_t g_graph_connections = 0;

// Works in two passes: links between definitions first, then the members of each definition. The
// link counts and totals are added to, not set, so a second run over the same model would double
// them.
void rpt_count_uses(std::vector<EntityEntry*>& array)
{
    reset_visit_flags();
    // Members of each owner definition per member-type definition, counted once per owner, so
    // that a structure with many members is not walked once per member type.
    std::unordered_map<const EntityDef*, std::unordered_map<const EntityDef*, std::uint32_t>> of_owner;
    // Keyed by definition, not by name: members declared as T and as a synonym of T count
    // together. With two members of T and one of U, an owner answers 2 for T, 1 for U and 0 for a
    // type it has no member of.
    auto members_of_type = [&](const EntityDef* owner, const EntityDef* type) -> std::uint32_t {
        auto it = of_owner.find(owner);
        if (it == of_owner.end()) {
            it = of_owner.emplace(owner, std::unordered_map<const EntityDef*, std::uint32_t>()).first;
            for (const UseNode* m = owner->uses; m; m = m->next)
                if (m->target) ++it->second[m->target->def];
        }
        auto c = it->second.find(type);
        return c == it->second.end() ? 0 : c->second;
    };

    for (EntityEntry* e : array) {
        EntityDef* d = e->def;
        if (d->mark) continue;
        // The mask covers TK_BASIC to TK_INTERFACE. A definition with only other bits, such as
        // TK_PLAIN, is a node only when it has users or members.
        if ((d->kind & 0xFEu) || d->used_by || d->uses) ++g_graph_nodes;
        for (UserNode* u = d->used_by; u; u = u->next) {
            ++g_graph_connections;
            // A user link without an entry or definition still counts as a connection but adds no
            // uses.
            std::uint32_t n = u->user && u->user->def ? members_of_type(u->user->def, d) : 0;
            u->count += n;
            d->calls_to += n;
        }
        d->mark = 1;
    }
    for (EntityEntry* e : array) {
        TypeDef* d = type_entry(e)->tdef();
        // Here member_count itself serves as the done mark: a second name of the same definition
        // finds it nonzero and skips. A definition without members stays at 0 and costs nothing to
        // visit again.
        if (d->member_count) continue;
        for (const MemberRec* m = d->members(); m; m = m->next_member()) {
            ++d->member_count;
            // A member is composite when the definition of its own type has members in turn.
            if (m->target && m->target->def && m->target->def->uses) ++d->composite_member_count;
        }
    }
    reset_visit_flags();
}

void rpt_call_statistics(std::vector<EntityEntry*>& array)
{
    entity_sort(array, opt_on(opt_call_count_sorted) ? cmp_entry_by_calls : cmp_entry_by_name);
    reset_visit_flags();
    const bool reverse = opt_on(opt_reverse);
    bool first = true;
    FILE* out = g_out_list;
    for (std::uint32_t i = 0; i < array.size(); ++i) {
        EntityEntry* e = array[i];
        const EntityDef* d = e->def;
        if (!d->item_number || d->mark) continue;
        // The title waits for the first definition that is printed, so a model with nothing to
        // list leaves no empty heading.
        if (first) {
            box_print_title(out,
                            reverse ? "DATA TYPE CALLER STATISTICS (option -c[s])"
                                    : "DATA TYPE CALL STATISTICS (option -c[s])",
                            -1, 1, 2);
            msg_print("writing data type %s statistics (option -c[s])\n", reverse ? "caller" : "call");
            first = false;
        }
        fprintf_checked(out, "%s  (%u)", e->name.c_str(), d->item_number);
        ref_print_kind(d, FLAVOUR_LIST);
        // The number is calls_to in both modes; in this function opt_reverse changes only the
        // wording.
        fprintf_checked(out, " <%u %s>\n", d->calls_to, reverse ? "user" : "uses");
        print_aliases(i, &array[i], 0);
        fputs_checked("\n", out);
    }
}

namespace {

// Counts each run of members of one type once: the first member of a type gets the number of
// members of that type, the later ones -1; calls_from ends equal to the number of members.
void count_member_runs(EntityDef* d)
{
    // Keyed by entry, unlike the map in rpt_count_uses, so two names of one definition get
    // separate lines. Members without a target share the null key and form one group.
    std::unordered_map<const EntityEntry*, UseNode*> first_of;
    for (UseNode* m = d->uses; m; m = m->next) {
        // A nonzero count comes from an earlier call; skipping it keeps calls_from from growing
        // twice.
        if (m->count != 0) continue;
        auto [it, fresh] = first_of.emplace(m->target, m);
        if (fresh) {
            m->count = 1;
        } else {
            ++it->second->count;
            // The members of a type need not be adjacent: types A, B, A end with counts 2, 1, -1
            // and calls_from 3.
            m->count = -1;
        }
        ++d->calls_from;
    }
}

const char* recursion(const EntityEntry* other, const EntityDef* d)
{
    // Compares definitions, so a member or user named by a synonym of the type is recognised as
    // recursion too.
    return other && other->def == d ? ", recursion" : "";
}

std::uint32_t number_of(const EntityEntry* e) { return e && e->def ? e->def->item_number : 0; }

// An empty text for a missing entry, because the result goes straight to a %s.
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
    // Relies on count_member_runs having run: -1 marks a member already included in the count of
    // an earlier line.
    for (const UseNode* m = d->uses; m; m = m->next)
        if (m->count != -1)
            fprintf_checked(out, "      %s  (%u) <%d%s>\n", name_of(m->target), number_of(m->target),
                            m->count, recursion(m->target, d));
    fputs_checked("\n", out);
}

}  // namespace

void rpt_caller_member_list(std::vector<EntityEntry*>& array, int flavour)
{
    const bool by_calls = flavour == FLAVOUR_LIST && opt_on(opt_members_sorted);
    entity_sort(array, by_calls ? cmp_entry_by_calls : cmp_entry_by_name);
    reset_visit_flags();
    // The other flavours get only the name-sorted array and the reset marks; the text below
    // belongs to the list file.
    if (flavour != FLAVOUR_LIST) return;

    FILE* out = g_out_list;
    bool first = true;
    for (EntityEntry* e : array) {
        term_drop_pending_key();
        EntityDef* d = e->def;
        if (!d->item_number) continue;
        if (first) {
            box_print_title(out, "DATA TYPE CALLER-MEMBER LIST (option -Z[s])", -1, 1, 2);
            msg_print("writing data type caller-member list (option -Z[s])\n");
            first = false;
        }
        // Another name of this definition came earlier in the sort order and carries the full
        // block, so this one only refers to its item number.
        if (d->mark) {
            fputs_checked(e->name, out);
            fprintf_checked(out, g_relations_shown_fmt, d->item_number);
            fputs_checked("\n", out);
            continue;
        }
        d->mark = 1;
        // Must precede the block, which prints calls_from ahead of the member lines.
        count_member_runs(d);
        write_list_block(out, e, d);
    }
}
