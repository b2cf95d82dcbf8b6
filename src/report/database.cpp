// The shared half of both databases: opening and closing the six tables, numbering, the files,
// include-tree and names tables, the id look-ups of the reader and the up-to-date check.
#include "report/database.h"

#include <strings.h>

#include <cstring>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/outfile.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/strtab.h"
#include "input/include.h"
#include "platform/terminal.h"
#include "report/entity.h"

static FileRecord* db_find_file_by_id(std::uint32_t id);

DbfTable* g_db_tables[kDbTables] = {};
DbfTable*& g_tbl_entries = g_db_tables[0];
DbfTable*& g_tbl_defs = g_db_tables[1];
DbfTable*& g_tbl_elements = g_db_tables[2];
const DbfFieldTemplate kDbFileLayout[] = {{"FNAME", 'C', 255, 0}, {"PATH", 'C', 255, 0},  {"DRIVE", 'C', 1, 0},
                                          {"FTIME", 'N', 11, 0},  {"SIZE", 'N', 7, 0},    {"CBYTES", 'N', 7, 0},
                                          {"LINES", 'N', 5, 0},   {"LOC", 'N', 5, 0},     {"PP_LINES", 'N', 5, 0},
                                          {"PP_COND", 'N', 5, 0}, {"CNT", 'N', 5, 0},     {"MCNT", 'N', 5, 0},
                                          {"FLAG", 'N', 5, 0},    {nullptr, 0, 0, 0}};
const DbfFieldTemplate kDbIncludeLayout[] = {
    {"ID_SRC", 'N', 5, 0}, {"ID_INCSRC", 'N', 5, 0}, {"PREV", 'N', 5, 0}, {nullptr, 0, 0, 0}};
const DbfFieldTemplate kDbNameLayout[] = {{"NAME", 'C', 255, 0}, {nullptr, 0, 0, 0}};

std::uint32_t db_file_id(const FileRecord* r) { return r ? r->id : 0; }

namespace {

constexpr int kFilesTable = 3;
constexpr int kIncludesTable = 4;
constexpr int kNamesTable = 5;

// Interned texts and files by id (index = id; slot 0 unused), made by the writer's numbering and
// by the reader's first phases, so that every look-up by id is direct.
std::vector<NameNode*> g_names_by_id;
std::vector<FileRecord*> g_files_by_id;
std::string g_saved_write_base;
bool g_read_running = false;
// The files of the database being written (six tables, two side files): they wait under
// temporary names and take their names together once the last one is complete.
std::vector<std::string> g_write_names;

DbfTable* table(int i) { return g_db_tables[i]; }

bool is_pseudo(const FileRecord* r) { return r->dir == kUserDefinedName; }

}  // namespace

// Opens the six tables in order (mode 2 creates them, 1 verifies them); stops at the first that
// fails. The reader opens them for reading only, except the files table with -touch.
static bool db_open_tables(int mode)
{
    const DbTableSpec* specs = db_table_specs();
    for (int i = 0; i < kDbTables; ++i) {
        // A read leaves the tables as they are; only -touch rewrites records of the files table.
        bool read_only = mode == 1 && !(i == kFilesTable && opt_on(opt_touch));
        g_db_tables[i] = dbf_open_table(specs[i].layout, specs[i].default_name, specs[i].suffix, mode, read_only);
        if (!g_db_tables[i]) return false;
    }
    return true;
}

bool db_close_tables()
{
    for (DbfTable*& t : g_db_tables) {
        dbf_close(t);
        t = nullptr;
    }
    return true;
}

// Closes the tables as db_close_tables does and drops what a write made of them as well (a write
// that could not store an id leaves no table behind; the older tables of those names stay).
static void db_discard_tables()
{
    for (DbfTable* t : g_db_tables)
        if (t) t->failed = 1;
    db_close_tables();
}

// ---------------------------------------------------------------- writer

std::vector<std::string> db_file_names()
{
    std::vector<std::string> names;
    const DbTableSpec* specs = db_table_specs();
    for (int i = 0; i < kDbTables; ++i) names.push_back(db_build_file_name(specs[i].default_name, specs[i].suffix));
    const char* const* side = db_side_files();
    names.push_back(db_build_file_name(side[0], side[1]));
    names.push_back(db_build_file_name(side[2], side[3]));
    return names;
}

// ---- writer ----
// "writing database %s", the tables created and the side files written; false (after "error
// opening database") when a table cannot be created.
static bool db_begin_write()
{
    msg_print_err("writing database %s\n", g_db_write_base.c_str());
    g_write_names = db_file_names();
    outfile_hold_begin();
    if (!db_open_tables(2)) {
        msg_print("error opening database\n");
        // The tables made so far go; the older database stays as it was.
        db_discard_tables();
        outfile_discard(g_write_names);
        outfile_hold_end();
        note_output_failed();
        return false;
    }
    const char* const* side = db_side_files();
    db_write_side_files(side[0], side[1], side[2], side[3]);
    return true;
}

// Numbers the interned texts (walk over the chains) and the files (registry order) 1, 2, ...
static void db_number_names_and_files()
{
    g_names_by_id.assign(1, nullptr);
    for (NameNode* chain : g_string_table)
        for (NameNode* n = chain; n; n = n->next) {
            n->id = static_cast<std::uint32_t>(g_names_by_id.size());
            g_names_by_id.push_back(n);
        }
    g_files_by_id.assign(1, nullptr);
    for (FileRecord* r = g_file_list; r; r = r->next) {
        r->id = static_cast<std::uint32_t>(g_files_by_id.size());
        g_files_by_id.push_back(r);
    }
}

bool db_append(DbfTable* t, const std::vector<DbValue>& values)
{
    dbf_clear_record(t);
    for (std::uint32_t i = 0; i < t->field_count && i < values.size(); ++i) {
        const std::uint8_t* d = &t->fields[32 * i];
        char key[11] = {};
        std::memcpy(key, d, 10);
        const DbValue& v = values[i];
        bool ok;
        if (d[11] == 'C')
            ok = dbf_set_field(t, key, std::string_view(v.text ? v.text : ""));
        else if (v.kind == DbValue::kId)
            ok = dbf_set_id(t, key, v.number);
        else if (v.kind == DbValue::kStamp)
            ok = dbf_set_field(t, key, static_cast<std::int32_t>(v.number));
        else
            ok = dbf_set_count(t, key, v.number);
        if (!ok) return false;
    }
    return dbf_append_record(t, nullptr);
}

static DbValue num(std::uint32_t v) { return db_num(v); }
static DbValue id(std::uint32_t v) { return db_id(v); }
static DbValue text(const std::string& s) { return db_str(s.c_str()); }
// A file stamp: its 32 bits as a signed number.
static DbValue db_stamp(std::uint32_t v) { return DbValue{nullptr, v, DbValue::kStamp}; }

// The include tree of a source, one row per node.
static void db_write_include_tree(std::uint32_t source_id, IncludeNode* first)
{
    // Pre-order: each node, its subtree, then its next sibling (explicit stack: trees may be deep).
    std::vector<IncludeNode*> pending;
    if (first) pending.push_back(first);
    while (!pending.empty()) {
        IncludeNode* n = pending.back();
        pending.pop_back();
        std::uint32_t parent = n->parent ? n->parent->id : 0;
        if (!db_append(table(kIncludesTable), {id(source_id), id(n->file ? n->file->id : 0), id(parent)}))
            return;
        if (n->next) pending.push_back(n->next);
        if (n->child) pending.push_back(n->child);
    }
}

// Phase 2 (files with their include trees) and phase 3 (names) of the writer; `with_pp` adds the
// PP_LINES and PP_COND columns of WUF's files table.
static bool db_write_files_and_names(bool with_pp)
{
    msg_print("Phase 2 of 3\n");
    for (FileRecord* r = g_file_list; r; r = r->next) {
        std::string path, drive;
        if (is_pseudo(r)) {
            path = r->dir;
        } else {
            std::string full = r->dir + r->name;
            path_split(full, &drive, &path, nullptr, nullptr);
            if (!drive.empty() && drive.back() == ':') drive.pop_back();
        }
        std::vector<DbValue> v = {text(r->name), text(path),  text(drive),  db_stamp(r->FTIME), num(r->SIZE),
                                  num(r->CBYTES), num(r->LINES), num(r->LOC)};
        if (with_pp) {
            v.push_back(num(r->PP_LINES));
            v.push_back(num(r->PP_COND));
        }
        v.push_back(num(r->CNT));
        v.push_back(num(r->MCNT));
        v.push_back(num(r->FLAG));
        if (!db_append(table(kFilesTable), v)) return false;
        if (r->tree) db_write_include_tree(r->id, r->tree->child);
        if (table(kIncludesTable)->failed) return false;
    }
    msg_print("Phase 3 of 3\n");
    for (std::size_t id = 1; id < g_names_by_id.size(); ++id)
        if (!db_append(table(kNamesTable), {text(g_names_by_id[id]->text)})) return false;
    return true;
}

// Ends a write: closes the tables and gives the tables and side files their names together, or,
// after an id did not fit, drops them and keeps the older database.
static void db_end_write(bool ok)
{
    if (ok) {
        db_close_tables();
        outfile_commit(g_write_names);
    } else {
        db_discard_tables();
        outfile_discard(g_write_names);
    }
    outfile_hold_end();
    g_write_names.clear();
    g_names_by_id.clear();
    g_files_by_id.clear();
}

void db_write_model(std::vector<EntityEntry*>& array, bool with_pp,
                    bool (*program_phase)(std::vector<EntityEntry*>&))
{
    if (!db_begin_write()) return;
    db_number_names_and_files();
    entity_sort(array, cmp_entry_by_name);
    for (EntityEntry* e : array) {
        e->export_id = 0;
        if (e->def) e->def->node_number = 0;
    }
    std::uint32_t k = 0, defs = 0;
    for (EntityEntry* e : array) {
        e->export_id = ++k;
        if (e->def && e->def->node_number == 0) e->def->node_number = ++defs;
    }
    bool ok = program_phase(array) && db_write_files_and_names(with_pp);
    if (!ok) {
        msg_print("error: database %s not written\n", g_db_write_base.c_str());
        // A requested output that could not be written.
        note_output_failed();
    }
    db_end_write(ok);
}

// ---------------------------------------------------------------- reader

bool db_is_browse_file(const std::string& base)
{
    return base.size() >= 4 && strcasecmp(base.c_str() + base.size() - 4, ".BSC") == 0;
}

DbDefGroups db_read_def_groups(DbfTable* entries, DbfTable* defs)
{
    const std::uint32_t count = dbf_record_count(entries), ndefs = dbf_record_count(defs);
    std::vector<std::uint32_t> def_ids(count + 1, 0);
    msg_print("Phase 4 of 6\n");
    for (std::uint32_t e = 1; e <= count; ++e) {
        if (!dbf_read_record(entries, nullptr, e)) throw DbReadError{"reading"};
        def_ids[e] = db_unum(entries, "ID_D");
    }
    // A counting sort by definition id instead of one pass over the ids per definition.
    DbDefGroups g;
    g.first.assign(ndefs + 2, 0);
    for (std::uint32_t e = 1; e <= count; ++e)
        if (def_ids[e] >= 1 && def_ids[e] <= ndefs) ++g.first[def_ids[e] + 1];
    for (std::uint32_t d = 1; d <= ndefs; ++d) g.first[d + 1] += g.first[d];
    g.order.resize(g.first[ndefs + 1]);
    std::vector<std::uint32_t> fill(g.first);
    for (std::uint32_t e = 1; e <= count; ++e)
        if (def_ids[e] >= 1 && def_ids[e] <= ndefs) g.order[fill[def_ids[e]]++] = e;
    return g;
}

std::int32_t db_number(DbfTable* t, const char* column)
{
    std::int32_t v = 0;
    dbf_get_number(t, column, v);
    return v;
}

std::string db_text(DbfTable* t, const char* column)
{
    std::string s;
    dbf_get_text(t, column, s);
    return s;
}

std::uint32_t db_unum(DbfTable* t, const char* column)
{
    std::uint32_t v = 0;
    dbf_get_count(t, column, v);
    return v;
}

static FileContext g_db_context;

void db_set_context(FileRecord* file, std::uint32_t line)
{
    g_db_context.record = file;
    g_db_context.line = line;
    g_cur_file = &g_db_context;
    g_cur_record = file;
    // The name finds the record again, also one that a line marker named with a folder alone;
    // the pseudo file of the command-line definitions is the empty name.
    g_cur_file_name = file && !is_pseudo(file) ? file->dir + file->name : std::string();
}

void db_clear_context()
{
    g_db_context = FileContext();
    g_db_context.line = 0;
    g_cur_file = &g_db_context;
    g_cur_record = nullptr;
    g_cur_file_name.clear();
}

std::uint32_t db_context_line() { return g_db_context.line; }

FileRecord* db_file_or_none(std::uint32_t id)
{
    if (id == 0) return nullptr;
    FileRecord* r = db_find_file_by_id(id);
    if (!r) throw DbReadError{"reading"};
    return r;
}

// ---- reader ----

// Keeps g_db_write_base and puts g_db_read_base in its place until db_end_read.
static void db_begin_read()
{
    g_saved_write_base = g_db_write_base;
    g_db_write_base = g_db_read_base;
    g_read_running = true;
    g_names_by_id.assign(1, nullptr);
    g_files_by_id.assign(1, nullptr);
}

// Closes the tables and gives g_db_write_base back.
static void db_end_read()
{
    db_close_tables();
    if (g_read_running) g_db_write_base = g_saved_write_base;
    g_read_running = false;
    g_names_by_id.clear();
    g_names_by_id.shrink_to_fit();
    g_files_by_id.clear();
    g_files_by_id.shrink_to_fit();
    g_cur_file = nullptr;
    g_cur_record = nullptr;
    g_cur_file_name.clear();
    g_main_record = nullptr;
}

void db_read_names()
{
    msg_print("Phase 1 of 6\n");
    DbfTable* t = table(kNamesTable);
    for (std::uint32_t n = 1; dbf_read_record(t, nullptr, n); ++n) {
        NameNode* node = str_intern_node(db_text(t, "NAME"));
        node->id = n;
        g_names_by_id.push_back(node);
    }
}

void db_read_files(bool with_pp)
{
    msg_print("Phase 2 of 6\n");
    DbfTable* t = table(kFilesTable);
    for (std::uint32_t n = 1; dbf_read_record(t, nullptr, n); ++n) {
        std::string name = db_text(t, "FNAME"), path = db_text(t, "PATH"), drive = db_text(t, "DRIVE");
        FileRecord* r;
        if (path == kUserDefinedName) {
            r = filereg_lookup(std::string());
            r->dir = kUserDefinedName;
        } else {
            r = filereg_lookup(drive + (drive.empty() ? "" : ":") + path + name);
        }
        // A stamp is stored as a signed number: its 32 bits.
        r->FTIME = static_cast<std::uint32_t>(db_number(t, "FTIME"));
        r->SIZE = db_unum(t, "SIZE");
        r->CBYTES = db_unum(t, "CBYTES");
        r->LINES = db_unum(t, "LINES");
        r->LOC = db_unum(t, "LOC");
        r->PP_LINES = with_pp ? db_unum(t, "PP_LINES") : 0;
        r->PP_COND = with_pp ? db_unum(t, "PP_COND") : 0;
        r->CNT = db_unum(t, "CNT");
        r->MCNT = db_unum(t, "MCNT");
        r->FLAG = db_unum(t, "FLAG");
        r->id = n;
        g_files_by_id.push_back(r);
    }
}

void db_read_includes()
{
    msg_print("Phase 3 of 6\n");
    DbfTable* t = table(kIncludesTable);
    std::uint32_t source = 0;
    // The nodes of the tree being rebuilt, by id (the root is 0).
    std::vector<IncludeNode*> nodes;
    for (std::uint32_t n = 1; dbf_read_record(t, nullptr, n); ++n) {
        std::uint32_t src = db_unum(t, "ID_SRC"), inc = db_unum(t, "ID_INCSRC"), prev = db_unum(t, "PREV");
        if (src != source || !g_main_record) {
            FileRecord* main = db_find_file_by_id(src);
            if (!main) throw DbReadError{"reading"};
            source = src;
            g_main_record = main;
            if (!main->tree) main->tree = inctree_new_root(main);
            nodes.assign(1, main->tree);
        }
        FileRecord* file = db_find_file_by_id(inc);
        if (!file) throw DbReadError{"reading"};
        if (IncludeRef* ref = inc_note_main_include(file)) ++ref->count;
        if (prev < nodes.size())
            nodes.push_back(inctree_add_child(nodes[prev], file, static_cast<std::uint32_t>(nodes.size())));
    }
    g_main_record = nullptr;
}

NameNode* db_find_name_by_id(std::uint32_t id)
{
    return id < g_names_by_id.size() ? g_names_by_id[id] : nullptr;
}

static FileRecord* db_find_file_by_id(std::uint32_t id)
{
    return id < g_files_by_id.size() ? g_files_by_id[id] : nullptr;
}

// A file larger than the SIZE column holds was stored with the column's largest value.
static bool file_changed(const FileRecord* r)
{
    return db_file_changed(r->dir, r->name, r->FTIME, r->SIZE, dbf_field_max(table(kFilesTable), "SIZE"));
}

void db_check_up_to_date()
{
    if (opt_on(opt_touch))
        for (FileRecord* r = g_file_list; r; r = r->next)
            if (!r->name.empty() && !is_pseudo(r) && file_changed(r))
                db_touch_file_record(table(kFilesTable), r->id, r->dir, r->name, &r->FTIME, &r->SIZE);
    for (FileRecord* r = g_file_list; r; r = r->next) {
        if ((r->FLAG & FILE_INCLUDED) || r->name.empty()) continue;
        if (file_changed(r)) {
            msg_print("warning: %s%s is not up-to-date\n", r->dir.c_str(), r->name.c_str());
            continue;
        }
        for (IncludeRef* ref = r->includes; ref; ref = ref->next)
            if (ref->file && file_changed(ref->file)) {
                msg_print("warning: %s%s (due to include file %s%s) is not up-to-date\n", r->dir.c_str(),
                          r->name.c_str(), ref->file->dir.c_str(), ref->file->name.c_str());
                break;
            }
    }
}

void db_run_read(void (*phases)())
{
    const char* failure = nullptr;
    db_begin_read();
    try {
        if (!db_open_tables(1)) throw DbReadError{"opening"};
        phases();
    } catch (const DbReadError& e) {
        failure = e.what;
    } catch (...) {
        db_end_read();
        throw;
    }
    db_end_read();
    if (failure) {
        msg_print_err("error %s database - execution stopped\n", failure);
        throw FatalStop{};
    }
}
