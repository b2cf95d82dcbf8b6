// Shared parts of the graph files: numbering, the file frames of VCG, GML, DOT and daVinci, node
// labels with their escaping, and edge texts. The programs decide which nodes and edges there are.
#include "report/graph_export.h"
#include "report/graph_export_internal.h"

#include <algorithm>
#include <cerrno>

#include "common/main_steps.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/state.h"
#include "platform/terminal.h"
#include "report/escape.h"

// Numbers the entities and writes them out as VCG, GML, DOT or daVinci graph files. Numbering has
// to come first, because edges find their nodes only through the node_number of the definitions.
// graph_write_file takes a ready plan and writes the frame, nodes and edges, while
// davinci_write_file walks the entry array itself and uses the definitions' marks to write each
// one once. Both hand the single node to a hook chosen by format. Both also open their file
// through export_open, whose shared buffer allows one open export at a time.
void export_number_entities(std::vector<EntityEntry*>& array)
{
    // entity_sort leaves an array that the report driver left in name order as it is.
    entity_sort(array, cmp_entry_by_name);
    for (EntityEntry* e : array) {
        // Cleared in a pass of its own: several names can share one definition, and the zero test
        // below tells whether it was numbered in this run.
        e->export_id = 0;
        if (e->def) e->def->node_number = 0;
    }
    std::uint32_t id = 0, node = 0;
    for (EntityEntry* e : array) {
        // If A and B name one definition and C another, the export ids become 1, 2, 3 and the node
        // numbers 1, 1, 2. An entry without a definition takes an export id but no node number.
        e->export_id = ++id;
        if (e->def && e->def->node_number == 0) e->def->node_number = ++node;
    }
}

FILE* export_open(const std::string& name)
{
    // Export files are written one at a time; they share one large buffer.
    static std::vector<char> buffer(1 << 18);
    // An errno left by an earlier call must not pass for the reason of this failure.
    errno = 0;
    FILE* out = outfile_open(name, "w");
    // setvbuf has to run before anything is written to the stream. The buffer is static because it
    // must outlive the stream that uses it.
    if (!out) main_report_open_failure("error opening %s: %s", name);
    else std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
    return out;
}

// Searches a short list for up to 16 distinct names and changes to a hash set with the 17th; a set
// that is not empty marks the change. Both containers keep views, not copies, so the text behind
// each accepted name must stay alive and unchanged while this object is in use.
bool NameOnce::first(std::string_view name)
{
    constexpr std::size_t kFew = 16;
    if (many_.empty()) {
        for (std::string_view seen : few_)
            if (seen == name) return false;
        if (few_.size() < kFew) {
            few_.push_back(name);
            return true;
        }
        // The listed names move over before the new one is added; otherwise each of them would
        // count as new once more.
        many_.insert(few_.begin(), few_.end());
    }
    return many_.insert(name).second;
}

namespace {

// The graph texts are many small pieces: they go straight into the stream's buffer, and the
// stream is checked after every node and edge (an error there is the disk-full stop).
void put(FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

void checked(FILE* out)
{
    // The error flag stays set after a failed write, so one test after a batch of writes catches a
    // failure in an earlier piece too.
    if (std::ferror(out)) fatal_disk_full();
}

const char* const kGmlEdgeGraphics =
    "graphics [\nx 100.000\ny 100.000\nw 0.00000\nh 0.00000\ntype \"line\"\nfill \"#000000\"\narrow \"last\"\n"
    "Line [\npoint [\nx 100.000\ny 100.0000\n]\npoint [\nx 100.000\ny 100.0000\n]\n]\n]\n]\n";

const char* announcement(GraphFormat format)
{
    switch (format) {
    case GraphFormat::vcg: return "writing VCG output file %s\n";
    case GraphFormat::gml: return "writing GML output file %s\n";
    default: return "writing DOT output file %s\n";
    }
}

// Leaves the outermost bracket of the graph open; graph_write_file writes the closing one after
// the last node or edge.
void write_header(GraphFormat format, FILE* out)
{
    switch (format) {
    case GraphFormat::vcg:
        std::fprintf(out, "graph: {\ntitle: \"%s Call Graph\"\n", g_program_name.c_str());
        fputs_checked("color: aquamarine\norientation: top_to_bottom\nlayoutalgorithm: minbackward\n"
                      "layout_downfactor: 100\nlayout_upfactor: 1\nlayout_nearfactor: 1\nstraight_phase: yes\n"
                      "priority_phase: yes\ncmin: 10\npmin: 10\nrmin: 10\n",
                      out);
        break;
    case GraphFormat::gml: put(out, "graph [\nid 0\ngraphics [\n]\ndirected 1\n"); break;
    case GraphFormat::dot:
        std::fprintf(out, "digraph %s {\nnode [shape=box, fontname=\"Helvetica\", fontsize=10, height=0.125];\n",
                        g_program_name.c_str());
        break;
    }
}

void write_edge(GraphFormat format, FILE* out, std::uint32_t from, std::uint32_t to)
{
    switch (format) {
    case GraphFormat::vcg:
        std::fprintf(out, "edge: { sourcename: \"%u\" targetname: \"%u\" }\n", from, to);
        break;
    case GraphFormat::gml:
        std::fprintf(out, "edge [\nsource %u\ntarget %u\n", from, to);
        put(out, kGmlEdgeGraphics);
        break;
    case GraphFormat::dot: std::fprintf(out, "n%u -> n%u;\n", from, to); break;
    }
    checked(out);
}

void write_node(GraphFormat format, EntityEntry* entry, FILE* out)
{
    switch (format) {
    case GraphFormat::vcg: vcg_write_node(entry, out); break;
    case GraphFormat::gml: gml_write_node(entry, out); break;
    case GraphFormat::dot: dot_write_node(entry, out); break;
    }
}

// The label text after the name: the place and the member lines, each in the format's form.
// ESCAPE is the format's string escaping.
template <typename Escape>
void write_label(FILE* out, const GraphLabel& label, const char* place_fmt, const char* member_sep, Escape escape)
{
    // PLACE_FMT is a printf format that receives the escaped file and then the line, so it needs
    // %s before %u. MEMBER_SEP is written as it stands.
    put(out, escape(label.name));
    if (label.place)
        std::fprintf(out, place_fmt, escape(label.file).c_str(), static_cast<unsigned>(label.line));
    for (const auto& [type, name] : label.members) {
        put(out, member_sep);
        put(out, escape(type));
        std::fputc(' ', out);
        put(out, escape(name));
    }
}

// Each edge once: a node's edges to one target (a callee or member type known under two names)
// are one connection of the list file, and one edge in the graph. STAMP holds, per target node
// number, the last source node that reached it.
std::vector<std::uint32_t> distinct_targets(const GraphPlan::Node& node, std::vector<std::uint32_t>& stamp)
{
    // The source needs a definition with a number above 0: a source of 0 would match the untouched
    // stamps and lose its edges.
    const std::uint32_t from = node.entry->def->node_number;
    std::vector<std::uint32_t> targets;
    targets.reserve(node.edges.size());
    for (std::uint32_t to : node.edges) {
        // Target 5 on an empty table gives 11 slots, all 0. Widening to size_t first keeps the
        // doubling from wrapping at 32 bits.
        if (to >= stamp.size()) stamp.resize(std::size_t{to} * 2 + 1, 0);
        // Source 3 with the edges 5, 7, 5 yields 5, 7, as the second 5 finds stamp 3. The next
        // source has another number, so the table is not cleared in between.
        if (stamp[to] == from) continue;
        stamp[to] = from;
        targets.push_back(to);
    }
    return targets;
}

void write_edges(GraphFormat format, FILE* out, const GraphPlan::Node& node, std::vector<std::uint32_t>& stamp)
{
    for (std::uint32_t to : distinct_targets(node, stamp)) write_edge(format, out, node.entry->def->node_number, to);
}

}  // namespace

void graph_write_node_text(GraphFormat format, FILE* out, std::uint32_t number, const GraphLabel& label)
{
    switch (format) {
    case GraphFormat::vcg:
        std::fprintf(out, "node: { title: \"%u\" label: \"", number);
        // The doubled backslash puts a backslash and an n into the file, not a line break.
        write_label(out, label, "\\n\\f01<%s,%u>\\f10", "\\n", graph_label_escape);
        put(out, "\" }\n");
        break;
    case GraphFormat::gml:
        std::fprintf(out, "node [\nid %u\nlabel \"", number);
        // Here the place follows a real line break, and each member follows a backslash with a
        // real line break after it.
        write_label(out, label, "\n<%s,%u>", "\\\n", gml_string_escape);
        put(out, "\"\ngraphics [\nx 100.0000\ny 100.000\nw 50.0000\nh 16.0000\ntype \"rectangle\"\n]\n]\n");
        break;
    case GraphFormat::dot:
        std::fprintf(out, "n%u [label = \"", number);
        write_label(out, label, "\\n<%s,%u>", "\\n", graph_label_escape);
        put(out, "\"];\n");
        break;
    }
    checked(out);
}

void graph_write_file(GraphFormat format, const std::string& name, const GraphPlan& plan)
{
    msg_print(announcement(format), name.c_str());
    FILE* out = export_open(name);
    if (!out) return;
    write_header(format, out);
    // Node numbers start at 1, so a zero stamp names no source.
    std::vector<std::uint32_t> stamp;
    for (const GraphPlan::Node& node : plan.nodes) {
        term_drop_pending_key();
        write_node(format, node.entry, out);
        if (format == GraphFormat::vcg) write_edges(format, out, node, stamp);
    }
    if (format != GraphFormat::vcg)
        for (const GraphPlan::Node& node : plan.nodes) {
            term_drop_pending_key();
            write_edges(format, out, node, stamp);
        }
    // Late nodes get no edges of their own; they give the edges already written to them a node to
    // end at.
    for (EntityEntry* entry : plan.late) write_node(format, entry, out);
    put(out, format == GraphFormat::gml ? "]\n" : "}\n");
    outfile_close(out);
}

bool g_davinci_first = true;

static FILE* davinci_begin_file(const std::string& name)
{
    msg_print("writing daVinci output file %s\n", name.c_str());
    FILE* out = export_open(name);
    if (!out) return nullptr;
    // Reset for each file, or the second file would start its list with a comma.
    g_davinci_first = true;
    put(out, "[");
    return out;
}

static void davinci_end_file(FILE*& out)
{
    put(out, "\n]\n");
    outfile_close(out);
}

// Leaves the term open inside its edge list. Any number of davinci_edge calls may follow, then
// davinci_node_end must close it.
void davinci_node_begin(FILE* out, std::uint32_t number, const GraphLabel& label)
{
    if (!g_davinci_first) put(out, ",");
    g_davinci_first = false;
    std::fprintf(out, "\n  l(\"node %u\", n(\"\", [a(\"COLOR\", \"#00ffff\"), a(\"OBJECT\", \"", number);
    write_label(out, label, "\\n<%s,%u>", "\\n", graph_label_escape);
    put(out, "\")],\n    [");
}

void davinci_edge(FILE* out, bool& first_edge, std::uint32_t from, std::uint32_t to)
{
    if (!first_edge) put(out, ",");
    first_edge = false;
    // The target is only a reference by number, so its node term has to appear elsewhere in the
    // file.
    std::fprintf(out, "\n      l(\"edge %u->%u\", e(\"\", [], r(\"node %u\")))", from, to, to);
    checked(out);
}

void davinci_node_end(FILE* out)
{
    put(out, "\n    ]\n  ))");
    checked(out);
}

void davinci_write_node_term(FILE* out, const EntityEntry* entry, const GraphLabel& label)
{
    const std::uint32_t number = entry->def->node_number;
    davinci_node_begin(out, number, label);
    std::unordered_set<std::uint32_t> targets;
    bool first = true;
    for (const UseNode* u = entry->def->uses; u; u = u->next) {
        // A target without a definition, or one whose definition kept number 0, has no node to
        // refer to.
        if (!u->target || !u->target->def || u->target->def->node_number == 0) continue;
        const std::uint32_t to = u->target->def->node_number;
        // Compared by definition number, so two names of one definition give one edge.
        if (targets.insert(to).second) davinci_edge(out, first, number, to);
    }
    davinci_node_end(out);
}

void davinci_write_file(std::vector<EntityEntry*>& array, const std::string& name,
                        bool (*shown)(const EntityEntry*))
{
    // All definitions get their numbers before the first node is written, since an edge may point
    // to a node that comes later.
    export_number_entities(array);
    reset_visit_flags();
    FILE* out = davinci_begin_file(name);
    if (!out) return;
    for (EntityEntry* e : array) {
        term_drop_pending_key();
        // SHOWN runs first and has to reject entries without a definition, because def is read
        // right after it. Mark 1 means the definition was already written, perhaps under another
        // name.
        if (!shown(e) || e->def->mark == 1) continue;
        davinci_write_node(e, out);
        e->def->mark = 1;
    }
    for (EntityEntry* e : array) {
        term_drop_pending_key();
        // Edges ignore the name filter, so a definition that SHOWN refused but that has users
        // still needs its node.
        if (!e->def || e->def->mark != 0 || !e->def->used_by) continue;
        davinci_write_node(e, out);
        e->def->mark = 1;
    }
    davinci_end_file(out);
}
