// VEK's database: the six tables of type names, definitions, elements (members, base classes,
// further definition places), files, include trees and interned names; -G writes the model,
// -g rebuilds it before any source.
#include "vek/vek_database.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/strtab.h"
#include "platform/terminal.h"
#include "report/database.h"
#include "report/entity.h"
#include "vek/decl.h"
#include "vek/type_table.h"

std::uint8_t g_db_loaded = 0;
std::uint8_t g_bsc_import_active = 0;

namespace {

const DbfFieldTemplate kEntries[] = {{"NAME", 'C', 255, 0},  {"ID_D", 'N', 5, 0},  {"ID_SRC", 'N', 5, 0},
                                     {"LINE", 'N', 5, 0},    {"STATUS", 'N', 5, 0}, {"MCNT", 'N', 5, 0},
                                     {"TYPEDEF", 'N', 1, 0}, {nullptr, 0, 0, 0}};
const DbfFieldTemplate kDefs[] = {{"ID_SRC", 'N', 5, 0}, {"LINE", 'N', 5, 0},     {"T_LINES", 'N', 5, 0},
                                  {"TYPE", 'N', 5, 0},   {"ABSTRACT", 'N', 5, 0}, {"USED", 'N', 1, 0},
                                  {nullptr, 0, 0, 0}};
const DbfFieldTemplate kElements[] = {{"TYPE", 'C', 1, 0}, {"ID_D", 'N', 5, 0},   {"ID_N", 'N', 5, 0},
                                      {"ID_S", 'N', 5, 0}, {"LINE", 'N', 5, 0},   {"ACCESS", 'N', 1, 0},
                                      {"PARAMS", 'N', 5, 0}, {nullptr, 0, 0, 0}};
// The files table (kDbFileLayout) as databases written before held it, without the two counts:
// still read, with 0 for both.
const DbfFieldTemplate kFilesWithoutPp[] = {{"FNAME", 'C', 255, 0}, {"PATH", 'C', 255, 0}, {"DRIVE", 'C', 1, 0},
                                            {"FTIME", 'N', 11, 0},  {"SIZE", 'N', 7, 0},   {"CBYTES", 'N', 7, 0},
                                            {"LINES", 'N', 5, 0},   {"LOC", 'N', 5, 0},    {"CNT", 'N', 5, 0},
                                            {"MCNT", 'N', 5, 0},    {"FLAG", 'N', 5, 0},   {nullptr, 0, 0, 0}};
constexpr int kFilesTable = 3;
// True while a database is read: the files table is then taken in whichever of its two layouts
// it has.
bool g_reading = false;
bool g_files_have_pp = true;

DbTableSpec kSpecs[kDbTables] = {
    {kEntries, "JOLSS.DBF", "SS.DBF"},  {kDefs, "JOLSD.DBF", "SD.DBF"},     {kElements, "JOLSE.DBF", "SE.DBF"},
    {kDbFileLayout, "JOLSF.DBF", "SF.DBF"},    {kDbIncludeLayout, "JOLSI.DBF", "SI.DBF"}, {kDbNameLayout, "JOLSN.DBF", "SN.DBF"},
};

DbValue num(std::uint32_t v) { return db_num(v); }
DbValue id(std::uint32_t v) { return db_id(v); }
DbValue text(const char* s) { return db_str(s); }

std::uint32_t name_id(const char* interned) { return interned ? str_intern_node(interned)->id : 0; }

// TYPEDEF: 0 a name of its own, 1 a synonym; 2 a synonym that names a pointer, array or function
// of its definition's type, so that the offset program can pass it over after a read-back.
constexpr std::int32_t kTypedefOfDeclarator = 2;
std::uint32_t typedef_code(const TypeEntry* t)
{
    if (!t->is_synonym) return 0;
    return t->is_declarator ? kTypedefOfDeclarator : 1;
}

// STATUS holds an entry's flags without the place-shown bit, which belongs to one run; the
// bit marks instead the entry under which the definition's members were recorded (struct B,
// not its typedef name BB), so that a read-back lists the users of a type under the names the
// sources gave them. A database written before has the bit nowhere: its members go to the
// first entry of their definition.
constexpr std::uint32_t kStatusOwner = TF_PLACE_SHOWN;

// The owner entry of every definition with members: the user that its members' types record.
// One pass over all user lists.
std::unordered_map<const EntityDef*, const EntityEntry*> member_owners(const EntityArray& array)
{
    std::unordered_map<const EntityDef*, const EntityEntry*> owners;
    std::unordered_set<const EntityDef*> seen;
    for (const EntityEntry* e : array)
        if (e->def && seen.insert(e->def).second)
            for (const UserNode* u = e->def->used_by; u; u = u->next)
                if (u->user && u->user->def) owners.emplace(u->user->def, u->user);
    return owners;
}

// Phase 1 of the writer: the entries, each new definition with its members and bases, and the
// further definition places.
bool write_types(EntityArray& array)
{
    msg_print("Phase 1 of 3\n");
    const auto owners = member_owners(array);
    std::uint32_t defs_written = 0;
    for (EntityEntry* e : array) {
        term_drop_pending_key();
        TypeEntry* t = type_entry(e);
        TypeDef* d = t->tdef();
        const auto owner = d ? owners.find(d) : owners.end();
        const std::uint32_t status =
            (t->flags & ~TF_PLACE_SHOWN) | (owner != owners.end() && owner->second == t ? kStatusOwner : 0);
        if (!db_append(g_tbl_entries, {text(t->name.c_str()), id(d ? d->node_number : 0), id(db_file_id(t->file)),
                                       num(t->line), num(status), num(t->def_count), num(typedef_code(t))}))
            return false;
        if (d && d->node_number > defs_written) {
            ++defs_written;
            if (!db_append(g_tbl_defs, {id(db_file_id(d->file)), num(d->line), num(d->body_lines), num(d->kind),
                                        num(d->oom.pure_virtual_methods), num(d->used ? 1 : 0)}))
                return false;
            for (MemberRec* m = d->members(); m; m = m->next_member())
                if (!db_append(g_tbl_elements, {text("E"), id(d->node_number), id(name_id(m->name)),
                                                id(m->type() ? m->type()->export_id : 0), num(m->line),
                                                num(m->access), num(m->param_count)}))
                    return false;
            for (BaseClassNode* b = d->bases; b; b = b->next)
                if (!db_append(g_tbl_elements, {text("S"), id(d->node_number), id(name_id(b->access)),
                                                id(b->base ? b->base->export_id : 0), num(0), num(0), num(0)}))
                    return false;
        }
        for (EntityPlace* p = t->extra_places; p; p = p->next)
            if (!db_append(g_tbl_elements, {text("M"), id(t->export_id), id(0), id(db_file_id(p->file)), num(p->line),
                                            num(0), num(0)}))
                return false;
    }
    return true;
}

// ---- reader ----

std::vector<TypeEntry*> g_entries_by_id;  // SS record number -> entry
std::vector<TypeEntry*> g_defs_by_id;     // SD record number -> owner entry of the definition

void note_noname(const std::string& name)
{
    std::size_t at = name.find(" NONAME_");
    if (at == std::string::npos) return;
    std::uint32_t n = static_cast<std::uint32_t>(std::strtoul(name.c_str() + at + 8, nullptr, 10));
    if (n > g_noname_counter) g_noname_counter = n;
}

void read_types()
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
    std::int64_t last_src = -1;
    for (std::uint32_t d = 1; dbf_read_record(g_tbl_defs, nullptr, d); ++d) {
        term_drop_pending_key();
        std::uint32_t src = db_unum(g_tbl_defs, "ID_SRC");
        std::uint32_t line = db_unum(g_tbl_defs, "LINE");
        FileRecord* def_file = db_file_or_none(src);
        if (src != last_src) {
            db_set_context(def_file, line);
            last_src = src;
        }
        const std::uint32_t body_lines = db_unum(g_tbl_defs, "T_LINES");
        const std::uint32_t kind = db_unum(g_tbl_defs, "TYPE");
        const std::uint32_t abstract = db_unum(g_tbl_defs, "ABSTRACT");
        const bool used = db_number(g_tbl_defs, "USED") != 0;
        TypeEntry* head = nullptr;
        TypeEntry* owner = nullptr;
        std::uint32_t names = 0;
        for (std::uint32_t i = first[d]; i < first[d + 1]; ++i) {
            term_drop_pending_key();
            std::uint32_t e = order[i];
            if (!dbf_read_record(g_tbl_entries, nullptr, e)) throw DbReadError{"reading"};
            std::string name = db_text(g_tbl_entries, "NAME");
            if (name.empty()) name = g_possible_error_name;
            note_noname(name);
            TypeEntry* t = head ? type_new_synonym_entry(name, name_hash(name), head)
                                : type_new_entry(name, name_hash(name), TK_PLAIN);
            if (!head) head = t;
            ++names;
            t->export_id = e;
            const std::uint32_t status = db_unum(g_tbl_entries, "STATUS");
            t->flags = status & ~TF_PLACE_SHOWN;
            if ((status & kStatusOwner) && !owner) owner = t;
            t->line = db_unum(g_tbl_entries, "LINE");
            t->def_count = db_unum(g_tbl_entries, "MCNT");
            if (t->def_count) ++g_multi_defined_count;
            const std::int32_t typedef_value = db_number(g_tbl_entries, "TYPEDEF");
            t->is_synonym = typedef_value ? 1 : 0;
            t->is_declarator = typedef_value == kTypedefOfDeclarator ? 1 : 0;
            t->file = db_file_or_none(db_unum(g_tbl_entries, "ID_SRC"));
            g_entries_by_id[e] = t;
        }
        if (!head) continue;
        TypeDef* def = head->tdef();
        def->file = def_file;
        def->line = line;
        def->body_lines = body_lines;
        def->kind = kind;
        def->oom.pure_virtual_methods = abstract;
        def->used = used ? 1 : 0;
        def->node_number = d;
        def->name_count = names;
        g_defs_by_id[d] = owner ? owner : head;
    }
}

TypeEntry* entry_by_id(std::uint32_t id)
{
    TypeEntry* t = id < g_entries_by_id.size() ? g_entries_by_id[id] : nullptr;
    if (!t) throw DbReadError{"reading"};
    return t;
}

TypeEntry* owner_by_def(std::uint32_t id)
{
    TypeEntry* t = id < g_defs_by_id.size() ? g_defs_by_id[id] : nullptr;
    if (!t) throw DbReadError{"reading"};
    return t;
}

NameNode* name_by_id(std::uint32_t id)
{
    NameNode* n = db_find_name_by_id(id);
    if (!n) throw DbReadError{"reading"};
    return n;
}

void read_elements()
{
    msg_print("Phase 6 of 6\n");
    db_clear_context();
    std::uint32_t last_def = 0;
    TypeEntry* owner = nullptr;
    auto owner_for = [&](std::uint32_t id, bool set_file) {
        if (id != last_def || !owner) {
            if (id < last_def) throw DbReadError{"reading"};
            owner = owner_by_def(id);
            last_def = id;
            if (set_file) db_set_context(owner->tdef()->file, db_context_line());
        }
        return owner;
    };
    for (std::uint32_t n = 1; dbf_read_record(g_tbl_elements, nullptr, n); ++n) {
        term_drop_pending_key();
        std::string type = db_text(g_tbl_elements, "TYPE");
        std::uint32_t id_d = db_unum(g_tbl_elements, "ID_D");
        std::uint32_t id_n = db_unum(g_tbl_elements, "ID_N");
        std::uint32_t id_s = db_unum(g_tbl_elements, "ID_S");
        std::uint32_t line = db_unum(g_tbl_elements, "LINE");
        if (type == "E") {
            TypeEntry* o = owner_for(id_d, true);
            NameNode* name = name_by_id(id_n);
            TypeEntry* t = entry_by_id(id_s);
            db_set_context(g_cur_record, line);
            type_attach_member(o, t, name->text, db_unum(g_tbl_elements, "ACCESS"),
                               db_unum(g_tbl_elements, "PARAMS"), line);
        } else if (type == "S") {
            TypeEntry* o = owner_for(id_d, false);
            std::string access = id_n ? name_by_id(id_n)->text : std::string();
            type_attach_base(o, entry_by_id(id_s), access);
        } else if (type == "M") {
            TypeEntry* t = entry_by_id(id_d);
            FileRecord* f = db_file_or_none(id_s);
            if (!f) throw DbReadError{"reading"};
            db_set_context(f, line);
            model_record_definition_place(t, f);
        } else {
            throw DbReadError{"reading"};
        }
    }
}

void read_phases()
{
    db_read_names();
    db_read_files(g_files_have_pp);
    db_read_includes();
    read_types();
    read_elements();
    db_clear_context();
    db_check_up_to_date();
    g_db_loaded = 1;
}

// The layout of the files table that is about to be read: the one without the two counts when
// the table on disk has exactly that one.
void choose_files_layout()
{
    kSpecs[kFilesTable].layout = kDbFileLayout;
    g_files_have_pp = true;
    if (!g_reading) return;
    const DbTableSpec& files = kSpecs[kFilesTable];
    if (DbfTable* t = dbf_open(db_build_file_name(files.default_name, files.suffix), true)) {
        if (dbf_verify_structure(t, kFilesWithoutPp)) {
            kSpecs[kFilesTable].layout = kFilesWithoutPp;
            g_files_have_pp = false;
        }
        dbf_close(t);
    }
}

}  // namespace

const DbTableSpec* db_table_specs()
{
    choose_files_layout();
    return kSpecs;
}

const char* const* db_side_files()
{
    static const char* const kSideFiles[4] = {"JOLSX.CMD", "SX.CMD", "JOLSX.SRC", "SX.SRC"};
    return kSideFiles;
}

bool db_write_database(EntityArray& array)
{
    db_write_model(array, true, write_types);
    return true;
}

void db_read_database()
{
    msg_print_err("reading database %s\n", g_db_read_base.c_str());
    if (db_is_browse_file(g_db_read_base)) {
        bsc_import_types();
        return;
    }
    g_reading = true;
    try {
        db_run_read(read_phases);
    } catch (...) {
        g_reading = false;
        g_entries_by_id.clear();
        g_defs_by_id.clear();
        g_cur_file = nullptr;
        throw;
    }
    g_reading = false;
    g_entries_by_id.clear();
    g_entries_by_id.shrink_to_fit();
    g_defs_by_id.clear();
    g_defs_by_id.shrink_to_fit();
    g_cur_file = nullptr;
}
