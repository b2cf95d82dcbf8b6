// VEK's metric-limit file, call reference and cross link lists and TAGS file. The lists are
// built from indexes made once per run (the places of every type's members, the file pairs),
// so that they stay linear in the number of types, members and files.
#include "vek/limits.h"

#include <unordered_map>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/strtab.h"
#include "platform/terminal.h"
#include "report/entity.h"
#include "report/limit_lists.h"
#include "vek/ref_markers.h"
#include "vek/type_table.h"
#include "vek/vek_options.h"

namespace {

const char* dir_of(const FileRecord* f) { return f ? f->dir.c_str() : ""; }
const char* name_of(const FileRecord* f) { return f ? f->name.c_str() : ""; }

// Each definition once, under its first element in the array's order.
std::vector<EntityEntry*> first_elements(std::vector<EntityEntry*>& array)
{
    std::vector<EntityEntry*> out;
    reset_visit_flags();
    for (EntityEntry* e : array)
        if (e->def && !e->def->mark) {
            e->def->mark = 1;
            out.push_back(e);
        }
    reset_visit_flags();
    return out;
}

}  // namespace

void write_metrics_limits(std::vector<EntityEntry*>& array)
{
    FILE* out = limits_open("VEKLIMIT.LST");
    if (!out) return;
    entity_sort(array, cmp_entry_by_name);
    FileLimits l;
    l.bytes = g_limit_bytes_per_file;
    l.lines = g_limit_lines_per_file;
    l.loc = g_limit_loc_per_file;
    l.items = g_limit_types_per_file;
    l.comment_percent = g_limit_comment_percent;
    l.items_heading = "DATA TYPES";
    l.items_noun = "data types";
    l.sources_only_for_comments = opt_on(opt_preprocess);
    limits_write_file_sections(out, l);

    if (g_limit_elements_per_type != kLimitUnset) {
        // The number of members of the type: always counted, unlike the member count of the
        // caller-member pass, which runs only with -Z, HTML or RTF.
        LimitSection section(out, format("METRIC: ELEMENTS PER DATA TYPE (limit: <= %lu)",
                                         static_cast<unsigned long>(g_limit_elements_per_type)));
        reset_visit_flags();
        for (EntityEntry* e : array) {
            TypeDef* d = type_entry(e)->tdef();
            if (d->mark) continue;
            section.head();
            if (d->member_count > g_limit_elements_per_type)
                section.violation(format("%s%s : %u %s, <%s%s, %u>\n", e->name.c_str(), "", d->member_count,
                                         "elements", dir_of(d->file), name_of(d->file), d->line));
            d->mark = 1;
        }
        section.end("data types");
    }
    fclose_checked(out);
}

void write_call_reference_list(std::vector<EntityEntry*>& array)
{
    entity_sort(array, cmp_entry_by_name);
    FileOrder files;
    // The places of the members of every listed type: for each numbered definition lying in a
    // file of the registry (in name order), each of its members by the member's type.
    std::unordered_map<const EntityDef*, std::vector<RefPlace>> places;
    for (EntityEntry* e : first_elements(array)) {
        const EntityDef* d = e->def;
        std::uint32_t f = files.pos(d->file);
        if (!d->item_number || f == FileOrder::npos) continue;
        for (const UseNode* m = d->uses; m; m = m->next)
            if (m->target && m->target->def && m->target->def->item_number)
                places[m->target->def].push_back(RefPlace{f, m->line});
    }

    FILE* out = g_out_list;
    bool first = true;
    reset_visit_flags();
    for (EntityEntry* e : array) {
        term_drop_pending_key();
        EntityDef* d = e->def;
        if (!d->item_number) continue;
        if (first) {
            box_print_title(out, "DATA TYPE CALL REFERENCE LIST (option -z)", -1, 1, 2);
            msg_print("writing data type call reference list (option -z)\n");
            first = false;
        }
        if (d->mark) {
            fprintf_checked(out, "%s", e->name.c_str());
            fprintf_checked(out, g_relations_shown_fmt, d->item_number);
        } else {
            d->mark = 1;
            fprintf_checked(out, "%s  (%u) [%u]: %u", e->name.c_str(), d->item_number, d->file ? d->file->id : 0,
                            d->line);
            auto it = places.find(d);
            if (it != places.end()) reflist_write_places(out, it->second, files);
        }
        fputs_checked("\n\n", out);
    }
    reflist_write_file_index(out);
}

void write_file_cross_link_list(std::vector<EntityEntry*>& array)
{
    entity_sort(array, cmp_entry_by_name);
    FileOrder files;
    // F <- G: a type of G has a member whose type has its body in F; F -> G: a type with its
    // body in G has a user lying in F.
    FileLinks referencing, referenced;
    for (EntityEntry* e : first_elements(array)) {
        const EntityDef* d = e->def;
        std::uint32_t g = files.pos(d->file);
        if (g == FileOrder::npos) continue;
        for (const UseNode* m = d->uses; m; m = m->next) {
            const EntityDef* t = m->target ? m->target->def : nullptr;
            if (t && (t->kind & TK_BODY)) {
                std::uint32_t f = files.pos(t->file);
                if (f != FileOrder::npos) referencing.add(f, g);
            }
        }
        if (!(d->kind & TK_BODY)) continue;
        for (const UserNode* u = d->used_by; u; u = u->next) {
            const EntityDef* user = u->user ? u->user->def : nullptr;
            std::uint32_t f = user ? files.pos(user->file) : FileOrder::npos;
            if (f != FileOrder::npos) referenced.add(f, g);
        }
    }
    referencing.finish();
    referenced.finish();
    xref_write_list(files, referencing, referenced,
                    {"      <no files with referencing data types>\n", "      <no files with referenced data types>\n"});
}

void write_tags_file(std::vector<EntityEntry*>& array)
{
    entity_sort(array, cmp_entry_by_name);
    reset_visit_flags();
    std::vector<TagLine> tags;
    for (EntityEntry* e : array) {
        const EntityDef* d = e->def;
        if (!d || !d->file || d->file->dir == kUserDefinedName || e->name == g_possible_error_name) continue;
        if (!(d->kind & (TK_ENUM | TK_CLASS | TK_INTERFACE | TK_BODY))) continue;
        std::size_t blank = e->name.rfind(' ');
        tags.push_back(TagLine{blank == std::string::npos ? e->name : e->name.substr(blank + 1), d->file, d->line});
    }
    tags_write_file(g_tags_file, tags);
}
