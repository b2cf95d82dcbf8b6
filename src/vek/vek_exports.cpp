// VEK's graph and model exports: the type-use graph for VCG, GML, DOT and daVinci (an edge from a
// type to the type of each of its members), and the Rose Petal files of the use graph and of the
// C++ inheritance graph.
#include "vek/vek_exports.h"


#include "common/filereg.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "platform/terminal.h"
#include "report/graph_export.h"
#include "report/petal_export.h"
#include "vek/byte_offsets.h"
#include "vek/class_passes.h"
#include "vek/oom.h"
#include "vek/vek_options.h"
#include "vek/type_table.h"

namespace {

// A node candidate: a type with members or users.
bool candidate(const EntityEntry* e) { return e->def && (e->def->uses || e->def->used_by); }

bool qualifies(const EntityEntry* e)
{
    const TypeEntry* t = static_cast<const TypeEntry*>(e);
    return e->name != g_possible_error_name && !t->has_qualifier && !t->is_pseudo;
}

GraphLabel label_of(EntityEntry* e, bool place, bool members)
{
    GraphLabel label;
    label.name = e->name;
    const TypeDef* d = type_entry(e)->tdef();
    if (place) {
        label.place = true;
        if (d->file) label.file = d->file->name;
        label.line = d->line;
    }
    if (members)
        for (const MemberRec* m = d->members(); m; m = m->next_member())
            label.members.emplace_back(m->type() ? std::string_view(m->type()->name) : std::string_view(),
                                       m->name ? std::string_view(m->name) : std::string_view());
    return label;
}

// Nodes in name order, one per definition under its first qualifying name; edges to each
// qualifying member type, in member order (the writer takes a type reached under two names once).
GraphPlan use_graph_plan(std::vector<EntityEntry*>& array)
{
    export_number_entities(array);
    reset_visit_flags();
    GraphPlan plan;
    for (EntityEntry* e : array) {
        term_drop_pending_key();
        if (!candidate(e) || !qualifies(e) || e->def->mark == 1) continue;
        e->def->mark = 1;
        plan.nodes.push_back({e, {}});
    }
    for (GraphPlan::Node& node : plan.nodes) {
        for (const UseNode* m = node.entry->def->uses; m; m = m->next) {
            const EntityEntry* t = m->target;
            // A target whose node is not in the file is left out (an edge to nothing).
            if (!t || !t->def || t->def->mark != 1 || !qualifies(t)) continue;
            node.edges.push_back(t->def->node_number);
        }
    }
    return plan;
}

}  // namespace

void vcg_write_graph(std::vector<EntityEntry*>& array)
{
    graph_write_file(GraphFormat::vcg, g_vcg_file, use_graph_plan(array));
}

void gml_write_graph(std::vector<EntityEntry*>& array)
{
    graph_write_file(GraphFormat::gml, g_gml_file, use_graph_plan(array));
}

void dot_write_graph(std::vector<EntityEntry*>& array)
{
    graph_write_file(GraphFormat::dot, g_dot_file, use_graph_plan(array));
}

void vcg_write_node(EntityEntry* entry, FILE* out)
{
    graph_write_node_text(GraphFormat::vcg, out, entry->def->node_number,
                          label_of(entry, opt_on(opt_vcg_plus), opt_on(opt_vcg_star)));
}

void gml_write_node(EntityEntry* entry, FILE* out)
{
    graph_write_node_text(GraphFormat::gml, out, entry->def->node_number,
                          label_of(entry, opt_on(opt_gml_plus), opt_on(opt_gml_star)));
}

void dot_write_node(EntityEntry* entry, FILE* out)
{
    graph_write_node_text(GraphFormat::dot, out, entry->def->node_number,
                          label_of(entry, opt_on(opt_dot_plus), opt_on(opt_dot_star)));
}

void davinci_write_node(EntityEntry* entry, FILE* out) { davinci_write_node_term(out, entry, label_of(entry, opt_on(opt_davinci_plus), opt_on(opt_davinci_star))); }

void davinci_write_graph(std::vector<EntityEntry*>& array)
{
    davinci_write_file(array, g_davinci_file, [](const EntityEntry* e) { return candidate(e) && qualifies(e); });
}

// ---- Rose Petal ----

// True when the derived entry is among the bases of the class's definition.
static bool petal_inherit_is_mutual(const EntityEntry* cls, const EntityEntry* derived)
{
    for (const BaseClassNode* b = type_entry(const_cast<EntityEntry*>(cls))->tdef()->bases; b; b = b->next)
        if (b->base == derived) return true;
    return false;
}

namespace {

// Every type with members or users, with each member type once.
std::vector<PetalObject> use_objects(std::vector<EntityEntry*>& array)
{
    export_number_entities(array);
    std::vector<PetalObject> objects;
    for (EntityEntry* e : array) {
        if (!candidate(e)) continue;
        PetalObject o{e, e->def->uses != nullptr, {}};
        NameOnce seen;
        for (const UseNode* m = e->def->uses; m; m = m->next)
            if (m->target && seen.first(m->target->name))
                o.rels.push_back({m->target, petal_uses_is_mutual(e, m->target)});
        objects.push_back(std::move(o));
    }
    return objects;
}

// The classes with bases or derived classes; STATE: relations to the derived classes (each name
// once, no filter), else to the bases that are classes themselves.
std::vector<PetalObject> inheritance_objects(std::vector<EntityEntry*>& array, bool state)
{
    cls_build_derived_lists(array);
    cls_compute_heights(array);
    reset_visit_flags();
    export_number_entities(array);
    std::vector<PetalObject> objects;
    for (EntityEntry* ee : array) {
        TypeEntry* e = type_entry(ee);
        const TypeDef* d = e->tdef();
        if (!d || (!d->derived && !d->bases) || !cls_is_report_class(e)) continue;
        NameOnce seen;
        PetalObject o{e, false, {}};
        if (state) {
            o.has_list = d->derived != nullptr;
            for (const DerivedNode* n = d->derived; n; n = n->next)
                if (n->derived && seen.first(n->derived->name))
                    o.rels.push_back({n->derived, petal_inherit_is_mutual(e, n->derived)});
        } else {
            o.has_list = d->bases != nullptr;
            for (const BaseClassNode* b = d->bases; b; b = b->next)
                if (b->base && cls_is_report_class(b->base) && seen.first(b->base->name))
                    o.rels.push_back({b->base, false});
        }
        objects.push_back(std::move(o));
    }
    return objects;
}

}  // namespace

void petal_write_uses_class_diagram(std::vector<EntityEntry*>& array)
{
    petal_write_file(PetalFile::uses_class, use_objects(array));
}

void petal_write_uses_state_machine(std::vector<EntityEntry*>& array)
{
    petal_write_file(PetalFile::uses_state, use_objects(array));
}

void petal_write_inheritance_class_diagram(std::vector<EntityEntry*>& array)
{
    petal_write_file(PetalFile::inherit_class, inheritance_objects(array, false));
}

void petal_write_inheritance_state_machine(std::vector<EntityEntry*>& array)
{
    petal_write_file(PetalFile::inherit_state, inheritance_objects(array, true));
}

std::vector<OutputName> vek_output_names()
{
    std::vector<OutputName> own;
    if (opt_on(opt_rational)) {
        own.push_back({"Rational Rose file", petal_file_name(PetalFile::inherit_class)});
        own.push_back({"Rational Rose file", petal_file_name(PetalFile::inherit_state)});
    }
    if (opt_on(opt_oo_metrics)) own.push_back({"OO-Metrics file", kOomFile});
    if (!g_byte_offset_types.empty() || g_byte_offset_recursive)
        own.push_back({"byte offset program", offs_program_name()});
    return own;
}
