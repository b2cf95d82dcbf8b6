// WUF's graph and model exports over the call graph: VCG, GML, DOT and daVinci files with one node
// per shown function and an edge to each callee, and the Rose Petal class diagram and state
// machine of the calls.
#include "wuf/wuf_exports.h"


#include "common/filereg.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "platform/terminal.h"
#include "wuf/func_table.h"
#include "wuf/wuf_state.h"

namespace {

// A function with callees or callers, or one that is defined (a prototype alone is none).
bool shown(const EntityEntry* e) { return e->def && (e->def->uses || e->def->used_by || (e->flags & FK_DEFINED)); }

bool listed_name(const EntityEntry* e) { return e->name != g_possible_error_name; }

GraphLabel label_of(const EntityEntry* e, bool place)
{
    GraphLabel label;
    const FunctionDef* d = fdef(e);
    std::string_view type = d->type_text ? d->type_text : "";
    label.name.assign(type);
    if (!type.empty() && type.back() != '*') label.name += ' ';
    label.name += e->name;
    label.name += "()";
    if (place) {
        label.place = true;
        if (d->file) label.file = d->file->name;
        label.line = d->line;
    }
    return label;
}

// Shown functions in name order, each definition once under its first name; an edge to each
// callee (the writer takes a callee definition reached under two names once). A callee that is
// not shown itself is written after the others.
GraphPlan call_graph_plan(std::vector<EntityEntry*>& array)
{
    export_number_entities(array);
    reset_visit_flags();
    GraphPlan plan;
    for (EntityEntry* e : array) {
        term_drop_pending_key();
        if (!shown(e) || !listed_name(e) || e->def->mark == 1) continue;
        e->def->mark = 1;
        plan.nodes.push_back({e, {}});
    }
    for (GraphPlan::Node& node : plan.nodes) {
        for (const CalleeNode* c = node.entry->def->uses; c; c = c->next) {
            EntityEntry* t = c->target;
            if (!t || !t->def || !listed_name(t)) continue;
            node.edges.push_back(t->def->node_number);
            if (t->def->mark != 1) t->def->mark = 2;
        }
    }
    for (EntityEntry* e : array)
        if (e->def && e->def->mark == 2) {
            e->def->mark = 1;
            plan.late.push_back(e);
        }
    return plan;
}

}  // namespace

void vcg_write_graph(std::vector<EntityEntry*>& array)
{
    graph_write_file(GraphFormat::vcg, g_vcg_file, call_graph_plan(array));
}

void gml_write_graph(std::vector<EntityEntry*>& array)
{
    graph_write_file(GraphFormat::gml, g_gml_file, call_graph_plan(array));
}

void dot_write_graph(std::vector<EntityEntry*>& array)
{
    graph_write_file(GraphFormat::dot, g_dot_file, call_graph_plan(array));
}

void vcg_write_node(EntityEntry* entry, FILE* out)
{
    graph_write_node_text(GraphFormat::vcg, out, entry->def->node_number, label_of(entry, opt_on(opt_vcg_plus)));
}

void gml_write_node(EntityEntry* entry, FILE* out)
{
    graph_write_node_text(GraphFormat::gml, out, entry->def->node_number, label_of(entry, opt_on(opt_gml_plus)));
}

void dot_write_node(EntityEntry* entry, FILE* out)
{
    graph_write_node_text(GraphFormat::dot, out, entry->def->node_number, label_of(entry, opt_on(opt_dot_plus)));
}

void davinci_write_node(EntityEntry* entry, FILE* out) { davinci_write_node_term(out, entry, label_of(entry, opt_on(opt_davinci_plus))); }

void davinci_write_graph(std::vector<EntityEntry*>& array)
{
    davinci_write_file(array, g_davinci_file, [](const EntityEntry* e) { return shown(e) && listed_name(e); });
}

// ---- Rose Petal ----

namespace {

// Every shown function, with each callee name once.
std::vector<PetalObject> call_objects(std::vector<EntityEntry*>& array)
{
    export_number_entities(array);
    std::vector<PetalObject> objects;
    for (EntityEntry* e : array) {
        if (!shown(e)) continue;
        PetalObject o{e, e->def->uses != nullptr, {}};
        NameOnce seen;
        for (const CalleeNode* c = e->def->uses; c; c = c->next)
            if (c->target && seen.first(c->target->name))
                o.rels.push_back({c->target, petal_uses_is_mutual(e, c->target)});
        objects.push_back(std::move(o));
    }
    return objects;
}

}  // namespace

void petal_write_uses_class_diagram(std::vector<EntityEntry*>& array)
{
    petal_write_file(PetalFile::uses_class, call_objects(array));
}

void petal_write_uses_state_machine(std::vector<EntityEntry*>& array)
{
    petal_write_file(PetalFile::uses_state, call_objects(array));
}

std::vector<OutputName> wuf_output_names()
{
    std::vector<OutputName> own;
    if (opt_on(opt_ctags)) own.push_back({"CTAGS-output file", g_ctags_file});
    return own;
}
