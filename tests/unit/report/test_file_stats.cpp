// FILE INFORMATION and the processing summary over hand-made registry records: totals beyond
// 32 bits, inclusion counts of 0, names cut to the column, the pseudo file, no sources at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/increc.h"
#include "common/state.h"
#include "report/file_stats.h"

namespace {

// Builds a small file registry by hand, runs the statistics functions over it and compares the
// text they write with the expected report. The report goes to g_out_list, which SetUp points at a
// temporary file and list() reads back. Tests first link records with add() and include(), then
// call stat_compute_scanned_totals(), and only then write the report, whose rows print the
// computed totals. Both the registry head and the output stream are globals, so TearDown puts the
// old values back before it deletes the records.
class FileStats : public ::testing::Test {
protected:
    std::vector<FileRecord*> records;
    std::vector<IncludeRef*> refs;
    FileRecord* saved_list = nullptr;
    FILE* saved_out = nullptr;

    void SetUp() override
    {
        saved_list = g_file_list;
        saved_out = g_out_list;
        g_file_list = nullptr;
        g_out_list = std::tmpfile();
        g_box_chars = FRAME_CHARS_ASCII;
    }
    void TearDown() override
    {
        // Closing comes before the old stream is put back, as this global is the only handle on
        // the temporary file, which is removed on closing.
        std::fclose(g_out_list);
        g_out_list = saved_out;
        g_file_list = saved_list;
        g_box_chars = BOX_CHARS_CP437;
        for (IncludeRef* r : refs) delete r;
        for (FileRecord* r : records) delete r;
    }
    // The registry keeps the order of the add() calls, and the report rows follow it. LOC is set
    // equal to LINES, so one line counts as one LOC in the expected ratios.
    FileRecord* add(const char* dir, const char* name, std::uint32_t size, std::uint32_t lines,
                    std::uint32_t cnt, std::uint32_t flag)
    {
        FileRecord* r = new FileRecord();
        r->dir = dir;
        r->name = name;
        r->SIZE = size;
        r->LINES = lines;
        r->LOC = lines;
        r->CNT = cnt;
        r->FLAG = flag;
        // This must run before push_back, while records.back() is still the previous tail.
        if (!records.empty()) records.back()->next = r;
        else g_file_list = r;
        records.push_back(r);
        return r;
    }
    void include(FileRecord* source, FileRecord* file, std::uint32_t count)
    {
        IncludeRef* ref = new IncludeRef();
        ref->file = file;
        ref->count = count;
        // Walking the address of the link rather than the node lets an empty include list take the
        // same path as a filled one.
        IncludeRef** tail = &source->includes;
        while (*tail) tail = &(*tail)->next;
        *tail = ref;
        refs.push_back(ref);
    }
    std::string list()
    {
        // A stream that was just written must be flushed or repositioned before it is read.
        std::fflush(g_out_list);
        std::rewind(g_out_list);
        std::string all;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, g_out_list)) > 0) all.append(buf, n);
        return all;
    }
};

// The frame is 80 characters wide; in the title below, 31 blanks, 16 letters and 31 blanks fill
// the same 78 inner columns.
const std::string kRule = "+" + std::string(78, '-') + "+";
const std::string kTitle = "\n" + kRule + "\n|" + std::string(31, ' ') + "FILE INFORMATION" +
                           std::string(31, ' ') + "|\n" + kRule + "\n";
// There is no line feed at the end, because each file row starts with its own.
const std::string kHeader =
    "\nFILE             SIZE/ SCANNED         LINES/SCANNED         ITEMS         <PATH>   (CODE SIZE, "
    "CODE RATIO, LOC, LOC RATIO, PP-LINES, PP-LINES RATIO, PP-COND, PP-COND RATIO)";

}  // namespace

// A source of 3 GB that includes a 1 GB header three times: 6 GB are scanned, which a 32-bit
// total would wrap. A header entered 0 times still counts once; a long include name is cut to
// the column of the longest source name; the pseudo file of -D definitions is not listed.
TEST_F(FileStats, TotalsBeyondFourGigabytesAndIncludeCounts)
{
    // Scanned bytes are 3000000000 + 3 * 1000000000 + 1 * 5 = 6000000005, above the 32-bit limit
    // of 4294967295. Scanned lines are 10 + 3 * 10 + 1 * 1 = 41.
    FileRecord* src = add("/src/", "a.c", 3000000000u, 10, 1, FILE_SCANNED);
    FileRecord* hdr = add("/src/inc/", "h.h", 1000000000u, 10, 2, FILE_INCLUDED);
    FileRecord* longer = add("/src/inc/", "a_very_long_header_name.h", 5, 1, 0, FILE_INCLUDED);
    // Its count of 1 must stay out of the total too: 1 + 2 + 0 gives the 3 data types expected
    // below.
    add(kUserDefinedName, "", 0, 0, 1, FILE_SCANNED | FILE_NAME_SHARED);
    include(src, hdr, 3);
    include(src, longer, 0);

    // The summary is asked for before the totals are computed and must still show the scanned
    // figures, so it cannot depend on that later call.
    testing::internal::CaptureStderr();
    stat_print_summary();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "1 source file with 3000000000 bytes and 10 lines processed (6000000005 bytes and 41 lines "
              "scanned)\n");

    stat_compute_scanned_totals();
    EXPECT_EQ(src->scanned_bytes, 6000000005u);
    EXPECT_EQ(src->include_count, 2u);
    // The stored sum leaves the header with count 0 at 0, so it is 3 + 0, although that header
    // added its 5 bytes once to the scanned total.
    EXPECT_EQ(src->inclusion_sum, 3u);
    EXPECT_EQ(g_total_bytes, 6000000005u);

    // Only the progress line goes to standard output; the report itself is in the list file.
    testing::internal::CaptureStdout();
    stat_write_file_information("data types", false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "writing file information\n");
    // The name column is 12 wide even though a.c has 3 characters, so the long header is cut to
    // "a_very_long_". Headers show 0 scanned bytes, and the files with items are 2 of 3 because
    // the last one has none.
    EXPECT_EQ(list(),
              kTitle + kHeader +
                  "\na.c         :3000000000/6000000005 bytes,     10/     41 lines,   1 data types (* 2 files "
                  "included, 4 inclusions *) </src/>"
                  "\nh.h         :1000000000/       0 bytes,     10/      0 lines,   2 data types (* included *) "
                  "</src/inc/>"
                  "\na_very_long_:       5/       0 bytes,      1/      0 lines,   0 data types (* included *) "
                  "</src/inc/>"
                  "\n\nTOTAL       :4000000005/6000000005 bytes,     21/     41 lines,   3 data types in 2 of 3 "
                  "files\n\n"
                  "source files:     1, 3000000000 bytes,      10 lines\n"
                  "include files:    2, 1000000005 bytes,      11 lines\n"
                  "total number of data types defined: 3\n"
                  "average number of included files for every source file: 2.00  [2 ... 2]\n"
                  "\n");
}

// Only include files: no division by the zero sources, no average line of included files, and
// the code ratio of the sources reads 0.000 with empty bounds.
TEST_F(FileStats, NoSourceDividesByNothing)
{
    FileRecord* hdr = add("/i/", "only.h", 0, 1, 0, FILE_INCLUDED);
    // With 0 code bytes in a 0 byte file the ratio would be 0 / 0; the report shows 100.00 % and
    // 1.000 instead.
    hdr->CBYTES = 0;
    stat_compute_scanned_totals();
    // The capture only keeps the progress line out of the test output, so its text is dropped.
    testing::internal::CaptureStdout();
    stat_write_file_information("functions", true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(list(),
              kTitle + kHeader +
                  "\nonly.h      :       0/       0 bytes,      1/      0 lines,   0 functions (* included *) </i/>"
                  " (0, 100.00 %, 1, 100.00 %, 0, 0.00 %, 0, 0.00 %)"
                  "\n\nTOTAL       :       0/       0 bytes,      1/      0 lines,   0 functions in 0 of 1 files\n\n"
                  "source files:     0,        0 bytes,       0 lines\n"
                  "include files:    1,        0 bytes,       1 lines\n"
                  "total number of functions defined: 0\n"
                  "program code: 0 bytes, program comment: 0 bytes\n"
                  "total average program code/filesize ratio 1.000\n"
                  "average scanned program code/filesize ratio 0.000  [0.000 ... 0.000]\n"
                  "total LOC: 1, average LOC ratio: 1.000\n"
                  "see exact file values above: ... (code bytes, code/filesize ratio)\n"
                  "\n");
}

// Nothing is written into the list file when no file is listed.
TEST_F(FileStats, NothingListedWritesNothing)
{
    // The shared-name flag is left out here, so the record has to be skipped without it.
    add(kUserDefinedName, "", 0, 0, 2, FILE_SCANNED);
    stat_compute_scanned_totals();
    stat_write_file_information("data types", true);
    // Even the title frame and the column header must be missing.
    EXPECT_EQ(list(), "");
}
