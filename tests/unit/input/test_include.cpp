// Include bookkeeping: include directories, the candidate order of the include search, found and
// missing files, include trees and lists with their counts, line markers and the two reports.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/increc_internal.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/tree.h"
#include "input/include.h"
#include "input/include_internal.h"
#include "input/markers.h"
#include "input/scan.h"

namespace {

std::string capture(const std::function<void()>& f)
{
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

class Include : public ::testing::Test {
protected:
    std::string old_, dir_;
    std::uint32_t a_ = 0, b_ = 0, c_ = 0, warn_ = 0;

    void SetUp() override
    {
        old_ = current_directory();
        char tmpl[] = "/tmp/vwinc-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        ASSERT_EQ(change_directory(tmpl), 0);
        dir_ = current_directory();
        a_ = g_option_flags_a;
        b_ = g_option_flags_b;
        c_ = g_option_flags_c;
        warn_ = g_warn_mask;
        g_warn_mask = 0x3F;
        strlist_free(&g_include_dirs);
        filereg_free_all();
        g_top_file = nullptr;
    }
    void TearDown() override
    {
        while (g_context_stack) src_pop_file();
        g_cur_file = nullptr;
        g_top_file = nullptr;
        filereg_free_all();
        strlist_free(&g_include_dirs);
        g_option_flags_a = a_;
        g_option_flags_b = b_;
        g_option_flags_c = c_;
        g_warn_mask = warn_;
        change_directory(old_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void write_file(const std::string& name, const std::string& text = "")
    {
        std::string path = dir_ + "/" + name;
        for (std::size_t i = dir_.size() + 1; i < path.size(); ++i)
            if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
        std::ofstream(path, std::ios::binary) << text;
    }
    // A source being read: its context is the current one and the top-level one.
    FileContext* open_source(const std::string& name, const std::string& text = "")
    {
        FileContext* ctx = src_push_file(name);
        ctx->in_memory = 1;
        ctx->mem_buffer.assign(text.begin(), text.end());
        ctx->mem_end = text.size();
        g_cur_file = ctx;
        g_cur_file_name = ctx->record->dir + ctx->record->name;
        g_top_file = ctx;
        return ctx;
    }
    std::string abs(const std::string& rel) const { return dir_ + "/" + rel; }
};

}  // namespace

TEST_F(Include, DirectoryList)
{
    incdir_prepend("first");
    incdir_append("last/");
    incdir_prepend("front\\");
    incdir_append(nullptr);
    incdir_append("");
    incdir_prepend("first");
    std::vector<std::string> want = {"front\\", "first/", "last/"};
    EXPECT_EQ(g_include_dirs.items, want);
}

TEST_F(Include, CandidateOrder)
{
    write_file("src/main.c");
    write_file("src/sub/inner.h");
    open_source(abs("src/main.c"));
    FileContext* inner = src_push_file(abs("src/sub/inner.h"));
    g_cur_file = inner;
    incdir_append("inc");
    incdir_append("/abs");
    strlist_append("", &g_include_dirs);  // the current directory, as main appends it

    std::vector<std::string> got;
    inc_candidates("util.h", true, got);
    std::vector<std::string> want = {
        abs("src/sub/util.h"),       // the current file's directory
        abs("src/util.h"),           // every open context, outermost first
        abs("src/sub/util.h"),
        "inc/util.h",                // each include directory
        "/abs/util.h",
        "util.h",
        abs("src/inc/util.h"),       // the top-level source's directory + include directory
        abs("src/abs/util.h"),
        abs("src/util.h"),
        abs("src/sub/inc/util.h"),   // the current file's directory + relative include directory
    };
    EXPECT_EQ(got, want);

    inc_candidates("util.h", false, got);
    want.erase(want.begin(), want.begin() + 3);
    EXPECT_EQ(got, want);

    // a quoted name with a directory is tried as written first
    inc_candidates("x/util.h", true, got);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "x/util.h");
    EXPECT_EQ(got[1], abs("src/x/util.h"));
}

TEST_F(Include, SearchFindsBooksAndRefuses)
{
    write_file("src/main.c");
    write_file("src/util.h");
    write_file("inc/util.h");
    write_file("inc/Only.h");
    write_file("inc/longfile.hpp");
    FileContext* src = open_source(abs("src/main.c"));
    incdir_prepend(abs("inc").c_str());

    struct Case {
        const char* name;
        bool quoted;
        bool result;
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"util.h", true, true, abs("src/util.h"), ""},
        {"util.h", false, true, abs("inc/util.h"), ""},
        {"only.h", false, true, abs("inc/Only.h"), ""},  // on-disk spelling
        {"nope.h", true, false, "", "(1): error: can't find include file nope.h (at or near line 1)\n"},
        {"main.c", true, false, "",
         "(1): warning: recursive call of include file %DIR%/src/main.c\n"},
    };
    for (const Case& cs : cases) {
        std::string name = cs.name;
        bool result = true;
        std::string out = capture([&] { result = inc_find_include_file(name, cs.quoted); });
        std::string msg = cs.message;
        if (auto p = msg.find("%DIR%"); p != std::string::npos) msg.replace(p, 5, dir_);
        if (msg.rfind("(1)", 0) == 0) msg = src->record->dir + src->record->name + msg;
        EXPECT_EQ(result, cs.result) << cs.name;
        EXPECT_EQ(out, msg) << cs.name;
        if (cs.result) {
            EXPECT_EQ(name, cs.path);
        }
    }
    // the found files are listed once each in the source's include list and marked as included
    std::vector<std::string> listed;
    for (IncludeRef* r = g_main_record->includes; r; r = r->next) {
        listed.push_back(r->file->dir + r->file->name);
        EXPECT_EQ(r->count, 0u);
        EXPECT_TRUE(r->file->FLAG & FILE_INCLUDED);
    }
    std::vector<std::string> want = {abs("src/util.h"), abs("inc/util.h"), abs("inc/Only.h")};
    EXPECT_EQ(listed, want);

    // -I*: a missing file is a warning; -I8.3 tries the short form after the first message
    opt_set(opt_include_star);
    opt_set(opt_include_8_3);
    std::string name = "longfilename.hpp";
    std::string out = capture([&] { EXPECT_TRUE(inc_find_include_file(name, true)); });
    EXPECT_EQ(out, src->record->dir + src->record->name +
                       "(1): warning: can't find include file longfilename.hpp (at or near line 1)\n");
    EXPECT_EQ(name, abs("inc/longfile.hpp"));
    name = "missingname.hpp";
    out = capture([&] { EXPECT_FALSE(inc_find_include_file(name, false)); });
    EXPECT_NE(out.find("missingname.hpp (at"), std::string::npos);
    EXPECT_NE(out.find("missingn.hpp (at"), std::string::npos);

    // a file already scanned as a top-level source is noted but not scanned again
    filereg_lookup(abs("src/util.h"))->FLAG |= FILE_SCANNED;
    name = "util.h";
    EXPECT_FALSE(inc_find_include_file(name, true));
}

TEST_F(Include, NamesOfAnyLength)
{
    std::string deep;
    for (int i = 0; i < 30; ++i) deep += "directory_level_" + std::to_string(i) + "/";
    write_file(deep + "header.h");
    write_file("main.c");
    open_source(abs("main.c"));
    std::string name = deep + "header.h";
    ASSERT_GT(name.size(), 500u);
    EXPECT_TRUE(inc_find_include_file(name, true));
    EXPECT_EQ(name, deep + "header.h");  // the candidate found, relative to the working directory
    EXPECT_EQ(g_main_record->includes->file->name, "header.h");
}

TEST_F(Include, TreeAndListWithInclusionCounts)
{
    write_file("a.c");
    write_file("b.c");
    FileRecord* x = filereg_lookup(abs("x.h"));
    FileRecord* y = filereg_lookup(abs("y.h"));
    FileRecord* m = filereg_lookup(abs("m.h"));  // named by a line marker only

    // a.c includes x.h (which includes y.h), then y.h, then x.h again
    open_source(abs("a.c"));
    FileRecord* a = g_main_record;
    auto enter = [](FileRecord* r) {
        inc_note_main_include(r);
        EXPECT_TRUE(inc_count_main_include(r));
        inctree_push(r);
    };
    enter(x);
    enter(y);
    inctree_pop();
    inctree_pop();
    enter(y);
    inctree_pop();
    enter(x);
    inctree_pop();
    inc_note_main_include(m);
    EXPECT_EQ(inc_note_main_include(a), nullptr);
    EXPECT_FALSE(inc_count_main_include(a));
    src_pop_file();
    EXPECT_FALSE(inc_count_main_include(x));  // no source open

    // tree of a.c: x(1){y(2)}, y(3), x(4)
    IncludeNode* root = a->tree;
    ASSERT_NE(root->child, nullptr);
    IncludeNode* n1 = root->child;
    EXPECT_EQ(n1->file, x);
    EXPECT_EQ(n1->id, 1u);
    ASSERT_NE(n1->child, nullptr);
    EXPECT_EQ(n1->child->file, y);
    EXPECT_EQ(n1->child->id, 2u);
    ASSERT_NE(n1->next, nullptr);
    EXPECT_EQ(n1->next->file, y);
    EXPECT_EQ(n1->next->id, 3u);
    ASSERT_NE(n1->next->next, nullptr);
    EXPECT_EQ(n1->next->next->id, 4u);
    EXPECT_EQ(n1->next->next->next, nullptr);
    EXPECT_EQ(inctree_find_by_id(root, 2), n1->child);
    EXPECT_EQ(inctree_find_by_id(root, 4), n1->next->next);
    EXPECT_EQ(inctree_find_by_id(root, 9), nullptr);
    EXPECT_TRUE(inctree_contains_file(root->child, y));
    EXPECT_FALSE(inctree_contains_file(root->child, m));

    // list of a.c in order of first inclusion: x 2, y 2, m 0
    std::vector<std::pair<FileRecord*, std::uint32_t>> list;
    for (IncludeRef* r = a->includes; r; r = r->next) list.push_back({r->file, r->count});
    std::vector<std::pair<FileRecord*, std::uint32_t>> want = {{x, 2}, {y, 2}, {m, 0}};
    EXPECT_EQ(list, want);

    // b.c includes y.h: its own list and tree; ids restart at 1
    open_source(abs("b.c"));
    FileRecord* b = g_main_record;
    enter(y);
    inctree_pop();
    src_pop_file();
    ASSERT_NE(b->tree->child, nullptr);
    EXPECT_EQ(b->tree->child->id, 1u);
    ASSERT_NE(b->includes, nullptr);
    EXPECT_EQ(b->includes->count, 1u);

    // completion: m.h (no node) leaves a's list; x.h gets its direct include y.h with count 0
    inc_build_dependency_lists();
    list.clear();
    for (IncludeRef* r = a->includes; r; r = r->next) list.push_back({r->file, r->count});
    want = {{x, 2}, {y, 2}};
    EXPECT_EQ(list, want);
    ASSERT_NE(x->includes, nullptr);
    EXPECT_EQ(x->includes->file, y);
    EXPECT_EQ(x->includes->count, 0u);
    EXPECT_EQ(x->includes->next, nullptr);
    EXPECT_EQ(y->includes, nullptr);
    EXPECT_EQ(m->includes, nullptr);
}

TEST_F(Include, LineMarkersSwitchFileAndLine)
{
    write_file("main.c");
    write_file("inc.h");
    write_file("\xc3\xa9.h");
    // #line markers as the preprocessors write them: into inc.h at line 12, back to main.c at 40
    std::string text =
        "# 12 \"inc.h\" 1\nint b;\n# 40 \"main.c\" 2\nint c;\n#line 0\nd\n# 3 \"\\303\\251.h\"\ne\n";
    FileContext* top = open_source(abs("main.c"), text);
    FileRecord* main_rec = g_main_record;
    FileRecord* inc = filereg_lookup(abs("inc.h"));

    // reads the marker after its '#' and the rest of the directive line, as the token streams do
    auto directive = [&]() {
        ASSERT_EQ(scan_token(), 1);
        ASSERT_EQ(g_token, "#");
        ASSERT_EQ(scan_token(), 1);
        ASSERT_EQ(inc_line_marker(), 1);
        while (g_token != "\n") ASSERT_EQ(scan_token(), 1);
        g_cur_file->in_directive = 0;
    };
    directive();
    EXPECT_EQ(g_cur_file, &g_marker_context);
    EXPECT_EQ(g_cur_record, inc);
    EXPECT_EQ(g_cur_file_name, abs("inc.h"));
    EXPECT_EQ(g_cur_file->line, 12u);
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_token, "int");
    scan_token();
    scan_token();
    scan_token();  // the newline: inc.h has reached line 13
    EXPECT_TRUE(inc->FLAG & FILE_INCLUDED);

    directive();
    EXPECT_EQ(g_cur_file, top);
    EXPECT_EQ(g_cur_record, main_rec);
    // The lines a marker numbers are no lines of the file it names: its count is its own, booked
    // when its text ends (includefileend), never the line a marker reached.
    EXPECT_EQ(inc->LINES, 0u);
    EXPECT_EQ(top->line, 40u);
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_token, "int");
    scan_token();
    scan_token();
    scan_token();

    directive();  // #line 0 counts as line 1
    EXPECT_EQ(top->line, 1u);
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_token, "d");
    scan_token();

    directive();  // an escaped name books to the file of that name
    EXPECT_EQ(g_cur_record->name, "\xc3\xa9.h");
    EXPECT_EQ(g_cur_record->dir, dir_ + "/");
    EXPECT_EQ(g_cur_file->line, 3u);
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_token, "e");

    // the end of input inside a marker
    g_cur_file = top;
    top->mem_buffer.assign({'#', ' ', '5'});
    top->mem_end = 3;
    top->mem_pos = 0;
    ASSERT_EQ(scan_token(), 1);
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(inc_line_marker(), -1);
}

TEST_F(Include, Reports)
{
    FileRecord* s1 = filereg_lookup("/p/s1.c");
    FileRecord* s2 = filereg_lookup("/p/s2.c");
    FileRecord* h = filereg_lookup("/p/h.h");
    FileRecord* g = filereg_lookup("/p/g.h");
    FileRecord* k = filereg_lookup("/p/k.h");
    s1->FLAG |= FILE_SCANNED;
    s2->FLAG |= FILE_SCANNED;
    h->FLAG |= FILE_SCANNED | FILE_INCLUDED;  // a source included by another is left out
    inc_list_add(s1, h)->count = 3;
    inc_list_add(s1, g)->count = 1;
    inc_list_add(s1, k)->count = 1;
    // s1: h { g }, k
    IncludeNode* nh = inctree_add_child(s1->tree, h, 1);
    inctree_add_child(nh, g, 2);
    inctree_add_child(s1->tree, k, 3);

    const char* saved_box = g_box_chars;
    const char* saved_tree = g_tree_chars;
    g_box_chars = FRAME_CHARS_ASCII;
    g_tree_chars = FRAME_CHARS_ASCII;
    FILE* saved_list = g_out_list;
    g_out_list = std::tmpfile();
    ASSERT_NE(g_out_list, nullptr);
    auto list_text = [&]() {
        std::fflush(g_out_list);
        std::rewind(g_out_list);
        std::string s;
        int ch;
        while ((ch = std::fgetc(g_out_list)) != EOF) s += static_cast<char>(ch);
        std::fclose(g_out_list);
        g_out_list = std::tmpfile();
        return s;
    };
    auto boxed = [](const std::string& title) {
        std::string rule = "+" + std::string(78, '-') + "+";
        std::size_t col = (78 - title.size()) / 2 + 1;
        std::string line(80, ' ');
        line[0] = line[79] = '|';
        line.replace(col, title.size(), title);
        return "\n" + rule + "\n" + line + "\n" + rule + "\n";
    };

    std::string out = capture(rep_include_dependencies);
    EXPECT_EQ(out, "writing source file - include file dependency (option -M)\n");
    EXPECT_EQ(list_text(), boxed("SOURCE FILE - INCLUDE FILE DEPENDENCY (option -M)") +
                               "\n/p/s1.c :\n"
                               "        /p/h.h (3 * included)\n"
                               "        /p/g.h\n"
                               "        /p/k.h\n"
                               "\n/p/s2.c :\n"
                               "        no files included\n"
                               "\n");

    out = capture(rep_include_tree);
    EXPECT_EQ(out, "writing include file hierarchy tree (option -filetree)\n");
    EXPECT_EQ(list_text(), boxed("INCLUDE FILE HIERARCHY TREE (option -filetree)") +
                               "\n/p/s1.c"
                               "\n + /p/h.h"
                               "\n |  + /p/g.h"
                               "\n |"
                               "\n + /p/k.h"
                               "\n"
                               "\n/p/s2.c        no files included\n"
                               "\n");

    // nothing to report: nothing written
    s1->FLAG = s2->FLAG = 0;
    out = capture([] {
        rep_include_dependencies();
        rep_include_tree();
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(list_text(), "");
    std::fclose(g_out_list);
    g_out_list = saved_list;
    g_box_chars = saved_box;
    g_tree_chars = saved_tree;
}

TEST_F(Include, DeepTreesAreBoundedAndFreedWithoutRecursion)
{
    FileRecord* s = filereg_lookup("/q/s.c");
    FileRecord* h = filereg_lookup("/q/h.h");
    s->FLAG |= FILE_SCANNED;
    IncludeNode* n = s->tree;
    for (std::uint32_t i = 1; i <= 10050; ++i) n = inctree_add_child(n, h, i);
    FILE* saved_list = g_out_list;
    g_out_list = std::fopen("/dev/null", "w");
    ASSERT_NE(g_out_list, nullptr);
    capture(rep_include_tree);
    EXPECT_EQ(g_tree_level, 0);
    std::fclose(g_out_list);
    g_out_list = saved_list;

    // a chain far deeper than any stack would take recursively
    IncludeNode* root = inctree_new_root(h);
    n = root;
    for (std::uint32_t i = 1; i <= 200000; ++i) n = inctree_add_child(n, h, i);
    EXPECT_EQ(inctree_find_by_id(root, 200000), n);
    tree_free(root);
}

// A relative marker name is looked for as written (from the current folder; a name without a
// folder beside the file that holds the marker first), then from the folder of that file and
// from each folder above it; found nowhere, it stays as written.
TEST_F(Include, RelativeMarkerNamesAreFoundFromTheHolderAndAbove)
{
    for (const char* f : {"proj/src/lexer.c", "proj/src/lexer.l", "proj/gen/p.y", "here.y", "proj/src/here.y"})
        write_file(f);
    open_source(abs("proj/src/lexer.c"));
    const std::pair<std::string, std::string> cases[] = {
        {"src/lexer.l", "proj/src/lexer.l"},  // from the folder above the holder's
        {"lexer.l", "proj/src/lexer.l"},      // from the holder's folder
        {"gen/p.y", "proj/gen/p.y"},
        {"../gen/p.y", "proj/gen/p.y"},
        {"here.y", "proj/src/here.y"},        // beside the holder
        {"./here.y", "here.y"},               // as written comes before the holder's folder
        {"gen/gone.y", "gen/gone.y"},         // found nowhere: as written
        {abs("proj/gen/p.y"), "proj/gen/p.y"},
    };
    for (const auto& [name, want] : cases) {
        std::string n = name;
        inc_find_marker_file(n);
        const FileRecord* r = filereg_lookup(n);
        EXPECT_EQ(r->dir + r->name, abs(want)) << name;
    }
}
