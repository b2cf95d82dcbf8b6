// The class passes: derived lists from the base lists (interfaces included, each pair once, also
// when the pass runs twice), heights and depths of chains, multiple inheritance and cycles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "report/entity.h"
#include "vek/class_passes.h"
#include "vek/type_table.h"

namespace {

// The type and string tables and the current-file globals are shared by the whole process, so each
// test starts and ends with them emptied. A test registers its types with cls, links them with
// derive, then calls build before it reads derived lists, heights or depths.
class ClassPasses : public ::testing::Test {
protected:
    FileContext ctx;
    std::vector<EntityEntry*> array;

    void SetUp() override
    {
        type_free_all();
        str_free_all();
        g_cur_file_name = "/src/c.h";
        ctx.line = 1;
        g_cur_file = &ctx;
    }
    void TearDown() override
    {
        type_free_all();
        str_free_all();
        // ctx is a member of the fixture and dies with it, so the global pointer must not outlive
        // the test.
        g_cur_file = nullptr;
        g_cur_file_name.clear();
    }
    static TypeEntry* cls(const char* name, std::uint32_t kind = TK_CLASS)
    {
        std::string n = name;
        return type_find_or_add(n, kind);
    }
    // The base is given by its text, which must carry the same keyword as the registered name
    // ("class P", not "P") to reach that entry.
    static void derive(TypeEntry* owner, const char* base, const char* access = "public")
    {
        type_add_base(owner, base, access);
    }
    void build()
    {
        // RunningTwiceAddsNothing passes this array to the pass again after build, so it stays
        // filled until the next build.
        array.clear();
        for (std::uint32_t c = 0; c < kNameChains; ++c)
            for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry()) array.push_back(e);
        // Sorting makes the order independent of the hash chains. The cycle tests need this: the
        // values 3 and 4 for Q and P depend on which is measured first.
        entity_sort(array, cmp_entry_by_name);
        cls_build_derived_lists(array);
        cls_compute_heights(array);
        cls_compute_depths(array);
    }
    // Keeps list order and repeats, so comparing the result checks both the order and that no pair
    // was added twice.
    static std::vector<std::string> derived_names(TypeEntry* e)
    {
        std::vector<std::string> out;
        for (DerivedNode* d = e->tdef()->derived; d; d = d->next) out.push_back(d->derived->name);
        return out;
    }
};

}  // namespace

TEST_F(ClassPasses, ChainGivesHeightsDownAndDepthsUp)
{
    TypeEntry* p = cls("class P");
    TypeEntry* q = cls("class Q");
    TypeEntry* r = cls("class R");
    derive(q, "class P");
    derive(r, "class Q");
    build();
    EXPECT_EQ(derived_names(p), std::vector<std::string>{"class Q"});
    EXPECT_EQ(derived_names(q), std::vector<std::string>{"class R"});
    EXPECT_TRUE(derived_names(r).empty());
    // Both measures count the class itself: the leaf R has height 1, Q 2 and P 3, while depth runs
    // from 1 at the root P to 3 at R.
    EXPECT_EQ(p->tdef()->inh_height, 3u);
    EXPECT_EQ(q->tdef()->inh_height, 2u);
    EXPECT_EQ(r->tdef()->inh_height, 1u);
    EXPECT_EQ(p->tdef()->inh_depth, 1u);
    EXPECT_EQ(q->tdef()->inh_depth, 2u);
    EXPECT_EQ(r->tdef()->inh_depth, 3u);
}

TEST_F(ClassPasses, DiamondTakesTheLongerPath)
{
    // A <- B <- D, A <- D directly, C <- D: D's depth follows B, A's height follows B.
    TypeEntry* a = cls("class A");
    TypeEntry* b = cls("class B");
    TypeEntry* c = cls("class C");
    TypeEntry* d = cls("class D");
    derive(b, "class A");
    derive(d, "class A");
    derive(d, "class B", "protected virtual");
    derive(d, "class C");
    build();
    // The extra parentheses stop the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(derived_names(a), (std::vector<std::string>{"class B", "class D"}));
    // Through D directly A would get 2; through B (height 2) it gets 3, and the larger wins.
    EXPECT_EQ(a->tdef()->inh_height, 3u);
    EXPECT_EQ(c->tdef()->inh_height, 2u);
    // The candidates are 2 through A, 2 through C and 3 through B.
    EXPECT_EQ(d->tdef()->inh_depth, 3u);
    EXPECT_EQ(b->tdef()->inh_depth, 2u);
    EXPECT_EQ(c->tdef()->inh_depth, 1u);
}

TEST_F(ClassPasses, InterfacesKeepTheirBasesAndStructsCount)
{
    TypeEntry* i1 = cls("interface I1", TK_INTERFACE);
    TypeEntry* i2 = cls("interface I2", TK_INTERFACE);
    TypeEntry* s = cls("struct S", TK_STRUCT);
    derive(i2, "interface I1");
    derive(s, "interface I2");
    build();
    EXPECT_EQ(derived_names(i1), std::vector<std::string>{"interface I2"});
    EXPECT_EQ(derived_names(i2), std::vector<std::string>{"struct S"});
    // I1, I2 and S make three levels although the kinds differ.
    EXPECT_EQ(i1->tdef()->inh_height, 3u);
    EXPECT_EQ(s->tdef()->inh_depth, 3u);
}

TEST_F(ClassPasses, RunningTwiceAddsNothing)
{
    TypeEntry* p = cls("class P");
    derive(cls("class Q"), "class P");
    build();
    // The lists from build are still in place; a pass that appended blindly would give "class Q"
    // twice.
    cls_build_derived_lists(array);
    EXPECT_EQ(derived_names(p), std::vector<std::string>{"class Q"});
}

TEST_F(ClassPasses, MutualDerivationEndsWithHeightsOfAtLeastTwo)
{
    TypeEntry* p = cls("class P");
    TypeEntry* q = cls("class Q");
    derive(p, "class Q");
    derive(q, "class P");
    build();
    // P is measured first (name order): Q is entered, finds P in progress and gives it 2, so
    // Q becomes 3 and then P 4; the depths go the same way.
    EXPECT_EQ(q->tdef()->inh_height, 3u);
    EXPECT_EQ(p->tdef()->inh_height, 4u);
    EXPECT_EQ(q->tdef()->inh_depth, 3u);
    EXPECT_EQ(p->tdef()->inh_depth, 4u);
}

TEST_F(ClassPasses, SelfDerivationTerminates)
{
    TypeEntry* p = cls("class P");
    derive(p, "class P");
    build();
    // P in progress meets itself: 2, then 2 + 1.
    EXPECT_EQ(p->tdef()->inh_height, 3u);
    EXPECT_EQ(p->tdef()->inh_depth, 3u);
}

// A walk recursing once per level would need about 100000 nested calls here.
TEST_F(ClassPasses, LongChainNeedsNoDeepStack)
{
    const int n = 100000;
    std::vector<TypeEntry*> chain;
    for (int i = 0; i < n; ++i) chain.push_back(cls(("class C" + std::to_string(i)).c_str()));
    // Starts at 1 because C0 is the root and has no base.
    for (int i = 1; i < n; ++i) derive(chain[i], chain[i - 1]->name.c_str());
    build();
    EXPECT_EQ(chain[0]->tdef()->inh_height, static_cast<std::uint32_t>(n));
    EXPECT_EQ(chain[n - 1]->tdef()->inh_depth, static_cast<std::uint32_t>(n));
}
