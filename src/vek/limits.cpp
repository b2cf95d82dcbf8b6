// VEK's metric-limit file, call reference and cross link lists and TAGS file. The lists are
// built from indexes made once per run (the places of every type's members, the file pairs),
// so that they stay linear in the number of types, members and files.
#include "vek/limits.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/optbits.h"
#include "common/strtab.h"
#include "platform/terminal.h"
#include "report/entity.h"
#include "report/limit_lists.h"
#include "vek/ref_print.h"
#include "vek/type_table.h"
#include "vek/vek_options.h"

void write_metrics_limits(std::vector<EntityEntry*>& array)
{
    FILE* out = limits_open_with_file_sections(
        array, {.bytes = g_limit_bytes_per_file, .lines = g_limit_lines_per_file, .loc = g_limit_loc_per_file,
                .items = g_limit_types_per_file, .comment_percent = g_limit_comment_percent,
                .items_heading = "DATA TYPES", .items_noun = "data types",
                .sources_only_for_comments = opt_on(opt_preprocess)});
    if (!out) return;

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
                section.item(e, "", d->member_count, "elements");
            d->mark = 1;
        }
        section.end("data types");
    }
    outfile_close(out);
}

void write_call_reference_list(std::vector<EntityEntry*>& array)
{
    reflist_write_call_reference_list(array, "DATA TYPE CALL REFERENCE LIST (option -z)", "writing data type call reference list (option -z)\n", "");
}

void write_file_cross_link_list(std::vector<EntityEntry*>& array)
{
    entity_sort(array, cmp_entry_by_name);
    FileOrder files;
    // F <- G: a type of G has a member whose type has its body in F; F -> G: a type with its
    // body in G has a user lying in F.
    FileLinks referencing, referenced;
    for (EntityEntry* e : limits_first_elements(array)) {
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

// A base class that no source defines (runtime_error, allocator) has no place of its own: the
// place it holds is the derived class's.
static bool is_base_defined_nowhere(const TypeDef* d)
{
    return d && d->derived && !(d->kind & TK_BODY) && !d->members();
}

void write_tags_file(std::vector<EntityEntry*>& array)
{
    entity_sort(array, cmp_entry_by_name);
    reset_visit_flags();
    std::vector<TagLine> tags;
    std::unordered_set<std::string> written;  // tag, file and line: a place is written once
    for (EntityEntry* e : array) {
        const EntityDef* d = e->def;
        const TypeEntry* te = type_entry(e);
        // A typedef name is tagged where it is written, whatever type it names (a basic type, a
        // function pointer, a type of a header not read).
        const bool typedef_name = te->is_synonym && te->by_typedef && te->name_line && te->name_file;
        if (!d || e->name == g_possible_error_name) continue;
        if (!typedef_name) {
            if (!d->file || d->file->dir == kUserDefinedName) continue;
            if (!(d->kind & (TK_ENUM | TK_CLASS | TK_INTERFACE | TK_BODY))) continue;
            if (is_base_defined_nowhere(te->tdef())) continue;
        }
        std::size_t blank = e->name.rfind(' ');
        std::string tag = blank == std::string::npos ? e->name : e->name.substr(blank + 1);
        // A pointer or array text ("struct S *", "char [20]") names no tag of its own.
        unsigned char c = tag.empty() ? 0 : static_cast<unsigned char>(tag[0]);
        if (!std::isalpha(c) && c != '_' && c != '$') continue;
        // A tag names the line where its name stands: a typedef or #define name where it was
        // written, a type's own name in the head that defined it (which may lie above the '{').
        const TypeDef* td = te->tdef();
        FileRecord* file = d->file;
        std::uint32_t line = td->name_line ? td->name_line : d->line;
        if (te->is_synonym && te->name_line && te->name_file) {
            file = te->name_file;
            line = te->name_line;
        }
        std::string key = tag;
        key += '\0';
        key += std::to_string(reinterpret_cast<std::uintptr_t>(file));
        key += ':';
        key += std::to_string(line);
        if (!written.insert(std::move(key)).second) continue;
        tags.push_back(TagLine{std::move(tag), file, line});
    }
    tags_write_file(g_tags_file, tags);
}
