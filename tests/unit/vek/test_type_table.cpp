// The type table: entries and synonyms sharing definitions, members with their type texts,
// users, base classes, merges, redefinitions, the -D alias and the name classification.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "common/hooks.h"
#include "vek/type_table.h"
#include "vek/type_table_internal.h"
#include "user_list_model.h"

namespace {

class TypeTable : public ::testing::Test {
protected:
    FileContext ctx;

    void SetUp() override
    {
        type_free_all();
        str_free_all();
        g_multi_defined_count = 0;
        g_warn_mask = 0x3F;
        g_strtab_keep_empty = false;
        opt_clear(opt_cplusplus);
        at("/src/a.h", 10);
    }
    void TearDown() override
    {
        type_free_all();
        str_free_all();
        opt_clear(opt_cplusplus);
        g_cur_file = nullptr;
        g_cur_file_name.clear();
    }
    void at(const char* file, std::uint32_t line)
    {
        g_cur_file_name = file;
        ctx.line = line;
        g_cur_file = &ctx;
    }
    static TypeEntry* add(const char* name, std::uint32_t kind = TK_PLAIN)
    {
        std::string n = name;
        return type_find_or_add(n, kind);
    }
    static MemberRec* member(TypeEntry* owner, const char* type, const char* name,
                             std::uint32_t access = 0)
    {
        std::string t = type;
        return type_add_member(t, name, owner, access, 0);
    }
    static std::vector<std::string> user_names(TypeEntry* t)
    {
        std::vector<std::string> v;
        for (TypeUserNode* u = t->tdef()->users(); u; u = u->next_user()) v.push_back(u->owner()->name);
        return v;
    }
    static std::vector<std::string> member_types(TypeEntry* t)
    {
        std::vector<std::string> v;
        for (MemberRec* m = t->tdef()->members(); m; m = m->next_member()) v.push_back(m->type()->name);
        return v;
    }
    static std::vector<std::string> base_names(TypeEntry* t)
    {
        std::vector<std::string> v;
        for (BaseClassNode* b = t->tdef()->bases; b; b = b->next) v.push_back(b->base->name);
        return v;
    }
};

std::string capture_stdout_of(const std::function<void()>& f)
{
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST_F(TypeTable, FindOrAddClosesStarsAndCreatesTheCoreOfQualifiedNames)
{
    struct Case {
        const char* name;
        std::vector<const char*> created;  // every entry that exists afterwards
    };
    const Case cases[] = {
        {"S * *", {"S **"}},
        {"static int *", {"static int *", "int"}},
        {"static int", {"static int", "int"}},
        {"int *", {"int *"}},
        {"const struct S * *", {"const struct S **", "struct S"}},
    };
    for (const Case& c : cases) {
        SetUp();
        TypeEntry* e = add(c.name);
        EXPECT_EQ(g_entity_count, c.created.size()) << c.name;
        EXPECT_EQ(e->name, c.created[0]);
        for (const char* n : c.created) EXPECT_NE(type_lookup(n), nullptr) << c.name << " -> " << n;
    }

    SetUp();
    TypeEntry* a = add("S * *");
    EXPECT_EQ(add("S **"), a);
    EXPECT_NE(add("S *"), add("S*"));
    EXPECT_EQ(g_entity_count, 3u);
}

TEST_F(TypeTable, NewEntriesGetKindPlaceAndOneName)
{
    TypeEntry* s = add("struct S");
    EXPECT_EQ(s->def->kind, TK_STRUCT);
    EXPECT_EQ(s->tdef()->body_lines, 1u);
    EXPECT_EQ(s->def->name_count, 1u);
    EXPECT_EQ(s->def->line, 10u);
    EXPECT_EQ(s->line, 10u);
    EXPECT_EQ(s->def->file, filereg_lookup("/src/a.h"));
    EXPECT_EQ(add("T")->def->kind, TK_PLAIN);
    EXPECT_EQ(add("structure")->def->kind, TK_PLAIN);

    // A known name only gains kind bits; the always-new bit makes a second entry of the name.
    EXPECT_EQ(add("struct S", TK_BODY), s);
    EXPECT_EQ(s->def->kind, TK_STRUCT | TK_BODY);
    TypeEntry* again = add("struct S", TK_ALWAYS_NEW | TK_STRUCT);
    EXPECT_NE(again, s);
    EXPECT_EQ(again->def->kind, TK_STRUCT);
    EXPECT_EQ(type_lookup("struct S"), s);

    EXPECT_EQ(add("")->name, "<possible error?>");
}

TEST_F(TypeTable, MembersAreTypedInOrderWithConstructorsAndDestructors)
{
    opt_set(opt_cplusplus);
    struct Case {
        const char* type;
        const char* member;
        const char* typed;
    };
    const Case cases[] = {
        {"", "~S()", "class S"},
        {"virtual", "~S()", "virtual [C++ destructor]"},
        {"virtual", "S(int)", "virtual class S"},
        {"", "S()", "class S"},
        {"int *", "p", "int *"},
    };
    TypeEntry* s = add("class S");
    for (const Case& c : cases) {
        MemberRec* m = member(s, c.type, c.member, ACC_PUBLIC);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->type()->name, c.typed) << c.member;
        EXPECT_STREQ(m->name, c.member);
        EXPECT_EQ(m->access, ACC_PUBLIC);
        EXPECT_EQ(m->line, 10u);
        EXPECT_EQ(m->type()->tdef()->used, 1u);
        EXPECT_EQ(user_names(m->type()), std::vector<std::string>{"class S"});
    }
    EXPECT_EQ(member_types(s), (std::vector<std::string>{"class S", "virtual [C++ destructor]",
                                                         "virtual class S", "class S", "int *"}));
    // Only the whole class name makes a constructor; template arguments aside.
    TypeEntry* fb = add("class FooBar");
    std::string none = capture_stdout_of([&] {
        EXPECT_EQ(member(fb, "", "Foo()")->type()->name, "int");
        EXPECT_EQ(member(fb, "", "FooBar(int)")->type()->name, "class FooBar");
        EXPECT_EQ(member(add("class V<int>"), "", "V()")->type()->name, "class V<int>");
    });
    EXPECT_NE(none.find("identifier 'Foo()' in 'class FooBar' lacks type"), std::string::npos);

    // Member names are interned: the same text is one copy.
    EXPECT_EQ(member(add("class T"), "int", "p")->name, str_intern("p"));
    std::string text = "int";
    EXPECT_EQ(type_add_member(text, "x", nullptr, 0, 0), nullptr);
}

TEST_F(TypeTable, MemberWithoutTypeBecomesIntWithOneWarningFromLevelFour)
{
    TypeEntry* s = add("struct S");
    std::string out = capture_stdout_of([&] { member(s, "", "x"); });
    EXPECT_EQ(out, "/src/a.h(10): warning: identifier 'x' in 'struct S' lacks type or storage class\n");
    EXPECT_EQ(member_types(s), std::vector<std::string>{"int"});
    EXPECT_EQ(user_names(type_lookup("int")), std::vector<std::string>{"struct S"});

    g_warn_mask = 0x7;  // level 3
    out = capture_stdout_of([&] { member(s, "", "y"); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(member_types(s), (std::vector<std::string>{"int", "int"}));
}

TEST_F(TypeTable, UsersAreSortedByNameAndKeptOnce)
{
    TypeEntry* t = add("T");
    for (const char* o : {"b", "c", "a", "b"}) type_add_user(t, add(o));
    EXPECT_EQ(user_names(t), (std::vector<std::string>{"a", "b", "c"}));

    // A long list (indexed) keeps the same rules: byte order, each user once, and a name equal
    // to another one goes behind it unless it is equal to the first.
    TypeEntry* u = add("U");
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back("n" + std::to_string((i * 17) % 40 + 10));
    for (const std::string& n : names) type_add_user(u, add(n.c_str()));
    for (const std::string& n : names) type_add_user(u, add(n.c_str()));
    std::vector<std::string> want = names;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(user_names(u), want);

    TypeEntry* twin = add("n30", TK_ALWAYS_NEW | TK_PLAIN);   // a second entry named n30
    TypeEntry* first_twin = add("n10", TK_ALWAYS_NEW | TK_PLAIN);
    type_add_user(u, twin);
    type_add_user(u, first_twin);
    std::vector<const TypeEntry*> order;
    for (TypeUserNode* n = u->tdef()->users(); n; n = n->next_user()) order.push_back(n->owner());
    ASSERT_EQ(order.size(), 42u);
    EXPECT_EQ(order[0], first_twin);
    EXPECT_EQ(order[1], type_lookup("n10"));
    EXPECT_EQ(order[21], type_lookup("n30"));
    EXPECT_EQ(order[22], twin);
    EXPECT_EQ(order[23], type_lookup("n31"));

    // The same rules without an index.
    TypeEntry* v = add("V");
    type_add_user(v, add("m"));
    type_add_user(v, twin = add("m", TK_ALWAYS_NEW | TK_PLAIN));
    EXPECT_EQ(v->tdef()->users()->owner(), twin);
    type_add_user(v, add("a"));
    type_add_user(v, first_twin = add("m", TK_ALWAYS_NEW | TK_PLAIN));
    order.clear();
    for (TypeUserNode* n = v->tdef()->users(); n; n = n->next_user()) order.push_back(n->owner());
    EXPECT_EQ(order, (std::vector<const TypeEntry*>{type_lookup("a"), twin, type_lookup("m"), first_twin}));
}

// A merge hands the users over as type_add_user does one by one, whichever list is the longer:
// for each name the users of the definition merged into first, then the others, except on the
// run of the smallest name, where each handed user goes to the front. Owners of equal names are
// separate entries (made with TK_ALWAYS_NEW); some owners are users of both definitions.
TEST_F(TypeTable, MergedUserListsKeepTheOrderOfUsersAddedOneByOne)
{
    std::uint32_t seed = 4242;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    std::vector<TypeEntry*> owners;
    for (int i = 0; i < 300; ++i) {
        const std::string name = i % 7 == 0 ? "a" : "n" + std::to_string(next() % 30);
        owners.push_back(add(name.c_str(), TK_ALWAYS_NEW | TK_PLAIN));
    }
    auto model_add = [](std::vector<const TypeEntry*>& model, const TypeEntry* e) { user_list_model_add(model, e); };
    auto users = [](TypeEntry* t) {
        std::vector<const TypeEntry*> v;
        for (TypeUserNode* n = t->tdef()->users(); n; n = n->next_user()) v.push_back(n->owner());
        return v;
    };
    int round = 0;
    for (std::uint32_t to_size : {0u, 1u, 3u, 40u, 200u})
        for (std::uint32_t from_size : {1u, 2u, 5u, 60u, 250u}) {
            SCOPED_TRACE(std::to_string(to_size) + " into " + std::to_string(from_size));
            const std::string r = std::to_string(round++);
            TypeEntry* to = add(("To" + r).c_str());
            TypeEntry* from = add(("From" + r).c_str());
            std::vector<const TypeEntry*> model;
            for (std::uint32_t i = 0; i < to_size; ++i) {
                TypeEntry* o = owners[next() % owners.size()];
                type_add_user(to, o);
                model_add(model, o);
            }
            for (std::uint32_t i = 0; i < from_size; ++i) type_add_user(from, owners[next() % owners.size()]);
            for (const TypeEntry* o : users(from)) model_add(model, o);
            type_merge_defs(from, to);
            ASSERT_EQ(from->def, to->def);
            ASSERT_EQ(users(to), model);
            // Later users still find their places through the index the list took along.
            for (int i = 0; i < 50; ++i) {
                TypeEntry* o = owners[next() % owners.size()];
                type_add_user(to, o);
                model_add(model, o);
            }
            ASSERT_EQ(users(to), model);
        }
}

TEST_F(TypeTable, SynonymsShareOneDefinition)
{
    TypeEntry* s = add("struct S");
    TypeEntry* t = type_add_synonym(std::string_view("T"), s);
    EXPECT_EQ(t->def, s->def);
    EXPECT_EQ(s->def->name_count, 2u);
    EXPECT_TRUE(t->flags & TF_SYNONYM);
    EXPECT_FALSE(s->flags & TF_SYNONYM);

    // A name with members stays a type of its own.
    TypeEntry* u = add("struct U");
    member(u, "int", "x");
    EXPECT_EQ(type_add_synonym(std::string_view("struct U"), s), u);
    EXPECT_NE(u->def, s->def);

    // A known name without members is merged: its users follow, it and its synonyms re-point.
    at("/src/b.h", 20);
    TypeEntry* w = add("W");
    TypeEntry* w2 = type_add_synonym(std::string_view("W2"), w);
    type_add_user(w, u);
    at("/src/a.h", 10);
    EXPECT_EQ(type_add_synonym(std::string_view("W"), s), w);
    EXPECT_EQ(w->def, s->def);
    EXPECT_EQ(w2->def, s->def);
    EXPECT_EQ(s->def->name_count, 4u);
    EXPECT_EQ(user_names(s), std::vector<std::string>{"struct U"});

    // The same typedef read twice: one definition already, nothing moves, nothing is freed.
    EXPECT_EQ(type_add_synonym(std::string_view("T"), s), t);
    EXPECT_EQ(s->def->name_count, 4u);
    EXPECT_EQ(t->def, s->def);
}

TEST_F(TypeTable, MergedEntriesTakeTheDefinitionPlace)
{
    at("/src/a.h", 5);
    TypeEntry* to = add("struct S");
    at("/src/b.h", 30);
    TypeEntry* from = add("X");
    TypeEntry* syn = type_add_synonym(std::string_view("Y"), from);
    syn->is_synonym = 1;
    TypeEntry* plain = type_add_synonym(std::string_view("Z"), from);
    type_merge_defs(from, to);
    for (TypeEntry* e : {from, syn, plain}) EXPECT_EQ(e->def, to->def) << e->name;
    EXPECT_EQ(to->def->name_count, 4u);
    EXPECT_EQ(from->line, 5u);
    EXPECT_EQ(plain->line, 5u);
    EXPECT_EQ(syn->line, 30u);  // a typedef name keeps its own place
    EXPECT_EQ(from->file, to->def->file);
}

// Whether a definition has a basic name is kept as it gains names, by synonyms and by merges
// either way (a large group into a small one keeps its record).
TEST_F(TypeTable, BasicNameOfADefinitionFollowsItsNames)
{
    auto group = [](const std::string& prefix) {
        TypeEntry* head = add((prefix + "0").c_str());
        for (int i = 1; i < 20; ++i) type_add_synonym(prefix + std::to_string(i), head);
        return head;
    };
    TypeEntry* large = group("G");
    EXPECT_FALSE(type_def_has_basic_name(large->tdef()));
    TypeEntry* ulong = add("unsigned long");
    type_add_synonym(std::string_view("ULONG"), ulong);
    type_merge_defs(large, ulong);
    EXPECT_EQ(type_lookup("G7")->def, ulong->def);
    EXPECT_TRUE(type_def_has_basic_name(ulong->tdef()));
    EXPECT_TRUE(type_def_is_settled(type_lookup("G7")->tdef()));

    TypeEntry* other = group("H");
    type_merge_defs(add("int"), other);  // the small one into the large one
    EXPECT_TRUE(type_def_has_basic_name(other->tdef()));
    TypeEntry* small = add("HW");
    type_merge_defs(other, small);  // and that one, with its basic name, into a small one
    EXPECT_EQ(type_lookup("int")->def, small->def);
    EXPECT_TRUE(type_def_has_basic_name(small->tdef()));
    TypeEntry* plain = group("K");
    type_merge_defs(add("WORD16"), plain);
    type_merge_defs(plain, add("WORD"));
    EXPECT_FALSE(type_def_has_basic_name(type_lookup("K3")->tdef()));

    // bool is a basic word in C++ only; the answer follows the mode.
    TypeEntry* b = group("B");
    type_add_synonym(std::string_view("bool"), b);
    EXPECT_FALSE(type_def_has_basic_name(b->tdef()));
    opt_set(opt_cplusplus);
    EXPECT_TRUE(type_def_has_basic_name(b->tdef()));
    opt_clear(opt_cplusplus);
}

TEST_F(TypeTable, LargeGroupMergedIntoSmallOneFollowsTheSameRules)
{
    // Twenty names without members share one definition; every third is a typedef name.
    at("/src/b.h", 30);
    TypeEntry* from = add("G0");
    std::vector<TypeEntry*> group{from};
    for (int i = 1; i < 20; ++i) {
        at("/src/b.h", 30 + i);
        TypeEntry* e = type_add_synonym("G" + std::to_string(i), from);
        if (i % 3 == 0) e->is_synonym = 1;
        group.push_back(e);
    }
    TypeEntry* user_a = add("struct UA");
    TypeEntry* user_c = add("struct UC");
    type_add_user(from, user_c);
    // The small side has a body, a synonym and a user of its own.
    at("/src/a.h", 5);
    TypeEntry* to = add("struct S");
    member(to, "int", "x");
    TypeEntry* s2 = type_add_synonym(std::string_view("S2"), to);
    type_add_user(to, user_a);
    from->tdef()->used = 1;

    // The first name in chain order (by chain, then creation) always takes the place.
    TypeEntry* first = *std::min_element(group.begin(), group.end(), [](TypeEntry* a, TypeEntry* b) {
        std::uint32_t ha = name_hash(a->name), hb = name_hash(b->name);
        return ha != hb ? ha < hb : a->order < b->order;
    });

    type_merge_defs(from, to);
    TypeDef* d = to->tdef();
    EXPECT_EQ(s2->def, d);
    EXPECT_EQ(d->name_count, 22u);
    EXPECT_EQ(d->used, 1u);
    EXPECT_EQ(d->line, 5u);
    ASSERT_NE(d->members(), nullptr);
    EXPECT_STREQ(d->members()->name, "x");
    EXPECT_EQ(user_names(to), (std::vector<std::string>{"struct UA", "struct UC"}));
    for (std::size_t i = 0; i < group.size(); ++i) {
        TypeEntry* e = group[i];
        EXPECT_EQ(e->def, d) << e->name;
        bool takes = e == first || !e->is_synonym;
        EXPECT_EQ(e->line, takes ? 5u : 30u + i) << e->name;
    }

    // Merged again into a fresh name, the group moves as one.
    at("/src/c.h", 7);
    TypeEntry* last = add("L");
    type_merge_defs(to, last);  // TO has members: nothing moves
    EXPECT_NE(last->def, to->def);
}

TEST_F(TypeTable, DefineChainsEndInOneDefinition)
{
    // #define M0 M1, #define M1 M2, ...: each line merges the names so far into the next one.
    const int n = 3000;
    std::vector<TypeEntry*> names;
    for (int i = 0; i < n; ++i) {
        at("/src/m.h", static_cast<std::uint32_t>(i + 1));
        TypeEntry* next = add(("M" + std::to_string(i + 1)).c_str());
        TypeEntry* syn = type_add_synonym("M" + std::to_string(i), next);
        syn->is_synonym = 1;
        names.push_back(syn);
    }
    TypeEntry* end = type_lookup("M" + std::to_string(n));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->def->name_count, static_cast<std::uint32_t>(n + 1));
    EXPECT_EQ(end->tdef()->line, static_cast<std::uint32_t>(n));
    for (TypeEntry* e : names) ASSERT_EQ(e->def, end->def) << e->name;
    // Line j+1 merges M0..Mj into M(j+1): Mj, a name of its own until then, and the first of
    // M0..Mj in chain order take that line; the other names keep their place.
    std::vector<std::uint32_t> expected(n);
    expected[0] = 1;
    std::size_t first = 0;
    auto before = [](TypeEntry* a, TypeEntry* b) {
        std::uint32_t ha = name_hash(a->name), hb = name_hash(b->name);
        return ha != hb ? ha < hb : a->order < b->order;
    };
    for (int j = 1; j < n; ++j) {
        if (before(names[j], names[first])) first = j;
        expected[j] = static_cast<std::uint32_t>(j + 1);
        expected[first] = static_cast<std::uint32_t>(j + 1);
    }
    for (int i = 0; i < n; ++i) ASSERT_EQ(names[i]->line, expected[i]) << names[i]->name;
}

TEST_F(TypeTable, MergeKeepsBaseAndDerivedClasses)
{
    opt_set(opt_cplusplus);
    TypeEntry* b = add("class B");
    TypeEntry* c = add("class C");
    TypeEntry* d = add("class D");
    TypeEntry* e = add("class E");
    ASSERT_NE(type_add_base(c, "class B", "public"), nullptr);
    ASSERT_NE(type_add_base(c, "class A", "private"), nullptr);
    ASSERT_NE(type_add_derived(c, e), nullptr);
    ASSERT_NE(type_add_base(d, "class B", "public"), nullptr);
    type_merge_defs(c, d);
    EXPECT_EQ(c->def, d->def);
    EXPECT_EQ(base_names(d), (std::vector<std::string>{"class B", "class A"}));  // each base once
    EXPECT_STREQ(d->tdef()->bases->next->access, "private");
    ASSERT_NE(d->tdef()->derived, nullptr);
    EXPECT_EQ(d->tdef()->derived->derived, e);
    EXPECT_EQ(b->def->name_count, 1u);
}

TEST_F(TypeTable, DefinitionsMadeAfterMergesStartEmpty)
{
    // A merge frees the emptied definition with its user list and user index; definitions and
    // users made afterwards take their room and must carry nothing of them.
    opt_set(opt_cplusplus);
    TypeEntry* to = add("struct S");
    std::vector<std::string> owners;
    for (int round = 0; round < 3; ++round) {
        std::string bare = "B" + std::to_string(round);
        TypeEntry* b = add(bare.c_str());
        for (int i = 0; i < 12; ++i) {  // long enough for an index
            std::string o = "o" + std::to_string(round) + "_" + std::to_string(i);
            owners.push_back(o);
            type_add_user(b, add(o.c_str()));
        }
        ASSERT_NE(b->tdef()->user_index, nullptr);
        ASSERT_NE(type_add_base(b, "class K", "public"), nullptr);
        ASSERT_EQ(type_add_synonym(bare, to), b);
        ASSERT_EQ(b->def, to->def);

        TypeEntry* fresh = add(("class N" + std::to_string(round)).c_str());
        TypeDef* d = fresh->tdef();
        EXPECT_EQ(d->users(), nullptr);
        EXPECT_EQ(d->user_len, 0u);
        EXPECT_EQ(d->user_index, nullptr);
        EXPECT_EQ(d->members(), nullptr);
        EXPECT_EQ(d->bases, nullptr);
        EXPECT_EQ(d->derived, nullptr);
        EXPECT_EQ(d->name_count, 1u);
        EXPECT_EQ(d->body_lines, 1u);
        EXPECT_EQ(d->kind, TK_CLASS);
        EXPECT_EQ(d->used, 0u);
        EXPECT_EQ(d->sharers, (std::vector<TypeEntry*>{fresh}));
        EXPECT_EQ(d->first_sharer, fresh);

        // Users and bases added now go to the new definition only.
        type_add_user(fresh, add("zz"));
        ASSERT_NE(type_add_base(fresh, "class L", "private"), nullptr);
        EXPECT_EQ(user_names(fresh), (std::vector<std::string>{"zz"}));
        EXPECT_EQ(base_names(fresh), (std::vector<std::string>{"class L"}));
    }
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(user_names(to), owners);
    EXPECT_EQ(base_names(to), (std::vector<std::string>{"class K"}));
    EXPECT_EQ(to->tdef()->name_count, 4u);
}

TEST_F(TypeTable, BaseClasses)
{
    opt_set(opt_cplusplus);
    TypeEntry* c = add("class C");
    EXPECT_EQ(type_add_base(c, "const B", "public"), nullptr);
    EXPECT_EQ(type_add_base(c, "B *", "public"), nullptr);
    BaseClassNode* b = type_add_base(c, "B", "public");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(type_add_base(c, "B", "private"), b);
    EXPECT_STREQ(b->access, "public");
    EXPECT_EQ(b->access, str_intern("public"));
    EXPECT_EQ(b->base->def->kind, TK_CLASS);  // a plain base name is taken as a class

    TypeEntry* d = add("class D");
    add("struct A");
    // N is known only as a member's type text, T as a typedef name of a class.
    add("N");
    std::string t = "T";
    type_add_synonym(t, add("class K", TK_CLASS));
    for (const char* item : {"public A", "X", "protected virtual Q", "public N", "public T"})
        strlist_append(item, &g_pending_bases);
    type_attach_pending_bases(d);
    // A base without an access word has a class's default access. A name that is no class yet
    // names the class of that name, as it does when the base comes first; a typedef name of a
    // class is the base as written.
    EXPECT_EQ(base_names(d), (std::vector<std::string>{"struct A", "class X", "class Q", "class N", "T"}));
    EXPECT_STREQ(d->tdef()->bases->next->access, "private");
    EXPECT_STREQ(d->tdef()->bases->next->next->access, "protected virtual");
    EXPECT_TRUE(g_pending_bases.empty());
}

TEST_F(TypeTable, TagSynonyms)
{
    opt_set(opt_cplusplus);
    at("/src/a.h", 3);
    TypeEntry* s = add("class S");
    at("/src/a.h", 40);
    std::string n = "class S";
    TypeEntry* bare = type_add_tag_synonyms(n, s, TK_CLASS);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->name, "S");
    EXPECT_EQ(bare->def, s->def);
    EXPECT_EQ(bare->line, 3u);
    EXPECT_FALSE(bare->flags & TF_SYNONYM);

    // Registered under its bare name, the keyword form is made and returned.
    TypeEntry* t = add("T");
    n = "T";
    TypeEntry* k = type_add_tag_synonyms(n, t, TK_STRUCT);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->name, "struct T");
    EXPECT_EQ(k->def, t->def);
    EXPECT_TRUE(k->flags & TF_SYNONYM);

    n = "S *";
    EXPECT_EQ(type_add_tag_synonyms(n, s, TK_CLASS), nullptr);
    n = "";
    EXPECT_EQ(type_add_tag_synonyms(n, s, TK_CLASS), nullptr);
    n = "class V<int>";
    EXPECT_EQ(type_add_tag_synonyms(n, add("class V<int>"), 0)->name, "V");
}

TEST_F(TypeTable, NameClassification)
{
    struct Word {
        const char* name;
        const char* base;
    };
    for (const Word& w : std::initializer_list<Word>{{"class S<int>", "S"},
                                                     {"S<int>", "S<int>"},
                                                     {"unsigned long", "long"},
                                                     {"<x> y", "<x> y"},
                                                     {"N::S", "N::S"}})
        EXPECT_EQ(type_base_word(w.name), w.base) << w.name;

    struct Flag {
        const char* name;
        bool basic, basic_cpp, ctor, qual, qual_cpp, pseudo, pseudo_cpp;
    };
    const Flag flags[] = {
        //  name                 basic  b++    ctor   qual   q++    pseudo p++
        {"unsigned long",        true,  true,  false, false, false, false, false},
        {"interval",             false, false, false, false, false, false, false},
        {"bool",                 false, true,  false, false, false, false, false},
        {"_Bool",                true,  true,  false, false, false, false, false},
        {"unsigned __int64",     true,  true,  false, false, false, false, false},
        {"wchar_t",              false, true,  false, false, false, false, false},
        {"char16_t",             false, true,  false, false, false, false, false},
        {"const char32_t",       false, true,  false, true,  true,  false, false},
        {"char16_tx",            false, false, false, false, false, false, false},
        {"my int",               true,  true,  false, false, false, false, false},
        {"unsignedint",          false, false, false, false, false, false, false},
        {"A::A()",               false, false, true,  false, false, false, false},
        {"A::~A",                false, false, true,  false, false, false, false},
        {"N::A::A",              false, false, true,  false, false, false, false},
        {"A::B",                 false, false, false, false, false, false, false},
        {"static",               false, false, false, true,  true,  false, false},
        {"static ",              false, false, false, true,  true,  true,  true},
        {"int static x",         true,  true,  false, true,  true,  false, false},
        {"const char *",         true,  true,  false, true,  true,  true,  true},
        {"[enum]",               false, false, false, true,  true,  true,  true},
        {"virtual",              false, false, false, false, true,  false, false},
        {"virtual ",             false, false, false, false, true,  false, true},
        {"[C++ destructor]",     false, false, false, false, true,  false, true},
        {"friend class F",       false, false, false, false, true,  false, false},
        {"S &",                  false, false, false, false, false, true,  true},
        {"mutable char",         true,  true,  false, true,  true,  false, false},
        {"static constexpr int", true,  true,  false, true,  true,  false, false},
        {"char constinit x",     true,  true,  false, true,  true,  false, false},
        {"volatile int x",       true,  true,  false, false, false, false, false},
        {"register int x",       true,  true,  false, false, false, false, false},
        {"constexpression",      false, false, false, false, false, false, false},
    };
    for (const Flag& f : flags) {
        opt_clear(opt_cplusplus);
        EXPECT_EQ(is_basic_type_name(f.name), f.basic) << f.name;
        EXPECT_EQ(tname_is_ctor_dtor(f.name), f.ctor) << f.name;
        EXPECT_EQ(tname_has_qualifier(f.name), f.qual) << f.name;
        EXPECT_EQ(tname_is_pseudo_type(f.name), f.pseudo) << f.name;
        opt_set(opt_cplusplus);
        EXPECT_EQ(is_basic_type_name(f.name), f.basic_cpp) << f.name;
        EXPECT_EQ(tname_has_qualifier(f.name), f.qual_cpp) << f.name;
        EXPECT_EQ(tname_is_pseudo_type(f.name), f.pseudo_cpp) << f.name;
    }

    struct Strip {
        const char* text;
        const char* stripped;  // null: nothing changed
    };
    for (const Strip& s : std::initializer_list<Strip>{{"static const int * &", "int"},
                                                       {"inline  unsigned   long", "unsigned long"},
                                                       {"int", nullptr},
                                                       {"int static", nullptr},
                                                       {"S **", "S"},
                                                       {"mutable char", "char"},
                                                       {"static constexpr int", "int"},
                                                       {"constinit static long", "long"},
                                                       {"consteval int", "int"}}) {
        std::optional<std::string> r = tname_strip_qualifiers(s.text);
        EXPECT_EQ(r.has_value(), s.stripped != nullptr) << s.text;
        if (r && s.stripped) {
            EXPECT_EQ(*r, s.stripped);
        }
    }

    EXPECT_EQ(type_kind_of("union", false), TK_UNION);
    EXPECT_EQ(type_kind_of("union U", false), TK_PLAIN);
    EXPECT_EQ(type_kind_of("union U", true), TK_UNION);
    EXPECT_EQ(type_kind_of("interface I", true), TK_INTERFACE);
    EXPECT_EQ(type_kind_of("enumeration", true), TK_PLAIN);

    TypeEntry* e = add("const struct S");
    tname_kind_codes(e);
    EXPECT_EQ(e->keyword_kind, 0);
    EXPECT_EQ(e->keyword_kind2, KW_STRUCT);
    e = add("class union X");
    tname_kind_codes(e);
    EXPECT_EQ(e->keyword_kind, KW_CLASS);
    EXPECT_EQ(e->keyword_kind2, KW_CLASS);
}

TEST_F(TypeTable, RedefinitionsAreWarnedAndCountedOncePerPlace)
{
    TypeEntry* s = add("struct S");
    FileRecord* a = filereg_lookup("/src/a.h");
    std::uint32_t mcnt = a->MCNT;

    std::string out = capture_stdout_of([&] { model_note_redefinition(s, "struct S"); });
    EXPECT_EQ(out, "");  // the definition's own place
    EXPECT_EQ(s->def_count, 0u);

    at("/src/a.h", 25);
    out = capture_stdout_of([&] { model_note_redefinition(s, "struct S"); });
    EXPECT_EQ(out, "/src/a.h(25): warning: data type 'struct S' redefinition, first definition in "
                   "</src/a.h, 10>\n");
    EXPECT_EQ(s->def_count, 2u);
    EXPECT_EQ(g_multi_defined_count, 1u);
    EXPECT_TRUE(s->flags & TF_MULTI_DEFINED);
    EXPECT_EQ(a->MCNT, mcnt + 1);

    out = capture_stdout_of([&] { model_note_redefinition(s, "struct S"); });
    EXPECT_EQ(out, "");  // the same further place again
    EXPECT_EQ(s->def_count, 2u);

    g_warn_mask = 0;
    at("/src/b.h", 25);
    out = capture_stdout_of([&] { model_note_redefinition(s, "struct S"); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(s->def_count, 3u);
    EXPECT_EQ(g_multi_defined_count, 1u);
    ASSERT_NE(s->redef_sites(), nullptr);
    EXPECT_EQ(s->redef_sites()->line, 25u);
    EXPECT_EQ(s->redef_sites()->file, a);
    ASSERT_NE(s->redef_sites()->next, nullptr);
    EXPECT_EQ(s->redef_sites()->next->file, filereg_lookup("/src/b.h"));
    EXPECT_EQ(s->redef_sites()->next->next, nullptr);
}

TEST_F(TypeTable, CommandLineAliasIsPlacedAtTheUserDefinedName)
{
    g_cur_file = nullptr;
    g_cur_file_name.clear();
    entity_define_alias("WORD", "unsigned long");
    TypeEntry* word = type_lookup("WORD");
    TypeEntry* ul = type_lookup("unsigned long");
    ASSERT_NE(word, nullptr);
    ASSERT_NE(ul, nullptr);
    EXPECT_EQ(ul->def, word->def);
    EXPECT_TRUE(ul->flags & TF_SYNONYM);
    ASSERT_NE(word->def->file, nullptr);
    EXPECT_EQ(word->def->file->dir, "user defined name");
    EXPECT_EQ(word->def->file->name, "");
    EXPECT_EQ(word->def->line, 0u);

    // A definition placed in a real file is moved to the pseudo file; the file keeps its name.
    at("/src/a.h", 7);
    TypeEntry* real = add("REAL");
    FileRecord* a = real->def->file;
    g_cur_file = nullptr;
    g_cur_file_name.clear();
    entity_define_alias("REAL", "long");
    EXPECT_EQ(a->dir, "/src/");
    EXPECT_EQ(real->def->file->dir, "user defined name");
}

TEST_F(TypeTable, ChainsKeepCreationOrderAndLookupsFindEveryName)
{
    std::vector<TypeEntry*> made;
    for (int i = 0; i < 5000; ++i) made.push_back(add(("t" + std::to_string(i)).c_str()));
    for (int i = 0; i < 5000; i += 7) EXPECT_EQ(type_lookup("t" + std::to_string(i)), made[i]);
    std::size_t seen = 0;
    for (std::uint32_t c = 0; c < kNameChains; ++c)
        for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry(), ++seen) {
            EXPECT_EQ(name_hash(e->name), c);
            if (e->next) {
                EXPECT_LT(e->order, e->next_entry()->order);
            }
            EXPECT_EQ(name_list_find(e->name, g_entity_table[c]), e);
        }
    EXPECT_EQ(seen, 5000u);

    // An entry made bare (as the database reader does) and given its name is found too, and a
    // later merge re-points it with the definition it was attached to.
    TypeEntry* first = type_lookup("t1");
    TypeEntry* bare = type_alloc_entry(name_hash("alias1"));
    bare->name = "alias1";
    bare->def = first->def;
    first->def->name_count += 1;
    EXPECT_EQ(type_lookup("alias1"), bare);
    TypeEntry* s = add("struct S");
    type_merge_defs(first, s);
    EXPECT_EQ(bare->def, s->def);
    EXPECT_EQ(first->def, s->def);
}

TEST_F(TypeTable, StringTableInternsOnce)
{
    const char* a = str_intern("size");
    EXPECT_EQ(str_intern(std::string("si") + "ze"), a);
    EXPECT_STREQ(str_intern(""), "<possible error?>");
    g_strtab_keep_empty = true;
    EXPECT_STREQ(str_intern(""), "");
    g_strtab_keep_empty = false;

    // Texts of one chain stay in creation order; the walk numbering of the database relies on it.
    std::uint32_t h = name_hash("size");
    std::vector<std::string> same_chain;
    for (int i = 0; same_chain.size() < 3 && i < 100000; ++i) {
        std::string t = "x" + std::to_string(i);
        if (name_hash(t) == h) same_chain.push_back(t);
    }
    ASSERT_EQ(same_chain.size(), 3u);
    for (const std::string& t : same_chain) str_intern(t);
    std::vector<std::string> walk;
    for (NameNode* n = g_string_table[h]; n; n = n->next) walk.push_back(n->text);
    EXPECT_EQ(walk, (std::vector<std::string>{"size", same_chain[0], same_chain[1], same_chain[2]}));
    EXPECT_EQ(name_list_find(same_chain[1], g_string_table[h]->next)->text, same_chain[1]);
    EXPECT_EQ(name_list_find("size", g_string_table[h]->next), nullptr);
}

namespace {

// A name given a type again: steps of type_add_synonym (NAME becomes a synonym of the entry of
// TARGET; an empty TARGET only uses NAME), each at its line of /src/a.h.
struct RetypeStep {
    std::uint32_t line;
    const char* name;
    const char* target;
    bool define = false;  // a #define: NAME stands for TARGET's text from here on
};

struct RetypeCase {
    const char* label;
    bool cpp;
    std::vector<const char*> with_members;  // types given one member first
    std::vector<RetypeStep> steps;
    std::vector<std::pair<const char*, const char*>> same, apart;
    const char* warnings;                   // printed by the steps
};

const RetypeCase kRetypeCases[] = {
    {"two_basic_types", false, {}, {{2, "Z_U4", "unsigned"}, {4, "Z_U4", "unsigned long"}},
     {{"Z_U4", "unsigned"}}, {{"unsigned", "unsigned long"}},
     "/src/a.h(4): warning: data type 'Z_U4' redefinition, first definition in </src/a.h, 2>\n"},
    {"basic_then_type_with_members", false, {"struct dynbuf"},
     {{3, "REQTYPE", "void"}, {5, "REQTYPE", "struct dynbuf"}}, {{"REQTYPE", "void"}},
     {{"void", "struct dynbuf"}},
     "/src/a.h(5): warning: data type 'REQTYPE' redefinition, first definition in </src/a.h, 3>\n"},
    {"type_with_members_then_basic", false, {"struct conn"},
     {{3, "conn_t", "struct conn"}, {6, "conn_t", "int"}}, {{"conn_t", "struct conn"}},
     {{"int", "struct conn"}},
     "/src/a.h(6): warning: data type 'conn_t' redefinition, first definition in </src/a.h, 3>\n"},
    // An aggregate without members yet is a type of its own too.
    {"declared_aggregate_then_basic", false, {}, {{3, "handle", "struct opaque"}, {6, "handle", "long"}},
     {{"handle", "struct opaque"}}, {{"long", "struct opaque"}},
     "/src/a.h(6): warning: data type 'handle' redefinition, first definition in </src/a.h, 3>\n"},
    // Types that nothing defines yet stay two as well: the name keeps the first.
    {"two_unknown_types", false, {}, {{3, "T", "A"}, {5, "T", "B"}}, {{"T", "A"}}, {{"A", "B"}},
     "/src/a.h(5): warning: data type 'T' redefinition, first definition in </src/a.h, 3>\n"},
    {"basic_then_unknown_type", false, {}, {{3, "word", "unsigned short"}, {5, "word", "WORD16"}},
     {{"word", "unsigned short"}}, {{"unsigned short", "WORD16"}},
     "/src/a.h(5): warning: data type 'word' redefinition, first definition in </src/a.h, 3>\n"},
    {"unknown_then_basic_type", false, {}, {{3, "dma_addr_t", "u64"}, {5, "dma_addr_t", "unsigned int"}},
     {{"dma_addr_t", "u64"}}, {{"u64", "unsigned int"}},
     "/src/a.h(5): warning: data type 'dma_addr_t' redefinition, first definition in </src/a.h, 3>\n"},
    {"unknown_then_type_with_members", false, {"struct CElt_s"},
     {{1, "CElt", "size_t"}, {4, "CElt", "struct CElt_s"}}, {{"CElt", "size_t"}}, {{"size_t", "struct CElt_s"}},
     "/src/a.h(4): warning: data type 'CElt' redefinition, first definition in </src/a.h, 1>\n"},
    // Synonyms of one type stay one type.
    {"synonyms_of_one_type", false, {},
     {{1, "uInt", "unsigned int"}, {2, "UINT", "unsigned int"}, {3, "myint", "uInt"}, {4, "uInt", "UINT"}},
     {{"uInt", "unsigned int"}, {"myint", "unsigned int"}, {"UINT", "uInt"}}, {}, ""},
    // A name used before its typedef takes the typedef's type.
    {"used_then_typedefd", false, {}, {{1, "ulg", ""}, {5, "ulg", "unsigned long"}},
     {{"ulg", "unsigned long"}}, {}, ""},
    {"used_then_typedefd_to_aggregate", false, {"struct tagS"}, {{1, "S", ""}, {5, "S", "struct tagS"}},
     {{"S", "struct tagS"}}, {}, ""},
    // In C++ bool is a basic type: it is no synonym of int; in C it is.
    {"cpp_bool_is_its_own", true, {}, {{2, "bool", "int"}}, {}, {{"bool", "int"}}, ""},
    {"c_bool_is_a_typedef", false, {}, {{2, "bool", "int"}}, {{"bool", "int"}}, {}, ""},
    // A macro standing for a type of its own gave its name that type: a typedef of the name to
    // a type not seen yet is a redefinition and joins nothing.
    {"define_basic_then_unseen", false, {},
     {{1, "u32", "unsigned int", true}, {2, "u32", "__u64"}, {3, "__u64", "unsigned long long"}},
     {{"u32", "unsigned int"}, {"__u64", "unsigned long long"}},
     {{"__u64", "unsigned int"}, {"unsigned int", "unsigned long long"}},
     "/src/a.h(2): warning: data type 'u32' redefinition, first definition in </src/a.h, 1>\n"},
    {"define_aggregate_then_unseen", false, {"struct conn"},
     {{1, "conn_t", "struct conn", true}, {4, "conn_t", "CONN"}}, {{"conn_t", "struct conn"}},
     {{"CONN", "struct conn"}},
     "/src/a.h(4): warning: data type 'conn_t' redefinition, first definition in </src/a.h, 1>\n"},
    // A macro standing for a name without a type leaves it to the typedef.
    {"define_unseen_then_basic", false, {},
     {{1, "Byte", "z_Byte", true}, {2, "Byte", "unsigned char"}},
     {{"Byte", "unsigned char"}, {"z_Byte", "unsigned char"}}, {}, ""},
};

class RetypeTable : public TypeTable, public ::testing::WithParamInterface<RetypeCase> {};

TEST_P(RetypeTable, NameKeepsItsFirstTypeAndTwoTypesStayTwo)
{
    const RetypeCase& c = GetParam();
    if (c.cpp) opt_set(opt_cplusplus);
    for (const char* owner : c.with_members) member(add(owner), "int", "x");
    std::string out = capture_stdout_of([&] {
        for (const RetypeStep& s : c.steps) {
            at("/src/a.h", s.line);
            std::string name = s.name;
            if (!*s.target) {
                add(s.name);
                continue;
            }
            TypeEntry* target = add(s.target);
            TypeEntry* syn = type_add_synonym(name, target);
            // The parser marks a name that took the type as introduced by typedef or #define,
            // written here, and a macro's name as standing for its text.
            if (syn->def == target->def) {
                if (s.define && syn != target && !type_name_is_typed(syn)) syn->macro_value = target;
                syn->is_synonym = 1;
                type_stamp_name(syn);
            }
        }
    });
    EXPECT_EQ(out, c.warnings);
    auto def_of = [](const char* n) {
        TypeEntry* e = type_lookup(n);
        return e ? e->def : nullptr;
    };
    for (const auto& [a, b] : c.same) {
        ASSERT_NE(def_of(a), nullptr) << a;
        EXPECT_EQ(def_of(a), def_of(b)) << a << " / " << b;
    }
    for (const auto& [a, b] : c.apart) {
        ASSERT_NE(def_of(a), nullptr) << a;
        ASSERT_NE(def_of(b), nullptr) << b;
        EXPECT_NE(def_of(a), def_of(b)) << a << " / " << b;
    }
    // Members stay with their own type.
    for (const char* owner : c.with_members) EXPECT_EQ(member_types(type_lookup(owner)).size(), 1u) << owner;
    EXPECT_EQ(g_multi_defined_count, *c.warnings ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RetypeTable, ::testing::ValuesIn(kRetypeCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
