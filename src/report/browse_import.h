// What both programs' browse-information imports share: the session frame with its failure
// messages, the file a browse file names, the type texts of instances, and the counts of a file
// taken by the lexical scanner.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/browse.h"

struct FileRecord;

// Opens g_db_read_base, runs the program's phases, closes; a failed open ("opening") or a
// DbReadError ends with "error %s database - execution stopped" and the fatal stop.
void bsc_run_import(void (*phases)(BscHandle));
// The registry record of a file named in the browse file: the name as given, else where the
// include search for browse files finds it; the pseudo file for "user defined name".
FileRecord* bsc_register_file(const std::string& name);
// Phase 1 of both imports: every module but "<Unknown>" registered, with the size and time
// stamp of the name as the library gives it.
void bsc_read_modules(BscHandle h);
// The file of a definition, registered, marked as a scanned source and made the current place;
// null when the library does not describe the definition.
FileRecord* bsc_place_definition(BscHandle h, std::uint32_t def);
// Makes the record and line ((line AND 0xFFFF) + 1) the current place of the records made.
void bsc_set_place(FileRecord* file, std::uint32_t line);
// An array from the library as a vector; the library's array is disposed of.
std::vector<std::uint32_t> bsc_take(BscHandle h, bool ok, std::uint32_t* array, std::uint32_t count);
// The readable name of an instance (cut to 399 characters) and its type code (low byte).
bool bsc_instance(BscHandle h, std::uint32_t inst, std::string& name, std::uint32_t& type,
                  std::uint32_t* attr = nullptr);
// The last phase of both imports: the time so far is database-read time, then the phase line,
// the counts of every registered file, timed as analysis.
void bsc_finish(const char* phase_line);
