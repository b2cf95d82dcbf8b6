// WUF's metric-limit file, call reference and cross link lists and TAGS file. The lists are
// built from indexes made once per run (the places of every function's calls, the file pairs of
// the calls), so that they stay linear in the number of functions, calls and files.
#include "wuf/limits.h"


#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "platform/terminal.h"
#include "report/entity.h"
#include "report/limit_lists.h"
#include "wuf/ctags.h"
#include "wuf/hierarchy.h"
#include "wuf/func_table.h"
#include "wuf/wuf_state.h"

namespace {

// A section of a function limit: every definition once, under its first name.
void function_section(FILE* out, std::vector<EntityEntry*>& firsts, std::uint32_t limit, const char* heading,
                      std::uint32_t FunctionDef::*field, const char* what)
{
    if (limit == kLimitUnset) return;
    LimitSection section(out, format(heading, static_cast<unsigned long>(limit)));
    section.head();
    for (EntityEntry* e : firsts) {
        const FunctionDef* d = fdef(e);
        if (d->*field > limit)
            section.item(e, "()", d->*field, what);
    }
    section.end("functions");
}

}  // namespace

void write_metrics_limits(std::vector<EntityEntry*>& array)
{
    FILE* out = limits_open_with_file_sections(
        array, {.bytes = g_limit_bytes_per_file, .lines = g_limit_lines_per_file, .loc = g_limit_loc_per_file,
                .items = g_limit_functions_per_file, .comment_percent = g_limit_comment_percent,
                .items_heading = "FUNCTIONS", .items_noun = "functions",
                .sources_only_for_comments = opt_on(opt_preprocess), .heading_always = true});
    if (!out) return;

    std::vector<EntityEntry*> firsts = limits_first_elements(array);
    function_section(out, firsts, g_limit_lines_per_function, "METRIC: LINES PER FUNCTION (limit: <= %lu)",
                     &FunctionDef::lines, "lines");
    function_section(out, firsts, g_limit_controls_per_function,
                     "METRIC: CONTROL STATEMENTS PER FUNCTION (limit: <= %lu)", &FunctionDef::control_stmts,
                     "control statements");
    function_section(out, firsts, g_limit_braces_per_function,
                     "METRIC: BRACE NESTING LEVELS PER FUNCTION (limit: <= %lu)", &FunctionDef::brace_levels,
                     "levels");
    outfile_close(out);
}

void write_call_reference_list(std::vector<EntityEntry*>& array)
{
    reflist_write_call_reference_list(array, "FUNCTION CALL REFERENCE LIST (option -z)", "writing function call reference list (option -z)\n", "()");
}

void write_file_cross_link_list(std::vector<EntityEntry*>& array)
{
    entity_sort(array, cmp_entry_by_name);
    FileOrder files;
    // F <- G: a function of G calls a defined function of F; F -> G: a function of F calls a
    // defined function of G.
    FileLinks referencing, referenced;
    for (EntityEntry* e : limits_first_elements(array)) {
        const EntityDef* d = e->def;
        std::uint32_t caller = files.pos(d->file);
        if (caller == FileOrder::npos) continue;
        for (const CalleeNode* c = d->uses; c; c = c->next) {
            const EntityDef* t = c->target ? c->target->def : nullptr;
            if (!t || !(t->kind & FK_DEFINED)) continue;
            std::uint32_t callee = files.pos(t->file);
            if (callee == FileOrder::npos) continue;
            referencing.add(callee, caller);
            referenced.add(caller, callee);
        }
    }
    referencing.finish();
    referenced.finish();
    xref_write_list(files, referencing, referenced,
                    {"      <no files with referencing functions>\n", "      <no files with referenced functions>\n"});
}

void write_tags_file(std::vector<EntityEntry*>& array)
{
    entity_sort(array, cmp_entry_by_name);
    std::vector<TagLine> tags;
    for (EntityEntry* e : array) {
        TagSpot s;
        if (tag_spot(e, &s))
            tags.push_back(TagLine{e->name, s.file, s.line});
    }
    tags_write_file(g_tags_file, tags);
}
