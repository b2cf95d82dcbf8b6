// What both programs' databases share: the six open tables, their opening and closing, the id
// numbering of interned texts and files, the files, include-tree and names tables, the id
// look-ups of the reader and the up-to-date check after a read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/dbf.h"

struct EntityEntry;
struct FileRecord;
struct NameNode;
struct IncludeNode;

// One table of a program's database, in opening order.
struct DbTableSpec {
    const DbfFieldTemplate* layout;
    const char* default_name;  // "JOLSS.DBF"
    const char* suffix;        // "SS.DBF"
};

constexpr int kDbTables = 6;
// The six tables in opening order while a write or read runs; null otherwise.
extern DbfTable* g_db_tables[kDbTables];
// The first three by their roles; the program gives each its own layout.
extern DbfTable*& g_tbl_entries;
extern DbfTable*& g_tbl_defs;
extern DbfTable*& g_tbl_elements;
// Each program's six tables (the entries, definitions, elements, files, includes and names).
const DbTableSpec* db_table_specs();
// Each program's two side files: the options' default name and suffix, then the sources'.
const char* const* db_side_files();
// The files a write makes under the base in force: the six tables, then the two side files.
std::vector<std::string> db_file_names();

// A failed read: "error %s database - execution stopped" with "opening" or "reading".
struct DbReadError {
    const char* what;
};

// Closes every open table and clears the handles.
bool db_close_tables();

// ---- writer ----
// Sets the columns of the record buffer from the first field on; every column of the table is
// set, so no byte of an earlier record is left. A text too wide is cut and a count too wide is
// stored as its column's largest value (each reported once per column); an id too wide stops
// the write: false.
struct DbValue {
    enum Kind : std::uint8_t { kText, kCount, kId, kStamp };
    const char* text;      // for a 'C' column
    std::uint32_t number;  // for an 'N' column
    Kind kind;
};
bool db_append(DbfTable* table, const std::vector<DbValue>& values);
inline DbValue db_num(std::uint32_t v) { return DbValue{nullptr, v, DbValue::kCount}; }
// A record number that other records refer to.
inline DbValue db_id(std::uint32_t v) { return DbValue{nullptr, v, DbValue::kId}; }
inline DbValue db_str(const char* s) { return DbValue{s, 0, DbValue::kText}; }
// The files, include-tree and names tables, the same in both programs.
extern const DbfFieldTemplate kDbFileLayout[];
extern const DbfFieldTemplate kDbIncludeLayout[];
extern const DbfFieldTemplate kDbNameLayout[];
// The id a record stores for a file (0 for none).
std::uint32_t db_file_id(const FileRecord* r);
// The whole write: the frame, the numbering (names, files, then the name-sorted entries and
// their definitions in order of first use), the program's phase 1, then phases 2 and 3.
void db_write_model(std::vector<EntityEntry*>& array, bool with_pp,
                    bool (*program_phase)(std::vector<EntityEntry*>&));

// ---- reader ----
// Phases 1 to 3 of the reader (names, files, include trees).
void db_read_names();
void db_read_files(bool with_pp);
void db_read_includes();
// Phase 4: the definition id of every entry record, grouped so that the entry records of
// definition d are order[first[d]] .. order[first[d + 1] - 1], in record order.
struct DbDefGroups {
    std::vector<std::uint32_t> first, order;
};
DbDefGroups db_read_def_groups(DbfTable* entries, DbfTable* defs);
// True for a base name ending in .BSC in any letter case (a browse-information file).
bool db_is_browse_file(const std::string& base);
NameNode* db_find_name_by_id(std::uint32_t id);
// The check after a read: -touch refreshes changed files, then the not-up-to-date warnings.
void db_check_up_to_date();
// The number read from an 'N' column (0 when the column is blank); the text of a 'C' column.
std::int32_t db_number(DbfTable* table, const char* column);
// A count, a line or an id: a negative number is named with its table, column and record, and
// read as 0.
std::uint32_t db_unum(DbfTable* table, const char* column);
std::string db_text(DbfTable* table, const char* column);
// The current place while the reader makes records: a context that is the current file but is
// never on the include stack, so no restored file counts as read in this run.
void db_set_context(FileRecord* file, std::uint32_t line);
void db_clear_context();
std::uint32_t db_context_line();
// The file of a stored id; null for 0, the "reading" error for an id that names no file.
FileRecord* db_file_or_none(std::uint32_t id);
// Runs a whole read: the frame (messages, base name, opening, the stop after a failure) around
// the program's phases.
void db_run_read(void (*phases)());
