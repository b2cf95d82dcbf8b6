// The dBASE table layer: header and record bytes, field conversion, values that do not fit,
// validation of tables read back, file names and the up-to-date test.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "common/dbf.h"
#include "common/dbf_internal.h"
#include "common/paths.h"
#include "common/state.h"
#include "file_bytes.h"

namespace {

// The cases build small tables in a scratch directory and check them at three levels: the raw
// bytes of the file, the record buffer, and the values and messages of the reading calls. A column
// template, closed by a row with a null name, goes to dbf_create; after dbf_open a record is
// cleared, filled field by field and appended, and a reopened table is read by record number
// before its fields are fetched. A record starts with one mark byte, so its first column lies at
// offset 1. Damaged input is made by changing the bytes of a good table or of the record buffer.
const DbfFieldTemplate kNameLine[] = {{"NAME", 'C', 255, 0}, {"LINE", 'N', 5, 0}, {nullptr, 0, 0, 0}};
// A record is 1 + 5 + 5 + 11 = 22 bytes, with NAME at offset 1, LINE at 6 and FTIME at 11. The
// cases use these offsets and the sizes derived from them as plain numbers, so a changed width
// must be followed there.
const DbfFieldTemplate kSmall[] = {
    {"NAME", 'C', 5, 0}, {"LINE", 'N', 5, 0}, {"FTIME", 'N', 11, 0}, {nullptr, 0, 0, 0}};
// The same columns as kSmall and one more, so a table created from kSmall does not match this
// layout.
const DbfFieldTemplate kSmallPlus[] = {{"NAME", 'C', 5, 0},   {"LINE", 'N', 5, 0},
                                       {"FTIME", 'N', 11, 0}, {"EXTRA", 'N', 3, 0},
                                       {nullptr, 0, 0, 0}};

// Gives each case a directory of its own and puts back the global base name that some cases
// change. name_ is only a path; no table exists until the case creates one.
class DbfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the template must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/vwdbfXXXXXX";
        dir_ = mkdtemp(tmpl);
        name_ = dir_ + "/T.DBF";
        saved_base_ = g_db_write_base;
    }
    void TearDown() override
    {
        g_db_write_base = saved_base_;
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string dir_, name_, saved_base_;
};

TEST_F(DbfTest, EmptyTableHeaderAndDescriptors)
{
    ASSERT_TRUE(dbf_create(name_, kNameLine));
    std::string b = bytes_of(name_);
    ASSERT_EQ(b.size(), 99u);  // 32 + 2 * 32 + 0x0D 0x00 + 0x0A
    EXPECT_EQ(std::uint8_t(b[0]), 0x03);
    // The date of creation: years since 1900, month, day.
    std::time_t now = std::time(nullptr);
    struct tm tm {};
    localtime_r(&now, &tm);
    EXPECT_EQ(std::uint8_t(b[1]), tm.tm_year);
    // The byte holds the year minus 1900, so 2026 gives 126 where a year modulo 100 would give 26.
    // The bound assumes a system clock set to 2026 or later.
    EXPECT_GE(std::uint8_t(b[1]), 126);
    EXPECT_EQ(std::uint8_t(b[2]), tm.tm_mon + 1);
    EXPECT_EQ(std::uint8_t(b[3]), tm.tm_mday);
    // Bytes 4 to 7 hold the record count, zero in a new table.
    EXPECT_EQ(b.substr(4, 4), std::string(4, '\0'));
    // The header length is stored low byte first: 32 + 2 * 32 + 2 = 98. The 0x0A that ends the
    // file is not part of it.
    EXPECT_EQ(std::uint8_t(b[8]) | std::uint8_t(b[9]) << 8, 98);
    // The record length counts the mark byte: 1 + 255 + 5 = 261.
    EXPECT_EQ(std::uint8_t(b[10]) | std::uint8_t(b[11]) << 8, 261);
    EXPECT_EQ(b.substr(12, 20), std::string(20, '\0'));
    std::string d1 = b.substr(32, 32);
    // Names are padded with zero bytes to 11. The explicit length is needed because a string built
    // from the literal alone would end at the first zero.
    EXPECT_EQ(d1.substr(0, 11), std::string("NAME\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(d1[11], 'C');
    // A width of 255 does not fit a signed char and would read as -1 without the cast.
    EXPECT_EQ(std::uint8_t(d1[16]), 255);
    EXPECT_EQ(d1.substr(18), std::string(14, '\0'));
    EXPECT_EQ(b.substr(64, 5), std::string("LINE\0", 5));
    EXPECT_EQ(b[64 + 11], 'N');
    EXPECT_EQ(b[64 + 16], 5);
    EXPECT_EQ(b.substr(96), std::string("\x0D\x00\x0A", 3));
    // A table whose year was stored modulo 100 opens as well.
    b[1] = 26;
    write_bytes(name_, b);
    DbfTable* t = dbf_open(name_, true);
    EXPECT_NE(t, nullptr);
    dbf_close(t);
}

TEST_F(DbfTest, AppendKeepsAConsistentFile)
{
    ASSERT_TRUE(dbf_create(name_, kNameLine));
    DbfTable* t = dbf_open(name_);
    ASSERT_NE(t, nullptr);
    // The closing null row of the template is not counted as a column.
    EXPECT_EQ(t->field_count, 2u);
    dbf_clear_record(t);
    ASSERT_TRUE(dbf_set_field(t, "NAME", std::string_view("main")));
    ASSERT_TRUE(dbf_set_field(t, "LINE", std::int32_t(-42)));
    // A null record pointer stands for the table's own buffer, the one that the dbf_set_field
    // calls have just filled.
    ASSERT_TRUE(dbf_append_record(t, nullptr));
    EXPECT_EQ(dbf_record_count(t), 1u);
    // The file is complete after each append, before the close.
    std::fflush(t->stream);
    std::string b = bytes_of(name_);
    // The end byte is not left between header and record: the new record takes its place, and a
    // new end byte follows.
    ASSERT_EQ(b.size(), 98u + 261u + 1u);
    EXPECT_EQ(std::uint8_t(b[4]), 1);
    // The mark byte in front of the columns is a blank, and NAME starts one byte later at 99.
    EXPECT_EQ(b[98], ' ');
    EXPECT_EQ(b.substr(99, 4), "main");
    EXPECT_EQ(b.substr(99 + 4, 251), std::string(251, ' '));
    // Numbers are set to the right of their column and padded with blanks; LINE starts after the
    // 255 bytes of NAME.
    EXPECT_EQ(b.substr(99 + 255, 5), "  -42");
    EXPECT_EQ(b.back(), '\x0A');
    dbf_close(t);

    t = dbf_open(name_);
    ASSERT_NE(t, nullptr);
    // Records are numbered from 1, so with one record both 0 and 2 are refused.
    EXPECT_FALSE(dbf_read_record(t, nullptr, 0));
    EXPECT_FALSE(dbf_read_record(t, nullptr, 2));
    ASSERT_TRUE(dbf_read_record(t, nullptr, 1));
    char text[300];
    // The text comes back without the blanks that pad the column and with a closing zero byte.
    ASSERT_TRUE(dbf_get_field(t, "NAME", text, sizeof text));
    EXPECT_STREQ(text, "main");
    std::int32_t line = 0;
    ASSERT_TRUE(dbf_get_field(t, "LINE", &line, 4));
    EXPECT_EQ(line, -42);
    char three[3];
    // A number is delivered as 32 bits, so a destination of three bytes is refused instead of
    // being partly filled.
    EXPECT_FALSE(dbf_get_field(t, "LINE", three, 3));
    EXPECT_FALSE(dbf_get_field(t, "NOPE", text, sizeof text));
    dbf_close(t);
}

TEST_F(DbfTest, NumbersAndTextsRoundTrip)
{
    ASSERT_TRUE(dbf_create(name_, kSmall));
    DbfTable* t = dbf_open(name_);
    ASSERT_NE(t, nullptr);
    dbf_clear_record(t);
    ASSERT_TRUE(dbf_set_field(t, "NAME", std::string_view("ab")));
    ASSERT_TRUE(dbf_set_field(t, "LINE", std::int32_t(99999)));
    // A stamp of 2^31 or more is stored as a negative number and read back to the same bits.
    ASSERT_TRUE(dbf_set_field(t, "FTIME", static_cast<std::int32_t>(0x80000001u)));
    ASSERT_TRUE(dbf_append_record(t, nullptr));
    // A field left unset in the next record holds blanks, not the previous record's bytes.
    dbf_clear_record(t);
    ASSERT_TRUE(dbf_set_field(t, "NAME", std::string_view("cd")));
    ASSERT_TRUE(dbf_append_record(t, nullptr));
    // Writes the same buffer again over record 2, which must replace the record and not add a
    // third.
    ASSERT_TRUE(dbf_write_record(t, nullptr, 2));
    dbf_close(t);

    t = dbf_open(name_, true);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(dbf_read_record(t, nullptr, 1));
    std::uint32_t stamp = 0;
    // The signed number goes into an unsigned variable of the same size, which restores the bits
    // of the stamp.
    ASSERT_TRUE(dbf_get_field(t, "FTIME", &stamp, 4));
    EXPECT_EQ(stamp, 0x80000001u);
    std::string text(&t->record_buffer[1 + 5 + 5], 11);
    EXPECT_EQ(text, "-2147483647");
    ASSERT_TRUE(dbf_read_record(t, nullptr, 2));
    // The start value 7 shows that a blank column really stores 0 and does not just leave the
    // variable alone.
    std::int32_t line = 7;
    ASSERT_TRUE(dbf_get_number(t, "LINE", line));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(std::string(&t->record_buffer[6], 5), "     ");
    // Opened for reading only: nothing can be written.
    EXPECT_FALSE(dbf_append_record(t, nullptr));
    dbf_close(t);
}

TEST_F(DbfTest, ValuesWiderThanTheirColumnAreClampedOrCut)
{
    // FLAG is one character wide, the smallest column, and has no room for a sign in front of a
    // digit.
    const DbfFieldTemplate layout[] = {{"NAME", 'C', 5, 0},  {"LINE", 'N', 5, 0}, {"FTIME", 'N', 11, 0},
                                       {"FLAG", 'N', 1, 0},  {nullptr, 0, 0, 0}};
    ASSERT_TRUE(dbf_create(name_, layout));
    DbfTable* t = dbf_open(name_);
    ASSERT_NE(t, nullptr);
    // The sign of the number picks the setter: a negative one goes through dbf_set_field, another
    // through dbf_set_count, which also takes counts above the signed 32-bit range. A minus sign
    // uses up one place, so the lowest value in five places is -9999, and in one place it is 0.
    struct Case {
        const char* column;
        const char* text;     // a text for a 'C' column, else null
        std::int64_t number;  // a count (>= 0) or a signed number (< 0)
        const char* stored;
    } cases[] = {
        {"NAME", "abcdefgh", 0, "abcde"},
        {"NAME", "abcde", 0, "abcde"},
        {"LINE", nullptr, 99999, "99999"},
        {"LINE", nullptr, 100001, "99999"},
        {"LINE", nullptr, 4294967295, "99999"},
        {"LINE", nullptr, -9999, "-9999"},
        {"LINE", nullptr, -123456, "-9999"},
        {"FLAG", nullptr, 10, "9"},
        {"FLAG", nullptr, -3, "0"},
        {"FTIME", nullptr, -2147483647, "-2147483647"},
        {"FTIME", nullptr, 4294967295, " 4294967295"},
    };
    // Start of each column behind the mark byte: 1, 1 + 5 = 6, 6 + 5 = 11 and 11 + 11 = 22.
    const std::uint16_t offsets[] = {1, 6, 11, 22};
    // The capture spans all cases, because the point is how many warnings appear in total. After
    // 100001 the two later misfits in LINE stay silent, and so does -3 after 10 in FLAG.
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        dbf_clear_record(t);
        if (c.text)
            ASSERT_TRUE(dbf_set_field(t, c.column, std::string_view(c.text)));
        else if (c.number < 0)
            ASSERT_TRUE(dbf_set_field(t, c.column, static_cast<std::int32_t>(c.number)));
        else
            ASSERT_TRUE(dbf_set_count(t, c.column, static_cast<std::uint32_t>(c.number)));
        int field = std::string_view(c.column) == "NAME" ? 0 : std::string_view(c.column) == "LINE" ? 1
                    : std::string_view(c.column) == "FTIME"                                        ? 2
                                                                                                    : 3;
        std::string stored(&t->record_buffer[offsets[field]], std::strlen(c.stored));
        EXPECT_EQ(stored, c.stored) << c.column << " " << (c.text ? c.text : "") << c.number;
        ASSERT_TRUE(dbf_append_record(t, nullptr));
    }
    // One warning per column, naming the table, the column and the first value that did not fit.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "warning: value 'abcdefgh' does not fit column NAME (width 5) of database file " + name_ +
                  ", cut to 5 characters\n"
                  "warning: value '100001' does not fit column LINE (width 5) of database file " +
                  name_ +
                  ", stored as 99999\n"
                  "warning: value '10' does not fit column FLAG (width 1) of database file " +
                  name_ + ", stored as 9\n");
    // A cut or clamped value leaves the table usable, in contrast to an id that does not fit.
    EXPECT_EQ(t->failed, 0);
    // Five digits allow 99999. Eleven places would allow more than 32 bits hold, so the limit for
    // FTIME is 4294967295, and a text column has the limit 0.
    EXPECT_EQ(dbf_field_max(t, "LINE"), 99999u);
    EXPECT_EQ(dbf_field_max(t, "FTIME"), 4294967295u);
    EXPECT_EQ(dbf_field_max(t, "NAME"), 0u);
    dbf_close(t);
    // The table is kept and reads back the stored values.
    t = dbf_open(name_, true);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(dbf_record_count(t), std::size(cases));
    // Record 4 is the fourth case, the count 100001, which was stored as 99999.
    ASSERT_TRUE(dbf_read_record(t, nullptr, 4));
    std::int32_t line = 0;
    ASSERT_TRUE(dbf_get_number(t, "LINE", line));
    EXPECT_EQ(line, 99999);
    dbf_close(t);
}

// An id identifies something, so storing the nearest value that fits, as is done for a count,
// would make it refer to something else. The setter refuses it and marks the whole table as
// failed.
TEST_F(DbfTest, IdWiderThanItsColumnFailsTheTable)
{
    ASSERT_TRUE(dbf_create(name_, kSmall));
    DbfTable* t = dbf_open(name_);
    ASSERT_NE(t, nullptr);
    dbf_clear_record(t);
    ASSERT_TRUE(dbf_set_id(t, "LINE", 99999));
    EXPECT_EQ(std::string(&t->record_buffer[6], 5), "99999");
    ASSERT_TRUE(dbf_append_record(t, nullptr));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(dbf_set_id(t, "LINE", 100000));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "error: id 100000 does not fit column LINE (width 5) of database file " + name_ + "\n");
    EXPECT_EQ(t->failed, 1);
    // Once the table is marked as failed no further record is taken, even though the buffer still
    // holds a valid one.
    EXPECT_FALSE(dbf_append_record(t, nullptr));
    // A text column does not take an id, whatever its width.
    EXPECT_FALSE(dbf_set_id(t, "NAME", 1));
    // Closing a table marked as failed also removes its file.
    dbf_close(t);
    // The incomplete table is gone, so no later read takes it as complete.
    EXPECT_EQ(access(name_.c_str(), F_OK), -1);
}

TEST_F(DbfTest, DamagedTablesAreRefused)
{
    ASSERT_TRUE(dbf_create(name_, kSmall));
    DbfTable* t = dbf_open(name_);
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 3; ++i) {
        dbf_clear_record(t);
        ASSERT_TRUE(dbf_append_record(t, nullptr));
    }
    dbf_close(t);
    // The good bytes are 130 of header, three records of 22 and the end byte. The cases below each
    // spoil one property of this copy.
    const std::string good = bytes_of(name_);
    struct Case {
        const char* what;
        std::string data;
    };
    std::vector<Case> cases;
    // This leaves 167 bytes, while the header and three records need 130 + 66 = 196.
    cases.push_back({"truncated records", good.substr(0, good.size() - 30)});
    // Twenty bytes do not even hold the fixed 32-byte part of the header.
    cases.push_back({"header only", good.substr(0, 20)});
    std::string bad_rlen = good;
    // Byte 10 is the low byte of the record length, so 22 becomes 99.
    bad_rlen[10] = 99;  // record length disagrees with the field widths
    cases.push_back({"record length", bad_rlen});
    std::string huge_count = good;
    // Byte 7 is the highest byte of the count, which turns 3 into 0x7F000003.
    huge_count[7] = 0x7F;  // a record count far beyond the file's size
    cases.push_back({"record count", huge_count});
    std::string zero_width = good;
    // The width is byte 16 of a column descriptor, and the first descriptor starts at 32.
    zero_width[32 + 16] = 0;
    cases.push_back({"zero width", zero_width});
    std::string short_header = good;
    // Three column descriptors need a header of 130 bytes; 40 would end it inside the first one.
    short_header[8] = 40;
    short_header[9] = 0;
    cases.push_back({"header length", short_header});
    for (const Case& c : cases) {
        write_bytes(name_, c.data);
        DbfTable* bad = dbf_open(name_, true);
        EXPECT_EQ(bad, nullptr) << c.what;
        dbf_close(bad);
    }
    // The unchanged bytes open again under the same name, so the refusals above come from the
    // damage and not from the file or its path.
    write_bytes(name_, good);
    t = dbf_open(name_, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(dbf_record_count(t), 3u);
    dbf_close(t);
}

// A table whose size is not what its header gives (header length + count x record length + end
// byte) is named; one with more bytes than the header counts is still read as the header counts.
TEST_F(DbfTest, SizeAgainstHeaderIsReported)
{
    ASSERT_TRUE(dbf_create(name_, kSmall));
    DbfTable* t = dbf_open(name_);
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 3; ++i) {
        dbf_clear_record(t);
        ASSERT_TRUE(dbf_append_record(t, nullptr));
    }
    dbf_close(t);
    // kSmall: header 32 * 3 + 34 = 130, records 1 + 5 + 5 + 11 = 22; three records and the end
    // byte make 197 bytes.
    const std::string good = bytes_of(name_);
    ASSERT_EQ(good.size(), 197u);
    std::string fewer = good;
    // Lowers the count from 3 to 1, for which the header gives 130 + 22 + 1 = 153 bytes.
    fewer[4] = 1;
    struct Case {
        const char* what;
        std::string data;
        bool opens;
        std::string message;
    };
    // What decides whether a table opens is that all counted records are there. They end at byte
    // 196, so a missing end byte or extra bytes only cause a warning, while at 180 bytes the third
    // record, which starts at 174, is incomplete.
    const std::vector<Case> cases = {
        {"as written", good, true, ""},
        {"count lowered", fewer, true,
         "warning: database file " + name_ + " is 197 bytes long, its header gives 153 (record count 1)\n"},
        {"no end byte", good.substr(0, 196), true,
         "warning: database file " + name_ + " is 196 bytes long, its header gives 197 (record count 3)\n"},
        {"bytes after", good + "xyz", true,
         "warning: database file " + name_ + " is 200 bytes long, its header gives 197 (record count 3)\n"},
        {"records cut", good.substr(0, 180), false,
         "warning: database file " + name_ + " is 180 bytes long, its header gives 197 (record count 3)\n"},
    };
    for (const Case& c : cases) {
        write_bytes(name_, c.data);
        // Only an open that asks for it reports (the writer's own opens and probes do not).
        testing::internal::CaptureStdout();
        DbfTable* quiet = dbf_open(name_, true);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
        dbf_close(quiet);
        testing::internal::CaptureStdout();
        // The third argument asks for the size report. The table is refused or opened just as
        // without it; only the message differs.
        DbfTable* read = dbf_open(name_, true, true);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.what;
        EXPECT_EQ(read != nullptr, c.opens) << c.what;
        if (read) {
            // The name is compared as a string, because comparing two character pointers would
            // compare addresses. With the lowered count only one record is visible, although the
            // bytes of three are in the file.
            EXPECT_EQ(dbf_record_count(read), c.what == std::string("count lowered") ? 1u : 3u) << c.what;
        }
        dbf_close(read);
    }
}

// A number column that holds no number, or one beyond 32 bits, is named with its record and read
// as 0; blanks, a sign and both 32-bit ranges are numbers.
TEST_F(DbfTest, NumberFieldsThatHoldNoNumber)
{
    ASSERT_TRUE(dbf_create(name_, kSmall));
    DbfTable* t = dbf_open(name_);
    ASSERT_NE(t, nullptr);
    struct Case {
        const char* field;  // the 11 characters of FTIME
        std::int32_t value;
        const char* problem;
    };
    // Blanks may stand on either side of a number but not inside it. Values from 2147483648 to
    // 4294967295 are accepted and keep their bits, so 4294967295 reads as -1; one step beyond
    // either end of the range is refused.
    const std::vector<Case> cases = {
        {"         42", 42, nullptr},
        {"           ", 0, nullptr},
        {"        -17", -17, nullptr},
        {"        +17", 17, nullptr},
        {"4294967295 ", -1, nullptr},
        {"-2147483648", INT32_MIN, nullptr},
        {"        abc", 0, "'abc' is not a number"},
        {"          -", 0, "'-' is not a number"},
        {"        1e9", 0, "'1e9' is not a number"},
        {"      1 2  ", 0, "'1 2' is not a number"},
        {"4294967296 ", 0, "'4294967296' does not fit 32 bits"},
        {"-2147483649", 0, "'-2147483649' does not fit 32 bits"},
    };
    for (const Case& c : cases) {
        dbf_clear_record(t);
        // The text is copied straight into the buffer at the offset of FTIME, since the setters
        // write only well-formed numbers.
        std::memcpy(&t->record_buffer[1 + 5 + 5], c.field, 11);
        ASSERT_TRUE(dbf_append_record(t, nullptr));
    }
    dbf_close(t);
    t = dbf_open(name_, true);
    ASSERT_NE(t, nullptr);
    for (std::uint32_t n = 1; n <= cases.size(); ++n) {
        const Case& c = cases[n - 1];
        ASSERT_TRUE(dbf_read_record(t, nullptr, n));
        // The start value 99 occurs in no case, so a result of 0 must have been stored by the
        // call.
        std::int32_t v = 99;
        testing::internal::CaptureStdout();
        // Bad content still returns true: the warning and the value 0 are the whole reaction, and
        // reading goes on.
        EXPECT_TRUE(dbf_get_number(t, "FTIME", v)) << c.field;
        std::string expect = c.problem ? "warning: database file " + name_ + ", column FTIME, record " +
                                             std::to_string(n) + ": " + c.problem + ", read as 0\n"
                                       : "";
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expect) << c.field;
        EXPECT_EQ(v, c.value) << c.field;
    }
    dbf_close(t);
}

// A column of counts, lines or ids holds no negative number: one is named as a field that holds
// no number is, and read as 0; "-0" is 0, and the other cases read as for a signed column.
TEST_F(DbfTest, CountFieldsThatHoldANegativeNumber)
{
    ASSERT_TRUE(dbf_create(name_, kSmall));
    DbfTable* t = dbf_open(name_);
    ASSERT_NE(t, nullptr);
    struct Case {
        const char* field;  // the 11 characters of FTIME
        std::uint32_t value;
        const char* problem;
    };
    // The range is tested before the sign as far as the message goes: -2147483648 is named as
    // negative, but -2147483649 as not fitting 32 bits.
    const std::vector<Case> cases = {
        {"         42", 42, nullptr},
        {"4294967295 ", 0xFFFFFFFFu, nullptr},
        {"         -0", 0, nullptr},
        {"           ", 0, nullptr},
        {"         -5", 0, "'-5' is negative"},
        {"-2147483648", 0, "'-2147483648' is negative"},
        {"        abc", 0, "'abc' is not a number"},
        {"-2147483649", 0, "'-2147483649' does not fit 32 bits"},
    };
    for (const Case& c : cases) {
        dbf_clear_record(t);
        std::memcpy(&t->record_buffer[1 + 5 + 5], c.field, 11);
        ASSERT_TRUE(dbf_append_record(t, nullptr));
    }
    for (std::uint32_t n = 1; n <= cases.size(); ++n) {
        const Case& c = cases[n - 1];
        // The records are read through the table that has just appended them, with no close in
        // between, so an open table must be able to switch from writing to reading.
        ASSERT_TRUE(dbf_read_record(t, nullptr, n));
        std::uint32_t v = 99;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(dbf_get_count(t, "FTIME", v)) << c.field;
        std::string expect = c.problem ? "warning: database file " + name_ + ", column FTIME, record " +
                                             std::to_string(n) + ": " + c.problem + ", read as 0\n"
                                       : "";
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expect) << c.field;
        EXPECT_EQ(v, c.value) << c.field;
    }
    std::uint32_t v = 0;
    // Only the column name is wrong here. That returns false, unlike a field whose content cannot
    // be used.
    EXPECT_FALSE(dbf_get_count(t, "NOSUCH", v));
    dbf_close(t);
}

TEST_F(DbfTest, OpenTableModesAndMessages)
{
    // The base is a directory and the start of a name, so the suffix SS.DBF gives the file
    // mySS.DBF.
    g_db_write_base = dir_ + "/my";
    testing::internal::CaptureStdout();
    // Mode 2 creates the table, as the scratch directory is still empty. The calls after it depend
    // on this one having run.
    DbfTable* t = dbf_open_table(kSmall, "JOLSS.DBF", "SS.DBF", 2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, dir_ + "/mySS.DBF");
    dbf_close(t);
    // Mode 1 opens the table made above and keeps it, because the layout is the same.
    t = dbf_open_table(kSmall, "JOLSS.DBF", "SS.DBF", 1, true);
    ASSERT_NE(t, nullptr);
    dbf_close(t);
    // The file lacks the column EXTRA, so it is reported as incorrect and not extended or
    // replaced.
    EXPECT_EQ(dbf_open_table(kSmallPlus, "JOLSS.DBF", "SS.DBF", 1), nullptr);
    // Nothing has made an SD table, and mode 0 does not create one, so the open fails with a
    // message.
    EXPECT_EQ(dbf_open_table(kSmall, "JOLSD.DBF", "SD.DBF", 0), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "error: internal structure database file " + dir_ + "/mySS.DBF incorrect\n" +
                       "error: cannot open database file " + dir_ + "/mySD.DBF\n");
}

// The last part of the base path loses its extension and is cut to six characters before the
// suffix is added: PROJECTX becomes PROJEC and then PROJECSS.DBF. When no name is left, as with
// "/db/" or an empty base, the whole default name is used, without the directory.
TEST(DbfNames, BaseNameRules)
{
    std::string saved = g_db_write_base;
    struct Case {
        const char* base;
        const char* expect;
    } cases[] = {
        {"C:/db/PROJECTX", "C:/db/PROJECSS.DBF"},
        {"/db/my", "/db/mySS.DBF"},
        {"JOL", "JOLSS.DBF"},
        {"ABCDEF", "ABCDEFSS.DBF"},
        {"lib/names.dat", "lib/namesSS.DBF"},
        {"/db/", "JOLSS.DBF"},
        {"", "JOLSS.DBF"},
    };
    for (const Case& c : cases) {
        g_db_write_base = c.base;
        EXPECT_EQ(db_build_file_name("JOLSS.DBF", "SS.DBF"), c.expect) << c.base;
    }
    // This case runs without the fixture, so it has to put the global back itself.
    g_db_write_base = saved;
}

TEST_F(DbfTest, ChangedFiles)
{
    std::string src = dir_ + "/a.c";
    write_bytes(src, "int x;\n");
    std::uint32_t stamp = file_time_by_name(src);
    struct Case {
        std::int64_t offset;
        std::uint32_t size;
        bool changed;
    } cases[] = {
        {0, 7, false}, {5, 7, false}, {-5, 7, false}, {3602, 7, false}, {-3598, 7, false},
        {10, 7, true}, {3700, 7, true}, {0, 8, true},
    };
    // The stored stamp may differ by a few seconds, or by about one hour with the same leeway:
    // 3602 and -3598 are both two seconds off an hour. Ten seconds or 3700 are too far, and a
    // different size is a change even with an equal stamp.
    for (const Case& c : cases)
        EXPECT_EQ(db_file_changed(dir_, "a.c", static_cast<std::uint32_t>(stamp + c.offset), c.size),
                  c.changed)
            << c.offset << " " << c.size;
    // A size column that holds at most 5: the 7-byte file was stored as 5 (or, touched, as 7).
    struct Limited {
        std::uint32_t size;
        bool changed;
    } limited[] = {{5, false}, {7, false}, {4, true}};
    // The last argument is the largest size the column can hold. The stored size matches if it is
    // the real 7 or that size lowered to the limit, 5; 4 is neither.
    for (const Limited& c : limited)
        EXPECT_EQ(db_file_changed(dir_, "a.c", stamp, c.size, 5), c.changed) << c.size;
    // A directory that already ends in a slash has to work like one without it.
    EXPECT_EQ(db_file_changed(dir_ + "/", "a.c", stamp, 7), false);
    // A source deleted since the database was written has changed.
    EXPECT_TRUE(db_file_changed(dir_, "gone.c", stamp, 7));
}

TEST_F(DbfTest, TouchRefreshesStampAndSize)
{
    const DbfFieldTemplate files[] = {{"FTIME", 'N', 11, 0}, {"SIZE", 'N', 10, 0}, {nullptr, 0, 0, 0}};
    ASSERT_TRUE(dbf_create(name_, files));
    DbfTable* t = dbf_open(name_);
    dbf_clear_record(t);
    // Stamp 1 and size 1 do not match the file written below, so the record counts as out of date
    // and the refresh has something to replace.
    dbf_set_field(t, "FTIME", std::int32_t(1));
    dbf_set_field(t, "SIZE", std::int32_t(1));
    ASSERT_TRUE(dbf_append_record(t, nullptr));
    write_bytes(dir_ + "/b.c", "abc");
    std::uint32_t stamp = 0, size = 0;
    testing::internal::CaptureStdout();
    // Record 1 is rewritten in place, and the new stamp and size are also returned through the two
    // pointers, so the caller need not read the record again.
    db_touch_file_record(t, 1, dir_, "b.c", &stamp, &size);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "file " + dir_ + "/b.c not up-to-date, information touched!\n");
    EXPECT_EQ(size, 3u);
    ASSERT_TRUE(dbf_read_record(t, nullptr, 1));
    std::int32_t v = 0;
    dbf_get_number(t, "SIZE", v);
    EXPECT_EQ(v, 3);
    dbf_get_number(t, "FTIME", v);
    // The column is read as a signed number, so the cast is needed to compare its bits with the
    // unsigned stamp.
    EXPECT_EQ(static_cast<std::uint32_t>(v), stamp);
    dbf_close(t);
}

}  // namespace
