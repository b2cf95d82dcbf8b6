// The graph files for VCG, GML, DOT and daVinci: the file frames, node labels and edge texts that
// both programs share, and the writers and node hooks each program supplies under the same names.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "report/entity.h"

// ---- supplied by each program (VEK over its type-use graph, WUF over its call graph) ----
void vcg_write_graph(std::vector<EntityEntry*>& array);
void gml_write_graph(std::vector<EntityEntry*>& array);
void dot_write_graph(std::vector<EntityEntry*>& array);
void davinci_write_graph(std::vector<EntityEntry*>& array);
// One node, labelled with the entry's name (the daVinci node term carries its edges).
void vcg_write_node(EntityEntry* entry, FILE* out);
void gml_write_node(EntityEntry* entry, FILE* out);
void dot_write_node(EntityEntry* entry, FILE* out);
void davinci_write_node(EntityEntry* entry, FILE* out);

// ---- shared by both programs ----

// Sorts the array by name, then numbers it afresh: the k-th entry gets export_id k, each
// definition at its first entry the next node_number.
void export_number_entities(std::vector<EntityEntry*>& array);
// Opens an export file for writing; one that cannot be opened is probed for the reason and
// reported ("error opening %s: %s"), and null is returned.
FILE* export_open(const std::string& name);

// Each name once: true the first time a name is offered.
class NameOnce {
public:
    bool first(std::string_view name);

private:
    std::vector<std::string_view> few_;
    std::unordered_set<std::string_view> many_;
};

enum class GraphFormat { vcg, gml, dot };

// What a node label shows: the name; with the place variant the definition's file and line;
// with the member variant one line per member (type name, member name).
struct GraphLabel {
    std::string name;
    bool place = false;
    std::string_view file;
    std::uint32_t line = 0;
    std::vector<std::pair<std::string_view, std::string_view>> members;
};

// The nodes of a VCG, GML or DOT file in the order they are written, each with the node numbers
// its edges go to (a number given twice is one edge); `late` are edge targets written after the
// others.
struct GraphPlan {
    struct Node {
        EntityEntry* entry;
        std::vector<std::uint32_t> edges;
    };
    std::vector<Node> nodes;
    std::vector<EntityEntry*> late;
};

// Writes a whole VCG, GML or DOT file: announces it, opens it, and writes the plan in the
// format's order (VCG: each node with its edges; GML, DOT: the nodes, then the edges), calling
// the program's node hook for every node; each pair of nodes has at most one edge.
void graph_write_file(GraphFormat format, const std::string& name, const GraphPlan& plan);
// One node of a VCG, GML or DOT file, with its label.
void graph_write_node_text(GraphFormat format, FILE* out, std::uint32_t number, const GraphLabel& label);

// daVinci: true until the file's first node term is written (the terms after it are separated by
// ",").
extern bool g_davinci_first;
// A whole node term: head with the label, one edge per distinct target definition (no name
// filter), tail.
void davinci_write_node_term(FILE* out, const EntityEntry* entry, const GraphLabel& label);
// A whole daVinci file: announces and opens it, writes the node of every entry that SHOWN
// accepts (each definition once), then the node of every entry with users not written yet
// (an item reachable only under a filtered name).
void davinci_write_file(std::vector<EntityEntry*>& array, const std::string& name,
                        bool (*shown)(const EntityEntry*));
