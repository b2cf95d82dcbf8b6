// The calltree's supporting passes over small scanned sources: call counts, call depths (also
// over chains far deeper than the program's stack would allow), the comparators, the kind
// letters, the once-only completion of the model and the depth bound of the tree printer.
#include "wuf/hierarchy.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/tree.h"
#include "wuf/cmd_items.h"
#include "wuf/report_driver.h"
#include "wuf/wuf_levels.h"
#include "wuf_fixture.h"

namespace {

class Calltree : public WufTest {
protected:
    // The array the driver builds: every entry, in name order.
    std::vector<EntityEntry*> sorted()
    {
        std::vector<EntityEntry*> a;
        for (std::uint32_t c = 0; c < kNameChains; ++c)
            for (EntityEntry* e = g_entity_table[c]; e; e = e->next) a.push_back(e);
        entity_sort(a, cmp_entry_by_name);
        return a;
    }
    static std::uint32_t depth(const std::string& name) { return def(name)->level; }
};

TEST_F(Calltree, CallCountsPerCallerAndCallee)
{
    scan("c.c",
         "void g() {}\n"
         "void f() { g(); g(); g(); }\n"
         "void h() { g(); f(); }\n");
    std::vector<EntityEntry*> a = sorted();
    g_graph_nodes = 0;
    g_graph_connections = 0;
    rpt_count_calls(a);
    EXPECT_EQ(def("g")->calls_to, 4u);
    EXPECT_EQ(def("f")->calls_to, 1u);
    EXPECT_EQ(def("h")->calls_to, 0u);
    // g's callers in name order: f with its three calls, h with one.
    CallerNode* u = def("g")->used_by;
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->user->name, "f");
    EXPECT_EQ(u->count, 3u);
    ASSERT_NE(u->next, nullptr);
    EXPECT_EQ(u->next->user->name, "h");
    EXPECT_EQ(u->next->count, 1u);
    EXPECT_EQ(def("f")->call_sites, 3u);
    EXPECT_EQ(def("h")->call_sites, 2u);
    EXPECT_EQ(g_graph_nodes, 3u);
    EXPECT_EQ(g_graph_connections, 3ul);  // f->g, h->g, h->f
}

TEST_F(Calltree, CallDepths)
{
    scan("d.c",
         "void b() {}\n"
         "void a() { b(); }\n"
         "void c() {}\n"
         "int main() { a(); c(); return 0; }\n"
         "void self() { self(); }\n"
         "void p() { q(); }\n"
         "void q() { p(); b(); }\n");
    std::vector<EntityEntry*> a = sorted();
    level_compute_all(a);
    struct Case {
        const char* name;
        std::uint32_t depth;
    };
    // p and q are reached only through their cycle: p is computed first, so q sees p on the
    // descent (2) and gets 3, and p one more.
    const Case cases[] = {{"b", 1}, {"a", 2}, {"c", 1}, {"main", 3}, {"self", 3}, {"q", 3}, {"p", 4}};
    for (const Case& c : cases) EXPECT_EQ(depth(c.name), c.depth) << c.name;
}

TEST_F(Calltree, DepthOfAChainDeeperThanTheStack)
{
    const int n = 100000;
    std::string text;
    for (int i = 0; i < n; ++i) text += "void f" + std::to_string(i) + "() { f" + std::to_string(i + 1) + "(); }\n";
    scan("chain.c", text);
    std::vector<EntityEntry*> a = sorted();
    level_compute_all(a);
    EXPECT_EQ(depth("f0"), static_cast<std::uint32_t>(n + 1));
    EXPECT_EQ(depth("f" + std::to_string(n)), 1u);
}

TEST_F(Calltree, TreeDepthStaysInsideTheLevelStack)
{
    // Without a -d limit the printer still stops at the last level of the margin stack.
    const int n = TREE_MAX_LEVELS + 50;
    std::string text;
    for (int i = 0; i < n; ++i) text += "void f" + std::to_string(i) + "() { f" + std::to_string(i + 1) + "(); }\n";
    scan("deep.c", text);
    std::vector<EntityEntry*> a = sorted();
    rpt_count_calls(a);
    level_compute_all(a);
    FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    g_out_list = sink;
    g_max_nest = 0xFFFFFFFFu;
    g_xref_counter = 0;
    ::testing::internal::CaptureStdout();
    hier_print_function(find("f0"));
    ::testing::internal::GetCapturedStdout();
    g_out_list = nullptr;
    std::fclose(sink);
    // The root and one item on each of the levels 0 .. TREE_MAX_LEVELS - 1.
    EXPECT_EQ(g_xref_counter, static_cast<std::uint32_t>(TREE_MAX_LEVELS + 1));
    EXPECT_EQ(def("f" + std::to_string(TREE_MAX_LEVELS))->item_number,
              static_cast<std::uint32_t>(TREE_MAX_LEVELS + 1));
    EXPECT_EQ(def("f" + std::to_string(TREE_MAX_LEVELS + 1))->item_number, 0u);
    EXPECT_EQ(g_path_head, nullptr);
}

TEST_F(Calltree, NameOrder)
{
    write("x.c", "int Alpha() { return 0; }\n");
    write("y.c", "\n\nstatic int alpha() { return 0; }\nint beta() { return 0; }\n");
    write("z.c", "static int alpha() { return 0; }\nstatic int alpha_() { return 0; }\n");
    scan_file(path("x.c"));
    scan_file(path("y.c"));
    scan_file(path("z.c"));
    std::vector<std::string> got;
    for (EntityEntry* e : sorted())
        got.push_back(e->name + "/" + fdef(e)->type_text + "/" + e->def->file->name);
    // Names fold case first; equal names go by type text, then by file name.
    const std::vector<std::string> want = {"Alpha/int/x.c", "alpha/static int/y.c",
                                           "alpha/static int/z.c", "alpha_/static int/z.c",
                                           "beta/int/y.c"};
    EXPECT_EQ(got, want);
}

TEST_F(Calltree, SecondaryOrdersFallBackToTheName)
{
    scan("o.c",
         "void b() { c(); }\n"
         "void a() { c(); c(); }\n"
         "void c() {}\n");
    std::vector<EntityEntry*> v = sorted();
    rpt_count_calls(v);
    level_compute_all(v);
    auto names = [&](int (*cmp)(const void*, const void*)) {
        entity_sort(v, cmp);
        std::string s;
        for (EntityEntry* e : v) s += e->name;
        return s;
    };
    EXPECT_EQ(names(cmp_entry_by_calls), "abc");  // 0, 0, 3
    EXPECT_EQ(names(cmp_entry_by_line), "bac");
    EXPECT_EQ(names(cmp_entry_by_level), "cab");  // 1, 2, 2
}

TEST_F(Calltree, KindLetters)
{
    struct Case {
        std::uint32_t kind;
        int flavour;
        const char* text;
    };
    const Case cases[] = {
        {0, FLAVOUR_LIST, ""},
        {FK_FUNCPTR | FK_STATIC, FLAVOUR_LIST, ""},
        {FK_DEFINED, FLAVOUR_LIST, "<D>"},
        {FK_CALLED | FK_DEFINED, FLAVOUR_LIST, "<DC>"},
        {FK_LINK, FLAVOUR_LIST, "<M>"},
        {FK_LIBRARY | FK_ASM | FK_CALLED | FK_PROTOTYPE | FK_MACRO | FK_DEFINED, FLAVOUR_LIST,
         "<DMPCAL>"},
        {FK_DEFINED | FK_CALLED, FLAVOUR_HTML, "&lt;DC&gt;"},
        {FK_PROTOTYPE, FLAVOUR_RTF, "<P>"},
    };
    for (const Case& c : cases) EXPECT_STREQ(func_kind_letters(c.kind, c.flavour), c.text) << c.kind;
}

TEST_F(Calltree, CommandLineRelationsAreAppliedOnce)
{
    opt_calldef("run,step");
    rpt_complete_model();
    rpt_complete_model();
    EXPECT_EQ(callees("run"), "step");
    ASSERT_NE(def("run"), nullptr);
    // The pseudo file came in after no sort had numbered it; it is sorted in with its flag.
    FileRecord* f = def("run")->file;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->dir, kUserDefinedName);
    EXPECT_NE(f->id, 0u);
    EXPECT_TRUE(f->FLAG & FILE_NAME_SHARED);
}

}  // namespace
