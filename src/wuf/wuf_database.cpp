// WUF's database: the six tables of function names, definitions with their metrics, calls and
// further definition places, files, include trees and type texts; -G writes the function model,
// -g restores it before any source.
#include "wuf/wuf_database.h"

#include <strings.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/strtab.h"
#include "platform/terminal.h"
#include "report/database.h"
#include "report/entity.h"
#include "wuf/func_table.h"

std::uint8_t g_bsc_import_active = 0;

namespace {

const DbfFieldTemplate kEntries[] = {{"NAME", 'C', 255, 0}, {"ID_D", 'N', 5, 0},  {"STATUS", 'N', 10, 0},
                                     {"MCNT", 'N', 5, 0},   {nullptr, 0, 0, 0}};
const DbfFieldTemplate kDefs[] = {{"ID_N", 'N', 5, 0},     {"ID_SRC", 'N', 5, 0},   {"LINE", 'N', 5, 0},
                                  {"OFFSET", 'N', 7, 0},   {"F_BYTES", 'N', 7, 0},  {"F_CBYTES", 'N', 7, 0},
                                  {"F_LINES", 'N', 5, 0},  {"F_BRACES", 'N', 5, 0}, {"F_CTRLS", 'N', 5, 0},
                                  {"STATUS", 'N', 10, 0},  {"OVERLOAD", 'N', 5, 0}, {nullptr, 0, 0, 0}};
const DbfFieldTemplate kElements[] = {{"TYPE", 'C', 1, 0}, {"ID_D", 'N', 5, 0}, {"ID_N", 'N', 5, 0},
                                      {"ID_S", 'N', 5, 0}, {"LINE", 'N', 5, 0}, {nullptr, 0, 0, 0}};

const DbTableSpec kSpecs[kDbTables] = {
    {kEntries, "JOLFS.DBF", "FS.DBF"},  {kDefs, "JOLFD.DBF", "FD.DBF"},     {kElements, "JOLFE.DBF", "FE.DBF"},
    {kDbFileLayout, "JOLFF.DBF", "FF.DBF"},    {kDbIncludeLayout, "JOLFI.DBF", "FI.DBF"}, {kDbNameLayout, "JOLFN.DBF", "FN.DBF"},
};

DbValue num(std::uint32_t v) { return db_num(v); }
DbValue id(std::uint32_t v) { return db_id(v); }
DbValue text(const char* s) { return db_str(s); }
std::uint32_t node_id(const NameNode* n) { return n ? n->id : 0; }

// The calls of a definition are stored once, under its first name, and a reader gives them to
// that name. A definition can have several names (macros that became links of one function), and
// which of them made a call shows in the callee's callers: so a call record names in ID_N the
// entry that made it (its FS record) when that is another name of the definition, and 0 otherwise.
struct SharedCallers {
    std::vector<const EntityEntry*> others;  // callers other than the first name
    bool first_calls = false;                // the first name is a caller too
    bool split = false;                      // the first name has been taken out of `others`
    std::size_t next = 0;
};

struct DefPairHash {
    std::size_t operator()(const std::pair<const EntityDef*, const EntityDef*>& p) const
    {
        return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
    }
};

// (callee definition, caller definition) -> the callers of that callee with that definition, for
// caller definitions of more than one name.
using SharedCallerMap =
    std::unordered_map<std::pair<const EntityDef*, const EntityDef*>, SharedCallers, DefPairHash>;

SharedCallerMap shared_def_callers(const EntityArray& array)
{
    SharedCallerMap map;
    std::unordered_set<const EntityDef*> seen;
    for (EntityEntry* e : array) {
        FunctionDef* callee = fdef(e);
        if (!callee || !callee->used_by || !seen.insert(callee).second) continue;
        for (UserNode* u = callee->used_by; u; u = u->next)
            if (FunctionDef* by = fdef(u->user); by && by->sharing_count > 1)
                map[{callee, by}].others.push_back(u->user);
    }
    return map;
}

// The ID_N of the call record of C, a call of definition D written under its first name FIRST:
// each other caller on one call, in order; the calls left go to the first name when it is a
// caller, else to the last other caller.
std::uint32_t calling_entry_id(SharedCallerMap& map, const FunctionDef* d, const EntityEntry* first,
                               const UseNode* c)
{
    if (d->sharing_count < 2 || !c->target) return 0;
    auto it = map.find({fdef(c->target), d});
    if (it == map.end()) return 0;
    SharedCallers& s = it->second;
    if (!s.split) {
        s.split = true;
        for (std::size_t i = 0; i < s.others.size(); ++i)
            if (s.others[i] == first) {
                s.first_calls = true;
                s.others.erase(s.others.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    if (s.next < s.others.size()) return s.others[s.next++]->export_id;
    if (s.first_calls || s.others.empty()) return 0;
    return s.others.back()->export_id;
}

// A caller list holds the callers in name order, and callers of one name (static functions of
// several files) in the order they came in, which the call records do not keep: a "C" record
// (ID_D the definition, ID_S a caller's entry) names each caller of such a run, in list order.
constexpr const char* kCallerOrder = "C";

bool write_caller_runs(const FunctionDef* d)
{
    for (const UserNode* u = d->used_by; u;) {
        const UserNode* end = u->next;
        while (end && end->user->name == u->user->name) end = end->next;
        if (u->next != end)
            for (; u != end; u = u->next)
                if (!db_append(g_tbl_elements,
                               {text(kCallerOrder), id(d->node_number), id(0), id(u->user->export_id), num(0)}))
                    return false;
        u = end;
    }
    return true;
}

bool write_functions(EntityArray& array)
{
    msg_print("Phase 1 of 3\n");
    SharedCallerMap shared = shared_def_callers(array);
    std::uint32_t defs_written = 0;
    for (EntityEntry* e : array) {
        term_drop_pending_key();
        FunctionDef* d = fdef(e);
        if (!db_append(g_tbl_entries, {text(e->name.c_str()), id(d ? d->node_number : 0), num(e->flags),
                                       num(e->def_count)}))
            return false;
        if (d && d->node_number > defs_written) {
            ++defs_written;
            NameNode* type = str_intern_node(d->type_text ? d->type_text : "");
            if (!db_append(g_tbl_defs, {id(type->id), id(db_file_id(d->file)), num(d->line), num(d->name_offset),
                                        num(d->src_bytes), num(d->comment_bytes), num(d->lines),
                                        num(d->brace_levels), num(d->control_stmts), num(d->kind),
                                        num(d->overload_count)}))
                return false;
            for (UseNode* c = d->uses; c; c = c->next)
                if (!db_append(g_tbl_elements, {text("E"), id(d->node_number),
                                                id(calling_entry_id(shared, d, e, c)),
                                                id(c->target ? c->target->export_id : 0), num(c->line)}))
                    return false;
            if (!write_caller_runs(d)) return false;
        }
        for (EntityPlace* p = e->extra_places; p; p = p->next)
            if (!db_append(g_tbl_elements, {text("M"), id(e->export_id), id(node_id(fplace(p)->type)),
                                            id(db_file_id(p->file)), num(p->line)}))
                return false;
    }
    return true;
}

// ---- reader ----

std::vector<FunctionEntry*> g_entries_by_id;  // FS record number -> entry
std::vector<FunctionEntry*> g_defs_by_id;     // FD record number -> first entry of the definition

NameNode* name_by_id(std::uint32_t id)
{
    NameNode* n = db_find_name_by_id(id);
    if (!n) throw DbReadError{"reading"};
    return n;
}

void read_functions()
{
    const std::uint32_t count = dbf_record_count(g_tbl_entries);
    const std::uint32_t defs = dbf_record_count(g_tbl_defs);
    const DbDefGroups groups = db_read_def_groups(g_tbl_entries, g_tbl_defs);
    const std::vector<std::uint32_t>& first = groups.first;
    const std::vector<std::uint32_t>& order = groups.order;

    g_entries_by_id.assign(count + 1, nullptr);
    g_defs_by_id.assign(defs + 1, nullptr);
    msg_print("Phase 5 of 6\n");
    db_clear_context();
    std::int64_t last_src = -1, last_type = -1;
    NameNode* type = nullptr;
    for (std::uint32_t n = 1; dbf_read_record(g_tbl_defs, nullptr, n); ++n) {
        term_drop_pending_key();
        const std::uint32_t src = db_unum(g_tbl_defs, "ID_SRC"), line = db_unum(g_tbl_defs, "LINE");
        FileRecord* file = db_file_or_none(src);
        if (src != last_src) {
            db_set_context(file, line);
            last_src = src;
        }
        const std::uint32_t type_id = db_unum(g_tbl_defs, "ID_N");
        if (type_id != last_type) {
            type = name_by_id(type_id);
            last_type = type_id;
        }
        FunctionEntry* head = nullptr;
        std::uint32_t names = 0;
        for (std::uint32_t i = first[n]; i < first[n + 1]; ++i) {
            term_drop_pending_key();
            const std::uint32_t m = order[i];
            if (!dbf_read_record(g_tbl_entries, nullptr, m)) throw DbReadError{"reading"};
            std::string name = db_text(g_tbl_entries, "NAME");
            if (name.empty()) name = g_possible_error_name;
            const std::uint32_t status = db_unum(g_tbl_entries, "STATUS");
            FunctionEntry* e;
            if (!head) {
                e = func_new_entry(name, type->text, &g_entity_table[name_hash(name)], status | FK_ALWAYS_NEW);
                head = e;
            } else {
                e = func_new_sharing_entry(name, head);
            }
            ++names;
            e->export_id = m;
            e->flags = status;
            e->def_count = db_unum(g_tbl_entries, "MCNT");
            if (e->def_count) ++g_multi_defined_count;
            g_entries_by_id[m] = e;
        }
        if (!head) continue;
        FunctionDef* d = fdef(head);
        d->file = file;
        d->type_text = func_intern(type->text);
        d->line = line;
        d->name_offset = db_unum(g_tbl_defs, "OFFSET");
        d->src_bytes = db_unum(g_tbl_defs, "F_BYTES");
        d->comment_bytes = db_unum(g_tbl_defs, "F_CBYTES");
        d->lines = db_unum(g_tbl_defs, "F_LINES");
        d->brace_levels = db_unum(g_tbl_defs, "F_BRACES");
        d->control_stmts = db_unum(g_tbl_defs, "F_CTRLS");
        d->kind = db_unum(g_tbl_defs, "STATUS");
        d->overload_count = db_unum(g_tbl_defs, "OVERLOAD");
        d->node_number = n;
        d->name_count = names;
        g_defs_by_id[n] = head;
    }
    // The places were set directly: the table's look-ups by file are rebuilt from them.
    func_reindex_places();
}

FunctionEntry* entry_by_id(std::uint32_t id)
{
    FunctionEntry* e = id < g_entries_by_id.size() ? g_entries_by_id[id] : nullptr;
    if (!e) throw DbReadError{"reading"};
    return e;
}

// The callers of the "C" records, in their runs, once every call is read.
void order_caller_runs(const std::vector<std::pair<FunctionEntry*, FunctionEntry*>>& records)
{
    std::vector<FunctionEntry*> run;
    for (std::size_t i = 0; i < records.size(); ++i) {
        FunctionEntry* callee = records[i].first;
        run.push_back(records[i].second);
        const bool ends = i + 1 == records.size() || records[i + 1].first != callee ||
                          records[i + 1].second->name != run.front()->name;
        if (!ends) continue;
        if (!func_order_caller_run(callee, run)) throw DbReadError{"reading"};
        run.clear();
    }
}

void read_elements()
{
    msg_print("Phase 6 of 6\n");
    std::vector<std::pair<FunctionEntry*, FunctionEntry*>> caller_runs;
    db_clear_context();
    std::uint32_t last_def = 0, last_callee = 0;
    FunctionEntry *caller = nullptr, *callee = nullptr;
    for (std::uint32_t n = 1; dbf_read_record(g_tbl_elements, nullptr, n); ++n) {
        term_drop_pending_key();
        const std::string type = db_text(g_tbl_elements, "TYPE");
        const std::uint32_t id_d = db_unum(g_tbl_elements, "ID_D"), id_n = db_unum(g_tbl_elements, "ID_N"),
                            id_s = db_unum(g_tbl_elements, "ID_S"), line = db_unum(g_tbl_elements, "LINE");
        if (type == "E") {
            if (id_d != last_def || !caller) {
                if (id_d < last_def) throw DbReadError{"reading"};
                caller = id_d < g_defs_by_id.size() ? g_defs_by_id[id_d] : nullptr;
                if (!caller) throw DbReadError{"reading"};
                last_def = id_d;
                db_set_context(fdef(caller)->file, db_context_line());
            }
            if (id_s != last_callee || !callee) {
                callee = entry_by_id(id_s);
                last_callee = id_s;
            }
            // Another name of the caller's definition made this call.
            FunctionEntry* by = caller;
            if (id_n != 0) {
                by = entry_by_id(id_n);
                if (fdef(by) != fdef(caller)) throw DbReadError{"reading"};
            }
            db_set_context(g_cur_record, line);
            func_add_call(callee->name, by, callee);
        } else if (type == "M") {
            FunctionEntry* e = entry_by_id(id_d);
            FileRecord* f = db_file_or_none(id_s);
            if (!f) throw DbReadError{"reading"};
            NameNode* node = name_by_id(id_n);
            db_set_context(f, line);
            func_record_definition_place(e, f, node);
        } else if (type == kCallerOrder) {
            FunctionEntry* callee = id_d < g_defs_by_id.size() ? g_defs_by_id[id_d] : nullptr;
            if (!callee) throw DbReadError{"reading"};
            caller_runs.emplace_back(callee, entry_by_id(id_s));
        } else {
            throw DbReadError{"reading"};
        }
    }
    order_caller_runs(caller_runs);
}

void read_phases()
{
    db_read_names();
    db_read_files(true);
    db_read_includes();
    read_functions();
    read_elements();
    db_clear_context();
    db_check_up_to_date();
}

void free_indexes()
{
    g_entries_by_id.clear();
    g_entries_by_id.shrink_to_fit();
    g_defs_by_id.clear();
    g_defs_by_id.shrink_to_fit();
}

}  // namespace

const DbTableSpec* db_table_specs() { return kSpecs; }

const char* const* db_side_files()
{
    static const char* const kSideFiles[4] = {"JOLFX.CMD", "FX.CMD", "JOLFX.SRC", "FX.SRC"};
    return kSideFiles;
}

bool db_write_database(EntityArray& array)
{
    // Every type text is a node before the nodes are numbered.
    for (EntityEntry* e : array)
        if (FunctionDef* d = fdef(e)) str_intern_node(d->type_text ? d->type_text : "");
    db_write_model(array, true, write_functions);
    return true;
}

void db_read_database()
{
    msg_print_err("reading database %s\n", g_db_read_base.c_str());
    if (db_is_browse_file(g_db_read_base)) {
        g_bsc_import_active = 1;
        bsc_import_functions();
        g_bsc_import_active = 0;
        return;
    }
    try {
        db_run_read(read_phases);
    } catch (...) {
        free_indexes();
        throw;
    }
    free_indexes();
}
