// The entity view's services: the path list, VEK's sort orders, nesting levels on small type
// graphs (with a self-reference and a cycle) and the listing of further names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/optbits.h"
#include "common/strtab.h"
#include "report/entity.h"
#include "report/entity_internal.h"
#include "vek/type_table.h"
#include "vek/vek_compare.h"
#include "vek/vek_compare_internal.h"

namespace {

TEST(PathList, PushLacksAndTruncate)
{
    EntityEntry a, b, c, d;
    PathNode* head = nullptr;
    PathNode* tail = nullptr;
    path_push(&a, &head, &tail);
    path_push(&b, &head, &tail);
    path_push(&c, &head, &tail);
    ASSERT_EQ(head->entry, &a);
    ASSERT_EQ(tail->entry, &c);
    EXPECT_EQ(tail->prev->prev, head);
    EXPECT_EQ(head->next->next, tail);

    EXPECT_TRUE(path_lacks(&a, nullptr, false));
    EXPECT_FALSE(path_lacks(&a, tail, false));   // the recursion test of the tree printers
    EXPECT_TRUE(path_lacks(&a, head->next, true));
    EXPECT_FALSE(path_lacks(&c, head, true));
    EXPECT_TRUE(path_lacks(&d, tail, false));

    path_truncate_after(tail);
    path_truncate_after(nullptr);
    EXPECT_EQ(head->next->next, tail);

    // Popping the subtree of b: free the node after the old tail, which becomes the tail again.
    PathNode* old_tail = head;
    path_truncate_after(old_tail);
    EXPECT_EQ(head->next, nullptr);
    tail = old_tail;
    path_push(&d, &head, &tail);
    EXPECT_EQ(head->next, tail);
    EXPECT_EQ(tail->prev, head);
    path_free(&head, &tail);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(tail, nullptr);
}

struct Item {
    const char* name;
    const char* file;
    std::uint32_t line, calls, level;
};

class Compare : public ::testing::Test {
protected:
    std::vector<FileRecord> files;
    std::vector<EntityDef> defs;
    std::vector<EntityEntry> entries;

    std::vector<std::string> sorted(const std::vector<Item>& items, int (*cmp)(const void*, const void*))
    {
        files.assign(items.size(), FileRecord());
        defs.assign(items.size(), EntityDef());
        entries.assign(items.size(), EntityEntry());
        std::vector<EntityEntry*> array;
        for (std::size_t i = 0; i < items.size(); ++i) {
            files[i].name = items[i].file;
            files[i].dir = "/z/";
            defs[i].file = &files[i];
            defs[i].line = items[i].line;
            defs[i].calls_to = items[i].calls;
            defs[i].level = items[i].level;
            entries[i].name = items[i].name;
            entries[i].def = &defs[i];
            array.push_back(&entries[i]);
        }
        entity_sort(array, cmp);
        std::vector<std::string> out;
        for (EntityEntry* e : array)
            out.push_back(e->name + "@" + e->def->file->name + ":" + std::to_string(e->def->line));
        return out;
    }
};

TEST_F(Compare, ByNameFoldsCaseThenFileNameThenLine)
{
    std::vector<Item> items = {
        {"node", "b.h", 5, 0, 0},  {"Node", "a.h", 9, 0, 0},   {"Node", "A.c", 3, 0, 0},
        {"abc", "x.h", 1, 0, 0},   {"ab", "x.h", 1, 0, 0},     {"_x", "x.h", 1, 0, 0},
        {"ABD", "x.h", 1, 0, 0},   {"node", "b.h", 2, 0, 0},   {"\xe9t\xe9", "x.h", 1, 0, 0},
        {"zz", "x.h", 1, 0, 0},
    };
    EXPECT_EQ(sorted(items, cmp_entry_by_name),
              (std::vector<std::string>{"_x@x.h:1", "ab@x.h:1", "abc@x.h:1", "ABD@x.h:1",
                                        "Node@A.c:3", "Node@a.h:9", "node@b.h:2", "node@b.h:5",
                                        "zz@x.h:1", "\xe9t\xe9@x.h:1"}));

    EXPECT_LT(cmp_text_fold("_", "A"), 0);
    EXPECT_EQ(cmp_text_fold("MiXeD", "mixed"), 0);
    EXPECT_LT(cmp_text_fold("b", "B_"), 0);  // a prefix comes first
}

TEST_F(Compare, ByCountLineAndLevelFallBackToTheName)
{
    std::vector<Item> items = {
        {"c", "x.h", 30, 2, 1}, {"a", "x.h", 20, 2, 3}, {"b", "x.h", 10, 0, 3}, {"d", "x.h", 20, 7, 0},
    };
    EXPECT_EQ(sorted(items, cmp_entry_by_calls),
              (std::vector<std::string>{"b@x.h:10", "a@x.h:20", "c@x.h:30", "d@x.h:20"}));
    EXPECT_EQ(sorted(items, cmp_entry_by_line),
              (std::vector<std::string>{"b@x.h:10", "a@x.h:20", "d@x.h:20", "c@x.h:30"}));
    EXPECT_EQ(sorted(items, cmp_entry_by_level),
              (std::vector<std::string>{"d@x.h:20", "c@x.h:30", "a@x.h:20", "b@x.h:10"}));

    // Counts beyond 2^31 still order as numbers.
    std::vector<Item> big = {{"a", "x.h", 1, 0x90000000u, 0}, {"b", "x.h", 1, 1, 0}};
    EXPECT_EQ(sorted(big, cmp_entry_by_calls), (std::vector<std::string>{"b@x.h:1", "a@x.h:1"}));
}

// Type graphs built through the type table, as the parser builds them.
class Levels : public ::testing::Test {
protected:
    FileContext ctx;

    void SetUp() override
    {
        type_free_all();
        str_free_all();
        opt_clear(opt_cplusplus);
        g_cur_file_name = "/src/t.h";
        g_cur_file = &ctx;
        ctx.line = 1;
    }
    void TearDown() override
    {
        g_sorted_entities.clear();
        type_free_all();
        str_free_all();
        g_cur_file = nullptr;
        g_cur_file_name.clear();
    }
    static TypeEntry* type(const char* name) { return type_find_or_add(std::string_view(name), TK_PLAIN); }
    static void member(const char* owner, const char* type_text, const char* name)
    {
        std::string t = type_text;
        type_add_member(t, name, type(owner), 0, 0);
    }
    // Every entry of the table in name order, levels computed.
    static void compute()
    {
        g_sorted_entities.clear();
        for (std::uint32_t c = 0; c < kNameChains; ++c)
            for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry()) g_sorted_entities.push_back(e);
        entity_sort(g_sorted_entities, cmp_entry_by_name);
        level_compute_all(g_sorted_entities);
    }
    static std::uint32_t level(const char* name) { return type_lookup(name)->def->level; }
};

TEST_F(Levels, DepthOfMemberTypes)
{
    member("struct A", "struct B", "b");
    member("struct A", "int", "n");
    member("struct B", "struct C", "c1");
    member("struct B", "struct C", "c2");
    member("struct B", "struct C", "c3");
    member("struct C", "int", "x");
    type("struct E");
    compute();
    EXPECT_EQ(level("int"), 1u);
    EXPECT_EQ(level("struct E"), 1u);
    EXPECT_EQ(level("struct C"), 2u);
    EXPECT_EQ(level("struct B"), 3u);  // a run of members of one type counts once
    EXPECT_EQ(level("struct A"), 4u);
    for (EntityEntry* e : g_sorted_entities) EXPECT_EQ(e->def->mark, 0u) << e->name;
}

TEST_F(Levels, SelfReferenceAndCycle)
{
    member("struct L", "struct L", "self");
    member("struct L", "int", "v");
    // A and B contain each other; both are used, so A (first in name order) is computed first.
    member("struct A", "struct B", "b");
    member("struct B", "struct A", "a");
    compute();
    EXPECT_EQ(level("struct L"), 3u);  // its own reference counts as 2 while it is on the path
    EXPECT_EQ(level("struct B"), 3u);  // computed with A counting as 2
    EXPECT_EQ(level("struct A"), 4u);  // B's level plus 1
}

TEST_F(Levels, LongChainOfMemberTypes)
{
    // Each type holds the next one: the walk must not need a stack frame per link.
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        std::string owner = "struct t" + std::to_string(i);
        std::string next = "struct t" + std::to_string(i + 1);
        member(owner.c_str(), next.c_str(), "a");
    }
    compute();
    EXPECT_EQ(level("struct t200000"), 1u);
    EXPECT_EQ(level("struct t199999"), 2u);
    EXPECT_EQ(level("struct t0"), static_cast<std::uint32_t>(n + 1));
    for (EntityEntry* e : g_sorted_entities) ASSERT_EQ(e->def->mark, 0u) << e->name;
}

TEST_F(Levels, AliasesListTheLaterNamesOnce)
{
    TypeEntry* x = type("X");
    type_add_synonym(std::string_view("Y"), x);
    type_add_synonym(std::string_view("Z"), x);
    type("M");  // another definition between them in name order
    compute();
    ASSERT_EQ(g_sorted_entities.size(), 4u);  // M X Y Z
    ASSERT_EQ(g_sorted_entities[1], x);

    FILE* saved = g_out_list;
    g_out_list = std::tmpfile();
    reset_visit_flags();
    print_aliases(1, &g_sorted_entities[1], 0);
    print_aliases(2, &g_sorted_entities[2], 0);  // already marked: nothing
    reset_visit_flags();
    print_aliases(2, &g_sorted_entities[2], 7);  // names before Y are not listed
    print_aliases(0, &g_sorted_entities[0], 0);  // M has no further names
    EXPECT_EQ(g_sorted_entities[0]->def->mark, 1u);
    // Another order of the same array (as a report that sorts for itself leaves it): Z Y X M.
    std::reverse(g_sorted_entities.begin(), g_sorted_entities.end());
    reset_visit_flags();
    print_aliases(0, &g_sorted_entities[0], 0);
    std::fflush(g_out_list);
    std::rewind(g_out_list);
    std::string text;
    for (int c; (c = std::fgetc(g_out_list)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(g_out_list);
    g_out_list = saved;
    EXPECT_EQ(text, "  alias: Y\n         Z\n"
                    "         alias: Z\n"
                    "  alias: Y\n         X\n");
}

}  // namespace
