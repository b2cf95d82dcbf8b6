// Shared frame of the Rose Petal files: the class category or state machine with its objects and
// relationship lists, the diagram with its class or state views and relation views.
#include "report/petal_export.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "common/messages.h"
#include "common/outfile.h"
#include "common/state.h"
#include "platform/terminal.h"
#include "report/escape.h"
#include "report/graph_export.h"

namespace {

struct PetalTexts {
    const char* suffix;        // of the file name after the program name
    const char* announcement;
    bool state;                // a state machine (else a class diagram)
    const char* head;          // up to the objects' list
    const char* object;        // "%s": the object's name
    const char* list_open;     // its relationship list
    const char* rel;           // "%s": the target's name
    const char* object_close;
    const char* presentations; // from the end of the objects to the diagram frame
    const char* view_width;    // max_width line of a class view
    const char* rel_view;      // client and supplier view of a class diagram
    const char* tail;
};

const PetalTexts kUsesClass = {
    ".PTL",
    "writing callgraph file %s for Rational Rose CLASS diagram\n",
    false,
    "(object Class_Category \"Program\"\n    exportControl       \"Public\"\n    logical_models      (list unit_reference_list",
    "\n        (object Class \"%s\"",
    "\n            used_nodes  (list uses_relationship_list",
    "\n                (object Uses_Relationship\n                    supplier    \"%s\")",
    ")",
    ")\n    logical_presentations       (list unit_reference_list\n        (object ClassDiagram \"Main\"\n"
    "        title           \"Main\"\n",
    "480",
    "UsesView",
    "))))\n",
};

const PetalTexts kUsesState = {
    "_FSM.PTL",
    "writing callgraph file %s for Rational Rose FSM diagram\n",
    true,
    "(object Class \"CallGraph\"\n    statemachine        (object State_Machine\n        states          (list States",
    "\n            (object State \"%s\"",
    "\n                transitions     (list transition_list",
    "\n                    (object State_Transition\n                        supplier        \"%s\")",
    "\n                type            \"Normal\")",
    "))\n    statediagram        (object State_Diagram \"\"\n        title           \"\"\n",
    nullptr,
    nullptr,
    ")))\n",
};

const PetalTexts kInheritClass = {
    "CLASS.PTL",
    "writing class callgraph file %s for Rational Rose CLASS diagram\n",
    false,
    "(object Class_Category \"class\"\n    exportControl       \"public\"\n    logical_models      (list unit_reference_list",
    "\n            (object Class \"%s\"",
    "\n                superclasses    (list inheritance_relationship_list",
    "\n                    (object Inheritance_Relationship\n                        supplier        \"%s\")",
    ")",
    ")\n    logical_presentations       (list unit_reference_list\n        (object ClassDiagram \"Main\"\n"
    "        title           \"\"\n",
    "240",
    "InheritView",
    "))))\n",
};

PetalTexts inherit_state_texts()
{
    PetalTexts t = kUsesState;
    t.suffix = "CLFSM.PTL";
    t.announcement = "writing class callgraph file %s for Rational Rose FSM diagram\n";
    return t;
}

const char* const kDiagramFrame = "        zoom            100\n        max_height      28350\n        max_width       21600\n"
                                  "        origin_x        0\n        origin_y        0\n"
                                  "        items           (list diagram_item_list";

std::string esc(const EntityEntry* e) { return model_string_escape(e->name); }

// The file's text is gathered here and written in large pieces.
class PetalOut {
public:
    explicit PetalOut(FILE* f) : f_(f) {}
    void put(std::string_view text)
    {
        text_ += text;
        if (text_.size() >= kChunk) flush();
    }
    void printf(const char* fmt, ...) VW_PRINTF(2, 3)
    {
        char buf[1024];
        va_list ap;
        va_start(ap, fmt);
        int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) {
            put(std::string_view(buf, static_cast<std::size_t>(n)));
            return;
        }
        va_start(ap, fmt);
        std::string big(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), fmt, ap);
        va_end(ap);
        big.pop_back();
        put(big);
    }
    void flush()
    {
        if (!text_.empty()) fputs_checked(text_, f_);
        text_.clear();
    }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    FILE* f_;
    std::string text_;
};

void write_objects(PetalOut& out, const PetalTexts& t, const std::vector<PetalObject>& objects)
{
    for (const PetalObject& o : objects) {
        term_drop_pending_key();
        out.printf(t.object, esc(o.entry).c_str());
        if (o.has_list) {
            out.put(t.list_open);
            for (const PetalRel& r : o.rels) out.printf(t.rel, esc(r.target).c_str());
            out.put(")");
        }
        out.put(t.object_close);
    }
}

void write_views(PetalOut& out, const PetalTexts& t, const std::vector<PetalObject>& objects)
{
    for (const PetalObject& o : objects) {
        term_drop_pending_key();
        const std::string name = esc(o.entry);
        if (t.state)
            out.printf("\n            (object StateView \"%s\" @%u\n                location        (200, 200)\n"
                            "                label           (object ItemLabel\n"
                            "                    location    (200, 200)\n                    anchor_loc  1\n"
                            "                    nlines      1\n                    max_width   480\n"
                            "                    justify     0\n                    label       \"%s\")\n"
                            "                size            240)",
                            name.c_str(), o.entry->export_id, name.c_str());
        else
            out.printf("\n            (object ClassView \"Class\" \"%s\" @%u\n"
                            "                location        (200, 200)\n"
                            "                label           (object ItemLabel\n"
                            "                    location    (200, 200)\n                    nlines      1\n"
                            "                    max_width   %s\n                    justify     0\n"
                            "                    label       \"%s\")\n                annotation      8)",
                            name.c_str(), o.entry->export_id, t.view_width, name.c_str());
    }
}

void write_relation_views(PetalOut& out, const PetalTexts& t, const std::vector<PetalObject>& objects)
{
    // Only targets that have a view of their own: a filtered base or a derived alias record has
    // none, and a view naming it would point at nothing.
    std::unordered_set<const EntityEntry*> viewed;
    viewed.reserve(objects.size());
    for (const PetalObject& o : objects) viewed.insert(o.entry);
    for (const PetalObject& o : objects) {
        term_drop_pending_key();
        const std::uint32_t client = o.entry->export_id;
        for (const PetalRel& r : o.rels) {
            if (!viewed.count(r.target)) continue;
            if (!t.state)
                out.printf("\n            (object %s \"\"\n                client          @%u"
                                     "\n                supplier        @%u)",
                                t.rel_view, client, r.target->export_id);
            else if (r.target == o.entry)
                out.printf("\n            (object SelfTransView \"\"\n                location        (200, 20)"
                                     "\n                client          @%u\n                supplier        @%u)",
                                client, client);
            else
                out.printf("\n            (object TransView \"\"\n                client          @%u"
                                     "\n                supplier        @%u\n                x_offset        %s)",
                                client, r.target->export_id, r.mutual ? "TRUE" : "FALSE");
        }
    }
}

}  // namespace

namespace {

const PetalTexts& texts_of(PetalFile kind)
{
    static const PetalTexts kInheritState = inherit_state_texts();
    return kind == PetalFile::uses_class      ? kUsesClass
           : kind == PetalFile::uses_state    ? kUsesState
           : kind == PetalFile::inherit_class ? kInheritClass
                                              : kInheritState;
}

}  // namespace

std::string petal_file_name(PetalFile kind) { return g_program_name + texts_of(kind).suffix; }

void petal_write_file(PetalFile kind, const std::vector<PetalObject>& objects)
{
    const PetalTexts& t = texts_of(kind);
    const std::string name = petal_file_name(kind);
    msg_print(t.announcement, name.c_str());
    FILE* file = export_open(name);
    if (!file) return;
    PetalOut out(file);
    out.put("(object Petal version 35)\n\n");
    out.put(t.head);
    write_objects(out, t, objects);
    out.put(t.presentations);
    out.put(kDiagramFrame);
    write_views(out, t, objects);
    write_relation_views(out, t, objects);
    out.put(t.tail);
    out.flush();
    outfile_close(file);
}

bool petal_uses_is_mutual(const EntityEntry* entry, const EntityEntry* target)
{
    for (const UserNode* u = entry->def ? entry->def->used_by : nullptr; u; u = u->next)
        if (u->user == target) return true;
    return false;
}
