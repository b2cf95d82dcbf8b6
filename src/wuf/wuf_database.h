// WUF's database: -G writes the function model into six tables, -g restores it before any source.
#pragma once
#include <cstdint>
#include <vector>

#include "report/database.h"

struct EntityEntry;
using EntityArray = std::vector<EntityEntry*>;

// 1 while a browse-information file is imported.
extern std::uint8_t g_bsc_import_active;

// Writes the model under g_db_write_base; always true (a table that cannot be created is reported
// and the run goes on).
bool db_write_database(EntityArray& array);
// Reads the database under g_db_read_base (or imports a .BSC file); every failure is a fatal stop.
void db_read_database();
// The browse-information import of a .BSC base name.
void bsc_import_functions();
