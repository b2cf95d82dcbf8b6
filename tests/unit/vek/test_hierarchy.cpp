// The data-type tree and its reverse in the list file: numbering, back-references, recursion,
// the -NOREL, -R, -f and -d forms, the top-level item selection and the depth bound of the margins.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "common/tree.h"
#include "report/entity.h"
#include "vek/hierarchy.h"
#include "vek/model_passes.h"
#include "vek/ref_print.h"
#include "vek/report_driver.h"
#include "vek/report_driver_internal.h"
#include "vek/type_table.h"

namespace {

const char kTreeHead[] = "[related options: -m -a -f -i -V -l -S -Q -D -d -F]\n\n";

class Hierarchy : public ::testing::Test {
protected:
    FileContext ctx;
    FILE* saved_list = nullptr;
    std::uint32_t saved_a = 0, saved_b = 0, saved_c = 0;

    void SetUp() override
    {
        saved_a = g_option_flags_a;
        saved_b = g_option_flags_b;
        saved_c = g_option_flags_c;
        reset_model();
        saved_list = g_out_list;
        g_out_list = std::tmpfile();
        g_tree_chars = FRAME_CHARS_ASCII;
        g_box_chars = FRAME_CHARS_ASCII;
    }
    void TearDown() override
    {
        std::fclose(g_out_list);
        g_out_list = saved_list;
        type_free_all();
        str_free_all();
        g_option_flags_a = saved_a;
        g_option_flags_b = saved_b;
        g_option_flags_c = saved_c;
        g_max_nest = 9999;
        g_start_name.clear();
        strlist_free(&g_search_names);
        g_cur_file = nullptr;
        g_cur_file_name.clear();
        g_tree_chars = TREE_CHARS_CP437;
        g_box_chars = BOX_CHARS_CP437;
    }
    void reset_model()
    {
        type_free_all();
        str_free_all();
        g_warn_mask = 0x3F;
        g_option_flags_a = g_option_flags_b = g_option_flags_c = 0;
        opt_set(opt_x);
        opt_set(opt_r);
        g_max_nest = 9999;
        g_xref_counter = 0;
        g_items_numbered = 0;
        g_start_name.clear();
        strlist_free(&g_search_names);
        g_cur_file_name = "/src/a.h";
        g_cur_file = &ctx;
        ctx.line = 1;
    }
    void at(std::uint32_t line) { ctx.line = line; }
    static TypeEntry* agg(const char* name)
    {
        std::string n = name;
        return type_find_or_add(n, TK_BODY);
    }
    static void member(TypeEntry* owner, const char* type, const char* name,
                       std::uint32_t access = ACC_NONE)
    {
        std::string t = type;
        type_add_member(t, name, owner, access, 0);
    }
    // Everything the driver wrote after the hierarchy title, up to the summary box.
    std::string tree()
    {
        std::fflush(g_out_list);
        std::rewind(g_out_list);
        std::string all;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, g_out_list)) > 0) all.append(buf, n);
        std::size_t at = all.find(kTreeHead);
        if (at == std::string::npos) return "<no tree>" + all;
        std::string rest = all.substr(at + sizeof kTreeHead - 1);
        std::size_t box = rest.find("\n+" + std::string(78, '-') + "+\n");
        return box == std::string::npos ? rest : rest.substr(0, box + 1);
    }
    std::string run()
    {
        testing::internal::CaptureStdout();
        rpt_run_reports();
        testing::internal::GetCapturedStdout();
        return tree();
    }
    // struct P { int x; int y; };  struct L { struct P a; struct P b; };
    void shared_model()
    {
        at(1);
        TypeEntry* p = agg("struct P");
        member(p, "int", "x");
        member(p, "int", "y");
        at(2);
        TypeEntry* l = agg("struct L");
        member(l, "struct P", "a");
        member(l, "struct P", "b");
    }
};

}  // namespace

TEST_F(Hierarchy, SharedTypeIsExpandedOnceThenReferenced)
{
    shared_model();
    EXPECT_EQ(run(),
              "int  (1) <B> <a.h, 1>\n"
              "\n"
              "struct L  (2) <S> <a.h, 2>\n"
              " + a -- struct P  (3) <S> <a.h, 1>\n"
              " |       + x -- int\n"
              " |       + y -- int\n"
              " |\n"
              " + b -- struct P  ...relations shown at (3)\n"
              "\n"
              "struct P  ...relations shown at (3)\n"
              "\n"
              "\n");
    EXPECT_EQ(g_xref_counter, 3u);
    EXPECT_EQ(g_items_numbered, 3u);
}

TEST_F(Hierarchy, NoRelExpandsEveryTimeOffThePath)
{
    shared_model();
    opt_set(opt_no_rel);
    EXPECT_EQ(run(),
              "int  (1) <B> <a.h, 1>\n"
              "\n"
              "struct L  (2) <S> <a.h, 2>\n"
              " + a -- struct P  (3) <S> <a.h, 1>\n"
              " |       + x -- int\n"
              " |       + y -- int\n"
              " |\n"
              " + b -- struct P  (3) <S> <a.h, 1>\n"
              "         + x -- int\n"
              "         + y -- int\n"
              "\n"
              "struct P  (3) <S> <a.h, 1>\n"
              " + x -- int\n"
              " + y -- int\n"
              "\n"
              "\n");
    EXPECT_EQ(g_xref_counter, 3u);
    EXPECT_EQ(g_items_numbered, 5u);
}

TEST_F(Hierarchy, TypeReachedBelowItselfIsARecursiveDeclaration)
{
    // struct N { int v; struct N *next; } as the parser records it: the star stays with the name.
    at(5);
    TypeEntry* n = agg("struct N");
    member(n, "int", "v");
    member(n, "struct N", "*next");
    EXPECT_EQ(run(),
              "int  (1) <B> <a.h, 5>\n"
              "\n"
              "struct N  (2) <S> <a.h, 5>\n"
              " + v ------ int\n"
              " + *next -- struct N  ...recursive declaration of (2)\n"
              "\n"
              "\n");
}

TEST_F(Hierarchy, ReverseTreeListsUsersBelowEachType)
{
    shared_model();
    opt_set(opt_reverse);
    EXPECT_EQ(run(),
              "int  (1) <B> <a.h, 1>\n"
              " + struct P  (2) <S> <a.h, 1>\n"
              "     + struct L  (3) <S> <a.h, 2>\n"
              "\n"
              "struct L  ...relations shown at (3)\n"
              "\n"
              "struct P  ...relations shown at (2)\n"
              "\n"
              "\n");
}

TEST_F(Hierarchy, NestingLimitNumbersButDoesNotExpandDeeperTypes)
{
    // -d2: rows for the top item and one level below it.
    at(3);
    TypeEntry* q = agg("struct Q");
    member(q, "int", "z");
    at(1);
    TypeEntry* p = agg("struct P");
    member(p, "struct Q", "q");
    at(2);
    TypeEntry* l = agg("struct L");
    member(l, "struct P", "a");
    g_max_nest = 1;
    EXPECT_EQ(run(),
              "int  (1) <B> <a.h, 3>\n"
              "\n"
              "struct L  (2) <S> <a.h, 2>\n"
              " + a -- struct P  (3) <S> <a.h, 1>\n"
              "         + q -- struct Q  (4) <S> <a.h, 3>\n"
              "\n"
              "struct P  ...relations shown at (3)\n"
              "\n"
              "struct Q  ...relations shown at (4)\n"
              "\n"
              "\n");
}

TEST_F(Hierarchy, ShortFormAndPlainLeavesAndClassAccess)
{
    // A class owner shows the access words; a plain leaf without -a is not an item; -f keeps the
    // markers but drops the rows.
    at(7);
    TypeEntry* c = agg("class K");
    c->def->kind |= TK_CLASS;
    member(c, "int", "a", ACC_PRIVATE);
    member(c, "HANDLE", "h", ACC_PROTECTED);
    member(c, "int", "b", ACC_PUBLIC);
    const std::string full =
        "class K  (1) <C> <a.h, 7>\n"
        " + a -- int  <private>\n"
        " + h -- HANDLE  <protected>\n"
        " + b -- int  <public>\n"
        "\n"
        "HANDLE  (2) <a.h, 7>\n"
        "\n"
        "int  (3) <B> <a.h, 7>\n"
        "\n"
        "\n";
    // HANDLE is plain: an item only with -a, as a used type.
    opt_set(opt_list_all);
    EXPECT_EQ(run(), full);

    SetUp();
    at(7);
    c = agg("class K");
    c->def->kind |= TK_CLASS;
    member(c, "int", "a", ACC_PRIVATE);
    member(c, "HANDLE", "h", ACC_PROTECTED);
    member(c, "int", "b", ACC_PUBLIC);
    opt_set(opt_short_form);
    EXPECT_EQ(run(),
              "class K  (1) <C> <a.h, 7>\n"
              "\n"
              "int  (2) <B> <a.h, 7>\n"
              "\n"
              "\n");
}

TEST_F(Hierarchy, SearchNamesComeFirstAndAgainAsBackReferences)
{
    shared_model();
    strlist_append("struct P", &g_search_names);
    opt_set(opt_search);
    EXPECT_EQ(run(),
              "struct P  (1) <S> <a.h, 1>\n"
              " + x -- int\n"
              " + y -- int\n"
              "\n"
              "struct P  ...relations shown at (1)\n"
              "\n"
              "\n");
}

TEST_F(Hierarchy, StartItemAndTopmostStart)
{
    shared_model();
    g_start_name = "struct P";
    opt_set(opt_start_name);
    opt_set(opt_short_form);
    EXPECT_EQ(run(),
              "struct P  (1) <S> <a.h, 1>\n"
              "\n"
              "int  (2) <B> <a.h, 1>\n"
              "\n"
              "struct L  (3) <S> <a.h, 2>\n"
              "\n"
              "struct P  ...relations shown at (1)\n"
              "\n"
              "\n");

    // -m+ starts with the deepest type: struct L (level 3).
    SetUp();
    shared_model();
    g_start_name = "+";
    opt_set(opt_start_name);
    opt_set(opt_short_form);
    EXPECT_EQ(run(),
              "struct L  (1) <S> <a.h, 2>\n"
              "\n"
              "int  (2) <B> <a.h, 1>\n"
              "\n"
              "struct L  ...relations shown at (1)\n"
              "\n"
              "struct P  (3) <S> <a.h, 1>\n"
              "\n"
              "\n");
}

TEST_F(Hierarchy, EmptyTableWritesNothing)
{
    testing::internal::CaptureStdout();
    rpt_run_reports();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no items found\n");
    EXPECT_EQ(tree(), "<no tree>");
}

TEST_F(Hierarchy, DeepChainStopsAtTheLastMarginLevel)
{
    // struct S0 { struct S1 m; } ... struct S10005 { int v; }: the rows reach the last level of the
    // margin stack and no further, whatever the nesting limit says.
    constexpr int kDepth = 10005;
    std::vector<TypeEntry*> chain;
    for (int i = 0; i <= kDepth; ++i) chain.push_back(agg(("struct S" + std::to_string(i)).c_str()));
    for (int i = 0; i < kDepth; ++i) member(chain[i], chain[i + 1]->name.c_str(), "m");
    member(chain[kDepth], "int", "v");
    rpt_prepare_entries();
    model_classify_kinds();
    // A nesting limit beyond the margin stack (-d stops at 9998, but nothing else holds it there).
    g_max_nest = 0xFFFFFFFFu;
    // The margins of such a tree grow to tens of thousands of columns: not worth writing.
    FILE* list = g_out_list;
    g_out_list = nullptr;
    testing::internal::CaptureStdout();
    hier_print_type(chain[0]);
    testing::internal::GetCapturedStdout();
    g_out_list = list;
    EXPECT_EQ(g_tree_level, 0);
    // Rows of S9999's members stand at level 9999: S10000 is numbered, S10001 is not reached.
    EXPECT_NE(chain[10000]->def->item_number, 0u);
    EXPECT_EQ(chain[10001]->def->item_number, 0u);
}
