// dBASE III tables: header and descriptors as the databases store them (header length 32n+34,
// a 0x0A after the last record), records of blank-padded fields, and the database file names.
#include "common/dbf.h"
#include "common/dbf_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/main_steps.h"
#include "common/messages.h"
#include "common/outfile.h"
#include "common/paths.h"
#include "common/state.h"
#include "platform/fs.h"

namespace {

// Size of the stdio buffer that dbf_create places on its own stack while it writes an empty table.
constexpr std::size_t kStreamBuffer = 2048;

// Numbers in the header are little-endian. Putting them together byte by byte works on any host
// byte order and any alignment: the bytes 0x82 0x00 give 130.
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Keeps only the low 16 bits of the value; higher bits are dropped without notice.
void put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The descriptors are 32 bytes per field, laid end to end. The record length starts at 1 because
// each record begins with a flag byte ahead of its first field.
struct Layout {
    std::vector<std::uint8_t> descriptors;
    std::uint32_t count = 0;
    std::uint32_t record_length = 1;
};

// The descriptors a layout gives on disk (offset bytes 18 and 19 left zero).
Layout build_layout(const DbfFieldTemplate* layout)
{
    Layout out;
    for (const DbfFieldTemplate* f = layout; f && f->name; ++f) {
        std::uint8_t d[32] = {};
        // At most 10 characters are taken, so byte 10 of the zeroed descriptor stays zero and ends
        // the name.
        std::size_t len = std::min<std::size_t>(std::strlen(f->name), 10);
        std::memcpy(d, f->name, len);
        d[11] = static_cast<std::uint8_t>(f->type);
        d[16] = f->width;
        d[17] = f->decimals;
        out.descriptors.insert(out.descriptors.end(), d, d + 32);
        out.record_length += f->width;
        ++out.count;
    }
    return out;
}

// Skips the fseek when the stream is already known to be at the offset. Whoever moves the stream
// must keep the position field true; -1 stands for an unknown place and forces a real seek next
// time, since no record offset is negative.
bool seek_to(DbfTable* t, long offset)
{
    if (t->position == offset) return true;
    if (std::fseek(t->stream, offset, SEEK_SET) != 0) {
        t->position = -1;
        return false;
    }
    t->position = offset;
    return true;
}

bool write_at(DbfTable* t, long offset, const void* data, std::size_t size)
{
    if (t->stream == nullptr || !seek_to(t, offset)) return false;
    // A write that fails is the disk-full stop.
    fwrite_checked(data, 1, size, t->stream);
    t->position = offset + static_cast<long>(size);
    return true;
}

// The descriptor whose name begins with the key (at most 10 characters compared).
const std::uint8_t* find_field(const DbfTable* t, std::string_view key)
{
    // The comparison covers the key's length, not the column's, and the first match in file order
    // wins: the key "ID" also takes a column "IDX" that stands before "ID". Keys longer than 10
    // characters match on their first 10, just as build_layout cuts the names.
    std::size_t n = std::min<std::size_t>(key.size(), 10);
    for (std::uint32_t i = 0; i < t->field_count; ++i) {
        const std::uint8_t* d = &t->fields[32 * i];
        if (std::memcmp(d, key.data(), n) == 0) return d;
    }
    return nullptr;
}

std::string field_name(const std::uint8_t* d)
{
    // The bound of 11 bytes matters because descriptors come from disk and may lack the closing
    // zero.
    std::size_t len = 0;
    while (len < 11 && d[len]) ++len;
    return std::string(reinterpret_cast<const char*>(d), len);
}

// Writes a text into the record buffer only; nothing reaches the file until the record is written.
// The descriptor must come from the fields of an open table, because dbf_open fills in the offset
// at bytes 18 and 19. The column is blanked first so that no rest of a longer old value shows:
// "42" right-aligned in width 6 lands at places 4 and 5.
void put_field(DbfTable* t, const std::uint8_t* d, std::string_view text, bool right_align)
{
    std::uint8_t width = d[16];
    char* field = &t->record_buffer[get16(d + 18)];
    std::memset(field, ' ', width);
    std::size_t n = std::min<std::size_t>(text.size(), width);
    std::memcpy(field + (right_align ? width - n : 0), text.data(), n);
}

// Reports the first value of a column that did not fit (once per table and column) and what was
// stored in its place.
void report_misfit(DbfTable* t, const std::uint8_t* d, std::string_view value, const std::string& outcome)
{
    // The column index is the distance from the start of the table's descriptors, so the
    // descriptor must point into that very vector and not into a copy.
    std::size_t i = static_cast<std::size_t>(d - t->fields.data()) / 32;
    // The flags get their size at the first misfit; a table whose values fit never allocates them.
    if (t->reported.size() < t->field_count) t->reported.resize(t->field_count, 0);
    if (t->reported[i]) return;
    t->reported[i] = 1;
    msg_print("warning: value '%.*s' does not fit column %s (width %u) of database file %s, %s\n",
              static_cast<int>(value.size()), value.data(), field_name(d).c_str(), unsigned(d[16]),
              t->name.c_str(), outcome.c_str());
}

// The largest number of `width` decimal digits, as far as 32 bits hold it.
std::uint32_t digits_max(unsigned width)
{
    // Width 3 gives 1000 - 1 = 999; width 10 would give 9999999999 and is held at 4294967295. The
    // loop stops once m passes 32 bits, so even width 255 cannot overflow the 64-bit product.
    std::uint64_t m = 1;
    for (unsigned i = 0; i < width && m <= 0xFFFFFFFFu; ++i) m *= 10;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(m - 1, 0xFFFFFFFFu));
}

// The value in signed decimal, in the table's number buffer.
std::string_view decimal(DbfTable* t, long long value)
{
    // The returned view points into the table's one number buffer, and the next call for the same
    // table overwrites it. The buffer has at least 50 bytes, more than the longest 64-bit number
    // needs.
    int len = std::snprintf(t->number_buffer.data(), t->numbuf_size, "%lld", value);
    return std::string_view(t->number_buffer.data(), static_cast<std::size_t>(std::max(len, 0)));
}

// Stores a number's text, or when it is wider than the column the text of `limit`.
void store_number(DbfTable* t, const std::uint8_t* d, std::string_view text, long long limit)
{
    if (text.size() <= d[16]) {
        put_field(t, d, text, true);
        return;
    }
    // The text is usually a view of the number buffer, which the next line overwrites with the
    // limit. Without this copy the warning would show the limit in place of the value. With width
    // 5, 1234567 is reported and 99999 is stored.
    std::string value(text);
    std::string_view stored = decimal(t, limit);
    report_misfit(t, d, value, "stored as " + std::string(stored));
    put_field(t, d, stored, true);
}

// Gives the descriptor only for a column of type 'N', so the number setters refuse text columns
// the same way as missing ones.
const std::uint8_t* number_field(const DbfTable* t, std::string_view key)
{
    const std::uint8_t* d = find_field(t, key);
    return d && d[11] == 'N' ? d : nullptr;
}

}  // namespace

// The count comes from the header copy in memory, which dbf_append_record raises with each record;
// the file is not read again.
std::uint32_t dbf_record_count(const DbfTable* t) { return get32(t->header + 4); }
static std::uint16_t dbf_header_length(const DbfTable* t) { return get16(t->header + 8); }
static std::uint16_t dbf_record_length(const DbfTable* t) { return get16(t->header + 10); }

// Writes a table without records and closes it; dbf_open then opens it for filling.
bool dbf_create(const std::string& name, const DbfFieldTemplate* layout)
{
    FILE* f = outfile_open(name, "wb");
    if (!f) return false;
    char buffer[kStreamBuffer];
    // The buffer must be set before the first write and lives on this stack frame, so the stream
    // has to be closed before the function returns.
    std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
    Layout l = build_layout(layout);
    // The zeroed header also gives the record count at bytes 4 to 7 its starting value, 0.
    std::uint8_t header[32] = {};
    std::time_t now = std::time(nullptr);
    struct tm tm {};
    localtime_r(&now, &tm);
    header[0] = 0x03;
    // Years since 1900, as dBASE and its readers count them (126 for 2026).
    header[1] = static_cast<std::uint8_t>(std::clamp(tm.tm_year, 0, 255));
    // tm_mon counts from 0, the header's month from 1.
    header[2] = static_cast<std::uint8_t>(tm.tm_mon + 1);
    header[3] = static_cast<std::uint8_t>(tm.tm_mday);
    // 32 header bytes, 32 per field and the first two tail bytes: three fields give 130. The third
    // tail byte, 0x0A, already lies where the first record will go, so the empty file is 131 bytes
    // long, which is what dbf_open expects.
    put16(header + 8, 32 * l.count + 34);
    put16(header + 10, l.record_length);
    static const std::uint8_t tail[3] = {0x0D, 0x00, 0x0A};
    fwrite_checked(header, 1, sizeof header, f);
    fwrite_checked(l.descriptors.data(), 1, l.descriptors.size(), f);
    fwrite_checked(tail, 1, sizeof tail, f);
    outfile_close(f);
    return true;
}

// Checks the whole header against the file and allocates the table only when nothing can fail on
// its contents any more, so each failure has just the stream to close. A null result covers both a
// file that does not open and one whose header does not hold together. The caller ends the table
// with dbf_close.
DbfTable* dbf_open(const std::string& name, bool read_only, bool warn_size)
{
    // A table of a database being written is still under its temporary name.
    FILE* f = std::fopen(outfile_pending_name(name).c_str(), read_only ? "rb" : "r+b");
    if (!f) return nullptr;
    auto fail = [&f]() -> DbfTable* {
        fclose_quiet(f);
        return nullptr;
    };
    std::uint8_t header[32];
    if (std::fread(header, 1, sizeof header, f) != sizeof header) return fail();
    // Everything is checked against the file's real size before any buffer is sized from it.
    if (std::fseek(f, 0, SEEK_END) != 0) return fail();
    // ftell gives -1 on failure; that is caught before the size is compared as an unsigned number,
    // where it would look huge.
    long file_size = std::ftell(f);
    std::uint32_t hlen = get16(header + 8), rlen = get16(header + 10), count = get32(header + 4);
    // The least accepted table has one descriptor and a record of the flag byte plus one
    // character.
    if (hlen < 34 + 32 || rlen < 2) return fail();
    // Rounds down over the bytes after the descriptors: 130 gives 97 / 32 = 3 fields.
    std::uint32_t fields = (hlen - 33) / 32;
    if (32 + 32 * static_cast<std::uint64_t>(fields) > hlen || file_size < 0) return fail();
    // Computed in 64 bits, since a 16-bit record length times a 32-bit count can exceed 32 bits.
    const std::uint64_t records_end = hlen + static_cast<std::uint64_t>(rlen) * count;
    if (warn_size && static_cast<std::uint64_t>(file_size) != records_end + 1)
        msg_print("warning: database file %s is %llu bytes long, its header gives %llu (record count %lu)\n", name.c_str(),
                  static_cast<unsigned long long>(file_size), static_cast<unsigned long long>(records_end + 1),
                  static_cast<unsigned long>(count));
    // A file too short for its records is refused. One that only lacks the end byte, or has extra
    // bytes after it, is still opened, with a warning at most.
    if (static_cast<std::uint64_t>(file_size) < records_end) return fail();
    std::vector<std::uint8_t> desc(32 * static_cast<std::size_t>(fields));
    if (std::fseek(f, 32, SEEK_SET) != 0 || std::fread(desc.data(), 1, desc.size(), f) != desc.size())
        return fail();
    // Offsets count from 1, past the flag byte. Widths 10 and 5 give the offsets 1 and 11 and end
    // at 16, which must be the record length. The offsets are written into the descriptors in
    // memory, not back to the file.
    std::uint32_t offset = 1, widest = 0;
    for (std::uint32_t i = 0; i < fields; ++i) {
        std::uint8_t* d = &desc[32 * i];
        // A last column of width 0 would have an offset just past the end of the record buffer.
        if (d[16] == 0) return fail();
        put16(d + 18, offset);
        offset += d[16];
        widest = std::max<std::uint32_t>(widest, d[16]);
    }
    // Since the widths add up exactly to the record length, every column lies inside the record
    // buffer, and the setters and getters index it without further checks.
    if (offset != rlen) return fail();
    // The last of these seeks leaves the stream at its start, which is what the position of 0 set
    // below claims.
    if (std::fseek(f, static_cast<long>(hlen) - 1, SEEK_SET) != 0 || std::fseek(f, 0, SEEK_END) != 0 ||
        std::fseek(f, 0, SEEK_SET) != 0)
        return fail();

    auto* t = new DbfTable;
    t->name = name;
    t->stream = f;
    std::memcpy(t->header, header, sizeof header);
    t->field_count = fields;
    t->fields = std::move(desc);
    t->numbuf_size = std::max<std::uint32_t>(50, widest + 1);
    t->record_buffer.assign(rlen, ' ');
    t->number_buffer.assign(t->numbuf_size, 0);
    t->position = 0;
    t->read_only = read_only ? 1 : 0;
    return t;
}

// Tells whether an open table has exactly the columns of the layout, in the same order.
bool dbf_verify_structure(const DbfTable* t, const DbfFieldTemplate* layout)
{
    Layout l = build_layout(layout);
    // The counts must agree before the loop, which indexes both descriptor lists with the same
    // number.
    if (l.count != t->field_count || 32 * l.count + 34 != dbf_header_length(t) ||
        l.record_length != dbf_record_length(t))
        return false;
    for (std::uint32_t i = 0; i < l.count; ++i) {
        const std::uint8_t* a = &l.descriptors[32 * i];
        const std::uint8_t* b = &t->fields[32 * i];
        // Only name, type, width and decimals are compared. A compare of all 32 bytes would fail,
        // because dbf_open has put offsets into bytes 18 and 19 that the layout leaves zero.
        if (std::memcmp(a, b, 10) != 0 || a[11] != b[11] || a[16] != b[16] || a[17] != b[17]) return false;
    }
    return true;
}

bool dbf_close(DbfTable* t)
{
    if (!t) return true;
    // A failed id in a read-only table only touched the record buffer, so its file is left alone.
    bool failed = t->failed && !t->read_only;
    if (t->read_only)
        fclose_quiet(t->stream);
    else
        fclose_checked(t->stream);
    // A table that could not store an id is not left behind for a later read to take as complete.
    // One that waits under its temporary name goes with it, and the older table stays.
    if (failed) {
        // The file is removed only after its stream is closed. The check for a regular file keeps
        // a name that stands for something else, such as a device, from being removed.
        FsStat st;
        if (outfile_pending_name(t->name) != t->name)
            outfile_discard({t->name});
        else if (fs_stat(t->name, &st) && st.is_regular)
            fs_remove(t->name);
    }
    delete t;
    return true;
}

// Blanks the flag byte as well as the columns.
void dbf_clear_record(DbfTable* t) { std::fill(t->record_buffer.begin(), t->record_buffer.end(), ' '); }

// Record numbers start at 1; 0 and numbers past the count are refused. With a header of 130 and
// records of 16 bytes, record 3 starts at 130 + 16 * 2 = 162.
bool dbf_read_record(DbfTable* t, char* dest, std::uint32_t n)
{
    if (n == 0 || n > dbf_record_count(t)) return false;
    long offset = dbf_header_length(t) + static_cast<long>(dbf_record_length(t)) * (n - 1);
    if (!seek_to(t, offset)) return false;
    // A given destination must hold a full record. The record buffer then keeps its old content,
    // and that buffer is what the field getters read.
    char* buf = dest ? dest : t->record_buffer.data();
    std::size_t len = dbf_record_length(t);
    if (std::fread(buf, 1, len, t->stream) != len) {
        // After a short read the stream may stand anywhere, so the next access has to seek.
        t->position = -1;
        t->record_valid = 0;
        return false;
    }
    t->position = offset + static_cast<long>(len);
    t->current_record = n;
    t->record_valid = 1;
    return true;
}

// Adds a record behind the last one, from the given bytes or, when null, from the table's own
// buffer. A table that has failed on an id takes no more records.
bool dbf_append_record(DbfTable* t, const char* record)
{
    t->record_valid = 0;
    if (t->read_only || t->failed) return false;
    std::uint32_t count = dbf_record_count(t);
    std::size_t len = dbf_record_length(t);
    if (!record) {
        t->record_buffer[0] = ' ';
        record = t->record_buffer.data();
    }
    // The flag byte is forced to a blank in a copy, because the caller's record is const.
    std::vector<char> copy(record, record + len);
    copy[0] = ' ';
    // The new record overwrites the old end byte, and a new one follows it. With header 130,
    // length 16 and two records, the record goes to 162, the count becomes 3 and 0x0A goes to 178.
    long offset = dbf_header_length(t) + static_cast<long>(len) * count;
    if (!write_at(t, offset, copy.data(), len)) return false;
    put32(t->header + 4, count + 1);
    if (!write_at(t, 0, t->header, sizeof t->header)) return false;
    static const char end = 0x0A;
    if (!write_at(t, offset + static_cast<long>(len), &end, 1)) return false;
    t->current_record = count + 1;
    return true;
}

bool dbf_write_record(DbfTable* t, const char* record, std::uint32_t n)
{
    if (n == 0) return false;
    // Any number past the end appends, without a gap: writing record 10 of a table with three
    // makes record 4. The current record then holds the number really used.
    if (n > dbf_record_count(t)) return dbf_append_record(t, record);
    t->record_valid = 0;
    if (t->read_only || t->failed) return false;
    std::size_t len = dbf_record_length(t);
    long offset = dbf_header_length(t) + static_cast<long>(len) * (n - 1);
    if (!write_at(t, offset, record ? record : t->record_buffer.data(), len)) return false;
    t->current_record = n;
    return true;
}

bool dbf_set_field(DbfTable* t, std::string_view key, std::string_view text)
{
    const std::uint8_t* d = find_field(t, key);
    if (!d || d[11] != 'C') return false;
    // A text that is too long is cut and still counts as stored; false is returned only when there
    // is no such text column.
    if (text.size() > d[16]) report_misfit(t, d, text, "cut to " + std::to_string(d[16]) + " characters");
    put_field(t, d, text, false);
    return true;
}

bool dbf_set_field(DbfTable* t, std::string_view key, std::int32_t value)
{
    const std::uint8_t* d = number_field(t, key);
    if (!d) return false;
    // A negative number keeps one place for its sign.
    long long limit = value < 0 ? -static_cast<long long>(digits_max(d[16] - 1u)) : digits_max(d[16]);
    // In width 4, 123456 is stored as 9999 and -123456 as -999. In width 1 a negative number has
    // no digit left beside its sign and becomes 0.
    store_number(t, d, decimal(t, value), limit);
    return true;
}

bool dbf_set_count(DbfTable* t, std::string_view key, std::uint32_t value)
{
    const std::uint8_t* d = number_field(t, key);
    if (!d) return false;
    store_number(t, d, decimal(t, value), digits_max(d[16]));
    return true;
}

// Unlike a count, an id is not replaced by the largest number that fits, since that could be the
// id of another record. The column stays as it was, later writes to the table are refused, and
// dbf_close drops the file.
bool dbf_set_id(DbfTable* t, std::string_view key, std::uint32_t value)
{
    const std::uint8_t* d = number_field(t, key);
    if (!d) return false;
    std::string_view text = decimal(t, value);
    if (text.size() > d[16]) {
        msg_print("error: id %u does not fit column %s (width %u) of database file %s\n", unsigned(value),
                  field_name(d).c_str(), unsigned(d[16]), t->name.c_str());
        t->failed = 1;
        return false;
    }
    put_field(t, d, text, true);
    return true;
}

// The largest value dbf_set_count can store in the column unchanged; 0 when there is no such
// number column.
std::uint32_t dbf_field_max(const DbfTable* t, std::string_view key)
{
    const std::uint8_t* d = number_field(t, key);
    return d ? digits_max(d[16]) : 0;
}

bool dbf_get_text(DbfTable* t, std::string_view key, std::string& out)
{
    // Takes a column of any type, so a number comes back as its text with the leading blanks kept.
    // Only trailing blanks go, and a blank column gives an empty string.
    const std::uint8_t* d = find_field(t, key);
    if (!d) return false;
    const char* field = &t->record_buffer[get16(d + 18)];
    std::size_t len = d[16];
    while (len > 0 && field[len - 1] == ' ') --len;
    out.assign(field, len);
    return true;
}

// The number of an 'N' field as 32 bits: signed when SIGNED_COLUMN, else a count, a line or an
// id, which no negative number fits. A field that holds no such number is reported with the
// table, the column and the record, and read as 0.
static bool get_number_bits(DbfTable* t, std::string_view key, bool signed_column, std::uint32_t& out)
{
    const std::uint8_t* d = find_field(t, key);
    // This is the one way to get false, and the output is then left untouched. A number that
    // cannot be read still returns true, with 0.
    if (!d || d[11] != 'N') return false;
    std::string_view field(&t->record_buffer[get16(d + 18)], d[16]);
    // Right-aligned: blanks before, an optional sign, digits. Stored values span the signed and
    // the unsigned 32-bit ranges (stamps are signed, counts unsigned).
    std::size_t i = field.find_first_not_of(' ');
    std::string_view text = i == std::string_view::npos ? std::string_view() : field.substr(i);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    out = 0;
    // A blank column is an ordinary 0 and draws no warning.
    if (text.empty()) return true;
    const bool negative = text[0] == '-';
    std::string_view digits = text[0] == '-' || text[0] == '+' ? text.substr(1) : text;
    const char* problem = digits.empty() ? "is not a number" : nullptr;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            problem = "is not a number";
            break;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Testing after each digit keeps the 64-bit value from overflowing however wide the column
        // is. The negative limit is one above the positive signed one, so -2147483648 still fits.
        if (value > (negative ? 0x80000000u : 0xFFFFFFFFu)) {
            problem = "does not fit 32 bits";
            break;
        }
    }
    // "-0" passes even in an unsigned column.
    if (!problem && negative && value != 0 && !signed_column) problem = "is negative";
    if (problem) {
        msg_print("warning: database file %s, column %s, record %u: '%.*s' %s, read as 0\n", t->name.c_str(),
                  field_name(d).c_str(), unsigned(t->current_record), static_cast<int>(text.size()), text.data(),
                  problem);
        return true;
    }
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Negating in unsigned arithmetic gives the two's complement bits without signed overflow:
    // "-5" becomes 0xFFFFFFFB, and -2147483648 works too.
    out = negative ? 0u - bits : bits;
    return true;
}

// Values above 2147483647 come back negative with the same 32 bits, so 4294967295 reads as -1.
// When the column is missing, the output is set to 0.
bool dbf_get_number(DbfTable* t, std::string_view key, std::int32_t& out)
{
    std::uint32_t bits = 0;
    bool ok = get_number_bits(t, key, true, bits);
    out = static_cast<std::int32_t>(bits);
    return ok;
}

bool dbf_get_count(DbfTable* t, std::string_view key, std::uint32_t& out)
{
    return get_number_bits(t, key, false, out);
}

bool dbf_get_field(DbfTable* t, std::string_view key, void* dest, std::size_t size)
{
    const std::uint8_t* d = find_field(t, key);
    if (!d || size == 0) return false;
    if (d[11] == 'C') {
        const char* field = &t->record_buffer[get16(d + 18)];
        // One byte is kept for the closing zero; a longer text is cut to fit, then stripped of its
        // trailing blanks.
        std::size_t n = std::min<std::size_t>(size - 1, d[16]);
        while (n > 0 && field[n - 1] == ' ') --n;
        std::memcpy(dest, field, n);
        static_cast<char*>(dest)[n] = '\0';
        return true;
    }
    if (d[11] != 'N') return false;
    std::int32_t value = 0;
    dbf_get_number(t, key, value);
    // The smaller of the destination size and the column's width in characters picks the integer
    // type: 4 bytes and width 10 give 32 bits, 2 bytes and width 5 give 16. The copies go through
    // memcpy, so the destination needs no alignment.
    switch (std::min<std::size_t>(size, d[16])) {
    case 4: {
        std::memcpy(dest, &value, 4);
        return true;
    }
    case 2: {
        auto v = static_cast<std::int16_t>(value);
        std::memcpy(dest, &v, 2);
        return true;
    }
    case 1: {
        auto v = static_cast<std::int8_t>(value);
        std::memcpy(dest, &v, 1);
        return true;
    }
    default:
        return false;
    }
}

// Mode 2 creates the table anew and opens it for writing even if read_only is set; mode 1 also
// requires the structure of the layout; other modes open what is there. Each failure is reported
// here, so callers only test for null.
DbfTable* dbf_open_table(const DbfFieldTemplate* layout, const char* default_name, const char* suffix,
                         int mode, bool read_only)
{
    std::string name = db_build_file_name(default_name, suffix);
    // Cleared so that the note in the message cannot pick up an error left by some earlier call.
    errno = 0;
    if (mode == 2 && !dbf_create(name, layout)) {
        msg_print("error: cannot create database file %s%s\n", name.c_str(),
                  main_output_folder_note(name, errno).c_str());
        return nullptr;
    }
    // A table of an earlier run may have been damaged since: its size is checked against its header.
    DbfTable* t = dbf_open(name, read_only && mode != 2, mode != 2);
    if (!t) {
        msg_print("error: cannot open database file %s\n", name.c_str());
        return nullptr;
    }
    if (mode == 1 && !dbf_verify_structure(t, layout)) {
        msg_print("error: internal structure database file %s incorrect\n", name.c_str());
        dbf_close(t);
        return nullptr;
    }
    return t;
}

std::string db_build_file_name(const char* default_name, const char* suffix)
{
    if (g_db_write_base.empty()) return default_name;
    std::string drive, dir, name;
    path_split(g_db_write_base, &drive, &dir, &name, nullptr);
    // Names of seven or more characters keep their first six before the suffix is added: "project"
    // becomes "projec". Bases in one folder that share those six characters therefore lead to the
    // same files.
    if (name.size() >= 7) name.resize(6);
    // A base that ends in a folder has no name to build on, so the default is used, without that
    // folder.
    if (name.empty()) return default_name;
    return drive + dir + name + suffix;
}

void db_write_side_files(const char* options_default, const char* options_suffix,
                         const char* sources_default, const char* sources_suffix)
{
    auto write_list = [](const std::string& name, const StrList& list, const char* fmt) {
        errno = 0;
        FILE* f = outfile_open(name, "w");
        if (!f) {
            main_report_open_failure("error opening %s: %s", name);
            return;
        }
        // The item is passed as an argument and never as the format, so a percent sign in a path
        // or option is written as it is.
        for (const std::string& item : list) fprintf_checked(f, fmt, item.c_str());
        outfile_close(f);
    };
    write_list(db_build_file_name(options_default, options_suffix), g_cmdline_options, "-%s\n");
    write_list(db_build_file_name(sources_default, sources_suffix), g_cmdline_files, "%s\n");
}

static std::string join_path(const std::string& dir, const std::string& name)
{
    // An empty folder must give the bare name; adding a separator would turn it into a path from
    // the root.
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir + name;
    return dir + "/" + name;
}

// The fresh stamp of a file from its modification time; false when it cannot be examined.
static bool db_file_stamp(const std::string& path, std::uint32_t& stamp, std::uint32_t& size)
{
    FsStat st;
    if (!fs_stat(path, &st)) return false;
    stamp = file_time_by_name(path);
    // Sizes past 32 bits are held at the maximum instead of wrapping round to a small number.
    size = st.size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.size);
    return true;
}

bool db_file_changed(const std::string& dir, const std::string& name, std::uint32_t stamp,
                     std::uint32_t size, std::uint32_t size_limit)
{
    std::uint32_t fresh = 0, fresh_size = 0;
    // A file that cannot be examined counts as changed.
    if (!db_file_stamp(join_path(dir, name), fresh, fresh_size)) return true;
    // Both sizes are capped first, because a narrow column stores only its largest number. With a
    // limit of 99999, a file of 120000 bytes recorded as 99999 is still taken as equal, and the
    // stamp decides.
    if (std::min(fresh_size, size_limit) != std::min(size, size_limit)) return true;
    auto near = [stamp](std::uint32_t t) {
        std::uint32_t d = stamp - t;  // wrapping difference in either direction
        // For stamp 100 and t 103, d wraps to 0xFFFFFFFD and -d is 3, so a difference of up to 5
        // passes in both directions.
        return d <= 5 || -d <= 5;
    };
    // A shift of 3600 either way is also accepted, with the same tolerance: stamp 10000 against a
    // fresh 13603 passes, as 13603 - 3600 is only 3 away.
    return !(near(fresh) || near(fresh - 3600) || near(fresh + 3600));
}

void db_touch_file_record(DbfTable* files, std::uint32_t n, const std::string& dir,
                          const std::string& name, std::uint32_t* stamp_out, std::uint32_t* size_out)
{
    std::string path = join_path(dir, name);
    std::uint32_t stamp = 0, size = 0;
    // The record is read into the table's buffer first, so that writing it back changes only the
    // two columns set below. If either step fails, the outputs and the table's file stay as they
    // were.
    if (!db_file_stamp(path, stamp, size) || !dbf_read_record(files, nullptr, n)) return;
    if (stamp_out) *stamp_out = stamp;
    if (size_out) *size_out = size;
    // The stamp keeps its 32 bits as a signed number; the size is a count.
    dbf_set_field(files, "FTIME", static_cast<std::int32_t>(stamp));
    dbf_set_count(files, "SIZE", size);
    dbf_write_record(files, nullptr, n);
    msg_print("file %s not up-to-date, information touched!\n", path.c_str());
}
