// The dBASE III table layer under the databases of both programs: creating, opening, verifying,
// reading, appending and rewriting fixed-length records, field conversion, database file names,
// the side files and the up-to-date test. The databases are written whole.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// One column of a table layout; a layout array ends with an entry whose name is null.
struct DbfFieldTemplate {
    const char* name;
    char type;              // 'C' text, 'N' number
    std::uint8_t width;
    std::uint8_t decimals;
};

struct DbfTable {
    std::string name;
    FILE* stream = nullptr;
    std::uint8_t header[32] = {};
    std::uint32_t field_count = 0;
    std::uint8_t record_valid = 0;
    std::uint32_t numbuf_size = 0;
    std::uint32_t current_record = 0;
    // The on-disk descriptors; bytes 18 and 19 hold the field's 1-based offset in the record.
    std::vector<std::uint8_t> fields;
    std::vector<char> record_buffer;
    std::vector<char> number_buffer;
    // Set when an id did not fit its column: the table must not be taken as complete.
    std::uint8_t failed = 0;
    // One flag per field: its first value too wide has been reported.
    std::vector<std::uint8_t> reported;
    std::uint8_t read_only = 0;
    // Where the stream stands, so that records read in order need no seek.
    long position = -1;
};

std::uint32_t dbf_record_count(const DbfTable* table);

// Opens and validates a table; null when it cannot be opened or its header, descriptors or size
// do not hold together. A read-only table can be read but not written. With WARN_SIZE a file
// whose size is not the header's (header length + record count x record length + end byte) is
// reported by name; one too short for the records the header counts is not opened.
DbfTable* dbf_open(const std::string& name, bool read_only = false, bool warn_size = false);
bool dbf_verify_structure(const DbfTable* table, const DbfFieldTemplate* layout);
bool dbf_close(DbfTable* table);
// Fills the record buffer with blanks, so that no byte of an earlier record reaches the next.
void dbf_clear_record(DbfTable* table);
bool dbf_read_record(DbfTable* table, char* dest, std::uint32_t n);
bool dbf_append_record(DbfTable* table, const char* record);
// A text for a 'C' field, a signed 32-bit number for an 'N' field (the other pairing gives
// false). A text too wide for its column is cut to the width; a number too wide is stored as the
// largest value the column holds (the smallest for a negative number). The first such value of
// each column is reported (table, column, value).
bool dbf_set_field(DbfTable* table, std::string_view key, std::string_view text);
bool dbf_set_field(DbfTable* table, std::string_view key, std::int32_t value);
// A count or line number for an 'N' field, in unsigned decimal; too wide, it is stored as the
// largest value the column holds, reported as dbf_set_field reports.
bool dbf_set_count(DbfTable* table, std::string_view key, std::uint32_t value);
// A record number that another record refers to. Cut or clamped it would name another record,
// so one too wide is refused: it is reported as an error, the table is marked failed (its close
// deletes it), and false is returned.
bool dbf_set_id(DbfTable* table, std::string_view key, std::uint32_t value);
// The largest value an 'N' field holds (0 for an unknown key or another type).
std::uint32_t dbf_field_max(const DbfTable* table, std::string_view key);
// The value of a field: a 'C' field's text with trailing blanks removed, an 'N' field's number.
bool dbf_get_text(DbfTable* table, std::string_view key, std::string& out);
bool dbf_get_number(DbfTable* table, std::string_view key, std::int32_t& out);
// An 'N' field that holds a count, a line or an id: a negative number is reported as one that
// holds no number is, and read as 0.
bool dbf_get_count(DbfTable* table, std::string_view key, std::uint32_t& out);

// Mode 2 creates the table first, mode 1 verifies its structure after opening, mode 0 only opens.
DbfTable* dbf_open_table(const DbfFieldTemplate* layout, const char* default_name, const char* suffix,
                         int mode, bool read_only = false);

// A table or side file name from the base in force (g_db_write_base) and the suffix.
std::string db_build_file_name(const char* default_name, const char* suffix);
void db_write_side_files(const char* options_default, const char* options_suffix,
                         const char* sources_default, const char* sources_suffix);
// True when the file differs from what the database recorded; a file that is gone has changed.
// Sizes are compared up to `size_limit`, the largest size the table holds: a larger file was
// stored as that.
bool db_file_changed(const std::string& dir, const std::string& name, std::uint32_t stamp,
                     std::uint32_t size, std::uint32_t size_limit = 0xFFFFFFFFu);
void db_touch_file_record(DbfTable* files, std::uint32_t n, const std::string& dir,
                          const std::string& name, std::uint32_t* stamp_out, std::uint32_t* size_out);
