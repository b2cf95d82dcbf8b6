// File registry (one record per file, neighbours sharing a name, sort orders, LOC cut, stamps),
// the context stack and the source reader in stream and in-memory mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/filereg_internal.h"
#include "common/paths.h"
#include "common/paths_internal.h"
#include "input/include.h"

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = current_directory();
        char tmpl[] = "/tmp/vwreg-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        ASSERT_EQ(change_directory(tmpl), 0);
        dir_ = current_directory();
        filereg_free_all();
        dirlist_free_all();
    }
    void TearDown() override
    {
        while (g_context_stack) {
            FileContext* c = g_context_stack;
            while (c->next) c = c->next;
            src_close(c);
            src_pop_file();
        }
        filereg_free_all();
        dirlist_free_all();
        change_directory(old_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void write_file(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::vector<FileRecord*> records()
    {
        std::vector<FileRecord*> out;
        for (FileRecord* r = g_file_list; r; r = r->next) out.push_back(r);
        return out;
    }
    std::string old_, dir_;
};

TEST_F(RegistryTest, OneRecordPerFile)
{
    ASSERT_EQ(mkdir("a", 0755), 0);
    write_file("a/b.c", "");
    FileRecord* r = filereg_lookup("a/b.c");
    EXPECT_EQ(r->dir, dir_ + "/a/");
    EXPECT_EQ(r->name, "b.c");
    for (std::string spelling : {std::string("a\\b.c"), dir_ + "/a/b.c", std::string("./a/x/../b.c"),
                                 std::string("a//b.c"), std::string("A/B.C")})
        EXPECT_EQ(filereg_lookup(spelling), r) << spelling;
    // The spelling in other letter case found the file on disk and keeps the on-disk spelling.
    EXPECT_EQ(r->name, "b.c");
    EXPECT_EQ(records().size(), 1u);

    // Files that do not exist are told apart by their exact spelling.
    FileRecord* q1 = filereg_lookup("Q.c");
    FileRecord* q2 = filereg_lookup("q.c");
    EXPECT_NE(q1, q2);

    // The empty name is the one pseudo file; creation order is kept until a sort.
    FileRecord* p = filereg_lookup("");
    EXPECT_EQ(filereg_lookup(""), p);
    EXPECT_TRUE(p->name.empty());
    std::vector<FileRecord*> want = {r, q1, q2, p};
    EXPECT_EQ(records(), want);
    ASSERT_NE(r->tree, nullptr);
    EXPECT_EQ(r->tree->file, r);
    EXPECT_EQ(r->tree->id, 0u);
}

TEST_F(RegistryTest, SortOrdersNeighboursAndCounts)
{
    for (const char* d : {"d1", "d2"}) ASSERT_EQ(mkdir(d, 0755), 0);
    FileRecord* z = filereg_lookup("d1/z.c");
    FileRecord* u2 = filereg_lookup("d2/util.h");
    FileRecord* a = filereg_lookup("d2/a.h");
    FileRecord* u1 = filereg_lookup("d1/util.h");
    FileRecord* us = filereg_lookup("d2/_x.c");
    FileRecord* pseudo = filereg_lookup("");
    pseudo->dir = kUserDefinedName;
    z->LOC = 120;
    z->LINES = 100;

    filereg_sort(false);
    // '_' sorts before letters; equal names follow their directories.
    std::vector<FileRecord*> by_name = {pseudo, us, a, u1, u2, z};
    EXPECT_EQ(records(), by_name);
    for (std::size_t i = 0; i < by_name.size(); ++i) EXPECT_EQ(by_name[i]->id, i + 1);
    EXPECT_EQ(u1->FLAG & FILE_NAME_SHARED, FILE_NAME_SHARED);
    EXPECT_EQ(u2->FLAG & FILE_NAME_SHARED, FILE_NAME_SHARED);
    EXPECT_EQ(pseudo->FLAG & FILE_NAME_SHARED, FILE_NAME_SHARED);
    EXPECT_EQ(a->FLAG & FILE_NAME_SHARED, 0u);
    EXPECT_EQ(z->FLAG & FILE_NAME_SHARED, 0u);
    EXPECT_EQ(z->LOC, 100u);

    filereg_sort(true);
    std::vector<FileRecord*> by_dir = {u1, z, us, a, u2, pseudo};
    EXPECT_EQ(records(), by_dir);
    filereg_sort(false);
    EXPECT_EQ(records(), by_name);
    for (std::size_t i = 0; i < by_name.size(); ++i) EXPECT_EQ(by_name[i]->id, i + 1);
    // The bits stay once set, whatever the later order.
    EXPECT_EQ(u2->FLAG & FILE_NAME_SHARED, FILE_NAME_SHARED);

    EXPECT_FALSE(filereg_any_scanned());
    a->FLAG |= FILE_SCANNED;
    EXPECT_TRUE(filereg_any_scanned());
    a->mark = 3;
    filereg_clear_marks();
    EXPECT_EQ(a->mark, 0u);
}

TEST_F(RegistryTest, StampsOnlyFilesReadInThisRun)
{
    write_file("old.c", "abc");
    write_file("new.c", "abcd");
    struct timeval tv[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(utimes("old.c", tv), 0);
    ASSERT_EQ(utimes("new.c", tv), 0);
    tz_force_gmt(true);

    // Restored from a database: looked up with no source open, its stored stamp must survive.
    FileRecord* old_rec = filereg_lookup("old.c");
    old_rec->FTIME = 12345;
    FileContext* c = src_push_file("new.c");
    FileRecord* new_rec = c->record;
    src_pop_file();

    filereg_sort(false);
    EXPECT_EQ(old_rec->FTIME, 12345u);
    EXPECT_EQ(new_rec->FTIME, file_time_stamp(0, 0, 0, 0, 2000));
    EXPECT_EQ(old_rec->SIZE, 3u);  // a missing size is still filled in
    EXPECT_EQ(new_rec->SIZE, 4u);
    tz_restore_original();
}

TEST_F(RegistryTest, DirectoryList)
{
    DirStat* b = dirlist_lookup("/b/");
    DirStat* a = dirlist_lookup("/A/");
    EXPECT_EQ(dirlist_lookup("/b/"), b);
    EXPECT_NE(dirlist_lookup("/a/"), a);  // distinct directories on Linux
    dirlist_sort();
    ASSERT_NE(g_dir_list, nullptr);
    EXPECT_EQ(g_dir_list, a);
    EXPECT_EQ(g_dir_list->next->name, "/a/");
    EXPECT_EQ(g_dir_list->next->next, b);
}

TEST_F(RegistryTest, ContextStack)
{
    write_file("outer.c", "0123456789");
    write_file("inner.h", "xy");
    FileContext* outer = src_push_file("outer.c");
    EXPECT_EQ(g_context_stack, outer);
    EXPECT_EQ(g_main_record, outer->record);
    EXPECT_EQ(g_cur_record, outer->record);
    EXPECT_EQ(outer->line, 1u);
    EXPECT_EQ(outer->phys_lines, 1u);
    EXPECT_EQ(outer->pushback, ' ');
    outer->stream = std::fopen("outer.c", "rb");
    ASSERT_NE(outer->stream, nullptr);
    for (int i = 0; i < 3; ++i) src_getc(outer);

    FileContext* inner = src_push_file("inner.h");
    EXPECT_EQ(outer->saved_pos, 3);
    EXPECT_EQ(inner->prev, outer);
    EXPECT_EQ(outer->next, inner);
    EXPECT_EQ(g_main_record, outer->record);
    EXPECT_EQ(g_cur_record, inner->record);
    EXPECT_EQ(inner->record->FLAG & FILE_INCLUDED, FILE_INCLUDED);
    inner->stream = std::fopen("inner.h", "rb");
    ASSERT_NE(inner->stream, nullptr);
    // The outer stream is moved meanwhile (as a reader sharing the file would); the pop puts it
    // back where the push found it.
    std::fseek(outer->stream, 8, SEEK_SET);
    EXPECT_EQ(src_getc(inner), 'x');
    src_close(inner);

    EXPECT_EQ(src_pop_file(), outer);
    EXPECT_EQ(g_cur_file_name, dir_ + "/outer.c");
    EXPECT_EQ(g_cur_record, outer->record);
    EXPECT_EQ(outer->next, nullptr);
    EXPECT_EQ(src_getc(outer), '3');
    src_close(outer);

    EXPECT_EQ(src_pop_file(), nullptr);
    EXPECT_TRUE(g_cur_file_name.empty());
    EXPECT_EQ(g_main_record, nullptr);
    EXPECT_EQ(g_cur_record, nullptr);
    EXPECT_EQ(g_context_stack, nullptr);
    EXPECT_EQ(src_pop_file(), nullptr);

    FileContext* next = src_push_file("inner.h");
    EXPECT_EQ(g_main_record, next->record);
    src_pop_file();
}

TEST_F(RegistryTest, PoppingTheTopLevelSourceForgetsItsContext)
{
    // A preprocessed source stays the top-level file until its context is popped; a report run
    // afterwards must not meet the freed context.
    write_file("top.c", "");
    FileContext* top = src_push_file("top.c");
    g_top_file = top;
    FileContext* inner = src_push_file("top.c");
    EXPECT_EQ(src_pop_file(), top);
    EXPECT_EQ(g_top_file, top);
    (void)inner;
    EXPECT_EQ(src_pop_file(), nullptr);
    EXPECT_EQ(g_top_file, nullptr);
}

// An in-memory context holding TEXT.
static FileContext memory_context(const std::string& text)
{
    FileContext c;
    ctx_init(&c);
    c.in_memory = 1;
    c.mem_buffer.assign(text.begin(), text.end());
    c.mem_end = text.size();
    c.mem_pos = 0;
    return c;
}

TEST(SourceReader, InMemory)
{
    FileContext c = memory_context("ab\r");
    EXPECT_EQ(src_ungetc(&c, 'z'), -1);  // nothing before the start
    EXPECT_EQ(src_getc(&c), 'a');
    EXPECT_EQ(src_getc(&c), 'b');
    EXPECT_EQ(src_tell(&c), 2);
    EXPECT_EQ(src_getc(&c), '\r');
    EXPECT_EQ(src_getc(&c), -1);
    EXPECT_EQ(src_getc(&c), -1);
    EXPECT_NE(src_eof(&c), 0);

    // Giving back the end of input keeps the position: no endless re-read of the last byte.
    EXPECT_EQ(src_ungetc(&c, -1), -1);
    EXPECT_EQ(src_getc(&c), -1);
    // Giving back a byte steps back over it; the buffer byte is not replaced.
    EXPECT_EQ(src_ungetc(&c, 'q'), 'q');
    EXPECT_EQ(src_getc(&c), '\r');

    struct Seek {
        std::int64_t offset;
        int whence;
        int result;
        std::int64_t pos_after;
    } seeks[] = {
        {0, SEEK_SET, 0, 0},  {1, SEEK_CUR, 0, 1}, {0, SEEK_END, 0, 3}, {-3, SEEK_END, 0, 0},
        {4, SEEK_SET, 1, 0},  {-1, SEEK_SET, 1, 0}, {1, SEEK_END, 1, 0}, {2, SEEK_CUR, 0, 2},
    };
    for (const Seek& s : seeks) {
        EXPECT_EQ(src_seek(&c, s.offset, s.whence), s.result) << s.offset << "/" << s.whence;
        EXPECT_EQ(src_tell(&c), s.pos_after) << s.offset << "/" << s.whence;
    }
    EXPECT_EQ(src_seek(&c, 0, SEEK_END), 0);
    EXPECT_NE(src_eof(&c), 0);

    EXPECT_EQ(src_close(&c), 0);
    EXPECT_EQ(c.in_memory, 0);
    EXPECT_TRUE(c.mem_buffer.empty());
    EXPECT_EQ(c.mem_pos, 0u);
    EXPECT_EQ(c.mem_end, 0u);
}

// A mark goes back with its counters in the context it was taken in, and nowhere else: a context
// that took the current file's place by then (an include, a line marker) keeps its position.
TEST(SourceReader, MarkRewindsOnlyItsOwnContext)
{
    FileContext a = memory_context("one\ntwo\n");
    FileContext b = memory_context("three\n");
    FileContext* saved = g_cur_file;
    g_cur_file = &a;
    src_getc(&a);
    a.line = 1;
    const SrcMark m = src_mark();
    for (int i = 0; i < 4; ++i) src_getc(&a);
    a.line = 2;
    EXPECT_TRUE(src_rewind(m));
    EXPECT_EQ(src_tell(&a), 1);
    EXPECT_EQ(a.line, 1u);

    for (int i = 0; i < 4; ++i) src_getc(&a);
    a.line = 2;
    g_cur_file = &b;
    src_getc(&b);
    EXPECT_FALSE(src_rewind(m));
    EXPECT_EQ(src_tell(&b), 1);
    EXPECT_EQ(src_tell(&a), 5);
    EXPECT_EQ(a.line, 2u);

    g_cur_file = nullptr;
    EXPECT_FALSE(src_rewind(m));
    g_cur_file = saved;
}

TEST(SourceReader, LoneCarriageReturnAtEndTerminates)
{
    // A reader that drops the CR of CR LF: it reads the byte after a CR and gives it back.
    FileContext c = memory_context("a\r");
    std::string out;
    int steps = 0;
    for (int ch; (ch = src_getc(&c)) != -1 && ++steps < 100;) {
        if (ch == '\r') {
            int n = src_getc(&c);
            src_ungetc(&c, n);
            if (n == '\n') continue;
        }
        out.push_back(static_cast<char>(ch));
    }
    EXPECT_LT(steps, 100);
    EXPECT_EQ(out, "a\r");
}

TEST(SourceReader, Stream)
{
    char tmpl[] = "/tmp/vwsrc-XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "hi", 2), 2);
    close(fd);
    FileContext c;
    ctx_init(&c);
    c.stream = std::fopen(tmpl, "rb");
    ASSERT_NE(c.stream, nullptr);
    EXPECT_EQ(src_getc(&c), 'h');
    EXPECT_EQ(src_ungetc(&c, 'h'), 'h');
    EXPECT_EQ(src_tell(&c), 0);
    EXPECT_EQ(src_seek(&c, 1, SEEK_SET), 0);
    EXPECT_EQ(src_getc(&c), 'i');
    EXPECT_EQ(src_getc(&c), -1);
    EXPECT_NE(src_eof(&c), 0);
    EXPECT_EQ(src_close(&c), 0);
    EXPECT_EQ(c.stream, nullptr);
    unlink(tmpl);
}

}  // namespace
