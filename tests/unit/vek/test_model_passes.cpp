// The finishing passes over the type table: C++ tag and keyword names unified, decorated names
// folded into their core, and the kind bits settled and copied into the entries.
#include <gtest/gtest.h>

#include <string>

#include "common/filereg.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "vek/model_passes.h"
#include "vek/report_driver.h"
#include "vek/report_driver_internal.h"
#include "vek/type_table.h"
#include "vek/type_table_internal.h"

namespace {

class ModelPasses : public ::testing::Test {
protected:
    FileContext ctx;

    void SetUp() override
    {
        type_free_all();
        str_free_all();
        g_warn_mask = 0x3F;
        opt_clear(opt_cplusplus);
        g_cur_file_name = "/src/m.h";
        ctx.line = 1;
        g_cur_file = &ctx;
    }
    void TearDown() override
    {
        type_free_all();
        str_free_all();
        opt_clear(opt_cplusplus);
        g_cur_file = nullptr;
        g_cur_file_name.clear();
    }
    static TypeEntry* add(const char* name, std::uint32_t kind = TK_PLAIN)
    {
        std::string n = name;
        return type_find_or_add(n, kind);
    }
    static void member(TypeEntry* owner, const char* type, const char* name)
    {
        std::string t = type;
        type_add_member(t, name, owner, ACC_PUBLIC, 0);
    }
    static void run_passes()
    {
        rpt_prepare_entries();
        model_unify_cpp_names();
        model_classify_kinds();
    }
};

}  // namespace

TEST_F(ModelPasses, CppTagNameJoinsItsClassAndIsHidden)
{
    opt_set(opt_cplusplus);
    TypeEntry* cls = add("class S", TK_CLASS | TK_BODY);
    member(cls, "int", "a");
    std::string bare = "S";
    TypeEntry* tag = type_add_tag_synonyms(bare, cls, TK_CLASS);
    ASSERT_NE(tag, nullptr);
    ASSERT_EQ(tag->name, "S");
    ASSERT_EQ(tag->def, cls->def);

    // A class derived from the bare name, and a base list that names it.
    TypeEntry* derived = add("class D", TK_CLASS | TK_BODY);
    member(derived, "S", "s");
    type_add_base(derived, "S", "public");
    TypeEntry* root = add("class R", TK_CLASS | TK_BODY);
    type_add_derived(root, tag);

    run_passes();

    EXPECT_EQ(tag->def, cls->def);
    EXPECT_TRUE(tag->flags & TF_ALIAS);
    EXPECT_FALSE(cls->flags & TF_ALIAS);
    EXPECT_EQ(tag->flags & 0xFF, TK_CLASS);
    ASSERT_NE(derived->tdef()->bases, nullptr);
    EXPECT_EQ(derived->tdef()->bases->base, cls);
    ASSERT_NE(root->tdef()->derived, nullptr);
    EXPECT_EQ(root->tdef()->derived->derived, cls);
}

TEST_F(ModelPasses, DecoratedNamesFoldIntoTheirCore)
{
    opt_set(opt_cplusplus);
    // A bare name seen only behind a pointer: it joins the pointer's definition.
    TypeEntry* ptr = add("T *");
    TypeEntry* bare = add("T");
    // A keyword name and a qualified spelling of it, both without members.
    TypeEntry* st = add("struct Q", TK_STRUCT);
    TypeEntry* cst = add("const struct Q");
    run_passes();

    EXPECT_EQ(bare->def, ptr->def);
    EXPECT_EQ(cst->def, st->def);
    EXPECT_EQ(st->def->kind & KIND_MASK, TK_STRUCT);
    // The decorated names stay out of the item lists through the driver's own tests.
    EXPECT_TRUE(ptr->is_pseudo);
    EXPECT_TRUE(cst->has_qualifier);
}

TEST_F(ModelPasses, DefinitionsWithMembersAreNeverMerged)
{
    opt_set(opt_cplusplus);
    TypeEntry* bare = add("U");
    member(bare, "int", "x");
    TypeEntry* kw = add("struct U", TK_STRUCT | TK_BODY);
    member(kw, "char", "c");
    run_passes();
    // Both keep their own members; the bare record is still marked as the alias of the keyword name.
    EXPECT_NE(bare->def, kw->def);
    EXPECT_EQ(bare->def->uses->target->name, "int");
    EXPECT_EQ(kw->def->uses->target->name, "char");
    EXPECT_TRUE(bare->flags & TF_ALIAS);
}

TEST_F(ModelPasses, SpellingsOfATypeWithMembersDoNotHideIt)
{
    opt_set(opt_cplusplus);
    // A structure with members, named in a cast or parameter as "struct B *" (which the parser
    // registers with the struct kind) and as the member type "const struct B".
    TypeEntry* st = add("struct B", TK_STRUCT | TK_BODY);
    member(st, "int", "number");
    std::string bare = "B";
    ASSERT_NE(type_add_tag_synonyms(bare, st, TK_STRUCT), nullptr);
    TypeEntry* ptr = add("struct B *", TK_STRUCT);
    TypeEntry* owner = add("struct O", TK_STRUCT | TK_BODY);
    member(owner, "const struct B", "*p");
    TypeEntry* cst = type_lookup("const struct B");
    ASSERT_NE(cst, nullptr);
    // A derived class that names it as its base.
    TypeEntry* derived = add("struct D", TK_STRUCT | TK_BODY);
    member(derived, "int", "hits");
    type_add_base(derived, "struct B", "public");
    run_passes();

    EXPECT_FALSE(st->flags & TF_ALIAS);
    EXPECT_EQ(st->flags & 0xFF, TK_STRUCT);
    EXPECT_NE(ptr->def, st->def);
    EXPECT_NE(cst->def, st->def);
    ASSERT_NE(st->def->uses, nullptr);
    EXPECT_EQ(st->def->uses->target->name, "int");
    ASSERT_NE(derived->tdef()->bases, nullptr);
    EXPECT_EQ(derived->tdef()->bases->base, st);
}

TEST_F(ModelPasses, BaseNamedBeforeItsDefinitionJoinsIt)
{
    opt_set(opt_cplusplus);
    // A source read before the header: its base was named "class W" as no keyword name
    // existed yet, and the header then defines it as a struct.
    TypeEntry* derived = add("struct E", TK_STRUCT | TK_BODY);
    member(derived, "int", "e");
    type_add_base(derived, "class W", "public");
    TypeEntry* guessed = type_lookup("class W");
    ASSERT_NE(guessed, nullptr);
    TypeEntry* real = add("struct W", TK_STRUCT | TK_BODY);
    member(real, "int", "w");
    // A forward declaration under the other keyword that some member uses stays listed.
    TypeEntry* fwd = add("struct V", TK_STRUCT);
    TypeEntry* owner = add("struct O", TK_STRUCT | TK_BODY);
    member(owner, "struct V", "*v");
    type_add_base(owner, "struct V", "public");
    TypeEntry* cls_v = add("class V", TK_CLASS | TK_BODY);
    member(cls_v, "int", "x");
    run_passes();

    ASSERT_NE(derived->tdef()->bases, nullptr);
    EXPECT_EQ(derived->tdef()->bases->base, real);
    EXPECT_TRUE(guessed->flags & TF_ALIAS);
    EXPECT_FALSE(real->flags & TF_ALIAS);
    EXPECT_EQ(owner->tdef()->bases->base, cls_v);
    EXPECT_FALSE(fwd->flags & TF_ALIAS);
}

TEST_F(ModelPasses, BaseNamedByTheBareNameOfALaterClassNamesTheClass)
{
    opt_set(opt_cplusplus);
    // The bare name existed (a member type) when the derived class was read, so the base list
    // took it; the class itself comes later and the bare record joins it.
    TypeEntry* user = add("struct H", TK_STRUCT | TK_BODY);
    member(user, "X", "x");
    TypeEntry* bare = type_lookup("X");
    TypeEntry* derived = add("class D", TK_CLASS | TK_BODY);
    member(derived, "int", "d");
    type_add_base(derived, "X", "public");
    ASSERT_EQ(derived->tdef()->bases->base, bare);
    TypeEntry* cls = add("class X", TK_CLASS | TK_BODY);
    member(cls, "int", "a");
    run_passes();

    EXPECT_EQ(bare->def, cls->def);
    EXPECT_EQ(derived->tdef()->bases->base, cls);
}

TEST_F(ModelPasses, WithoutCppModeOnlyTheKindsAreSettled)
{
    TypeEntry* ul = add("unsigned long");
    TypeEntry* ptr = add("S *");
    TypeEntry* bare = add("S");
    TypeEntry* iv = add("interval");
    run_passes();
    EXPECT_NE(bare->def, ptr->def);
    EXPECT_EQ(ul->def->kind, TK_BASIC);
    EXPECT_EQ(ul->flags & 0xFF, TK_BASIC);
    EXPECT_EQ(ptr->def->kind, TK_PLAIN);
    EXPECT_EQ(iv->def->kind, TK_PLAIN);
    for (TypeEntry* e : {ul, ptr, bare, iv}) EXPECT_FALSE(e->flags & TF_ALIAS) << e->name;
}

TEST_F(ModelPasses, EveryBasicTypeWordMakesABasicKind)
{
    // The kind pass and the word reader share one word list: each of its words makes a basic
    // type, the C++ words only in C++ mode.
    struct Word {
        const char* name;
        bool cpp_only;
    };
    const Word words[] = {{"_Bool", false}, {"unsigned __int64", false}, {"bool", true},
                          {"wchar_t", true}, {"char16_t", true},       {"char32_t", true}};
    for (bool cpp : {false, true}) {
        SetUp();
        if (cpp) opt_set(opt_cplusplus);
        std::vector<TypeEntry*> entries;
        for (const Word& w : words) entries.push_back(add(w.name));
        run_passes();
        for (std::size_t i = 0; i < std::size(words); ++i)
            EXPECT_EQ(entries[i]->def->kind, cpp || !words[i].cpp_only ? TK_BASIC : TK_PLAIN)
                << words[i].name << (cpp ? " in C++" : " in C");
    }
}

TEST_F(ModelPasses, KindBitsByKeywordKeepOnlyTheLastingBits)
{
    struct Case {
        const char* name;
        std::uint32_t before;
        std::uint32_t after;
    };
    const Case cases[] = {
        // Every transient kind bit goes; anonymous, body, template and above stay.
        {"struct S", TK_PLAIN | TK_BASIC | TK_ANON | TK_UNION | TK_FUNCPTR | TK_BODY | TK_TEMPLATE,
         TK_ANON | TK_STRUCT | TK_BODY | TK_TEMPLATE},
        {"union V", TK_UNION | TK_BODY, TK_UNION | TK_BODY},
        {"enum E", TK_PLAIN, TK_ENUM},
        {"class C", TK_STRUCT | 0x8000, TK_CLASS | 0x8000},
        {"interface I", TK_PLAIN | TK_CLASS, TK_INTERFACE},
        {"long int", TK_PLAIN | TK_ANON, TK_BASIC | TK_ANON},
        // A plain name that some other path gave an aggregate bit just loses the plain bit.
        {"Handle", TK_PLAIN | TK_STRUCT, TK_STRUCT},
        {"S *", TK_PLAIN, TK_PLAIN},
    };
    for (const Case& c : cases) {
        SetUp();
        TypeEntry* e = add(c.name);
        e->def->kind = c.before;
        e->flags = TK_ANON | TF_SYNONYM | TF_MULTI_DEFINED;
        run_passes();
        EXPECT_EQ(e->def->kind, c.after) << c.name;
        std::uint32_t low = c.after & KIND_MASK & 0xFF;
        if (c.after & TK_PLAIN)
            EXPECT_EQ(e->flags, TK_ANON | TF_SYNONYM | TF_MULTI_DEFINED) << c.name;
        else
            EXPECT_EQ(e->flags, TK_ANON | TF_SYNONYM | TF_MULTI_DEFINED | low) << c.name;
    }
}

TEST_F(ModelPasses, StalePlainFlagOfASynonymIsReplaced)
{
    // WORD shares the definition of unsigned long and comes first in its chain walk or not; either
    // way it ends with the basic kind and without its stale plain bit (and the synonym bit goes
    // with it, as the copy with 0x100 does).
    TypeEntry* base = add("unsigned long");
    std::string word = "WORD";
    TypeEntry* syn = type_add_synonym(word, base);
    ASSERT_EQ(syn->def, base->def);
    syn->flags |= TK_PLAIN;
    run_passes();
    EXPECT_EQ(base->def->kind, TK_BASIC);
    EXPECT_EQ(syn->flags, TK_BASIC);
}

TEST_F(ModelPasses, PrepareFillsTagsAndStrippedNames)
{
    TypeEntry* a = add("const struct S *");
    TypeEntry* b = add("struct S");
    TypeEntry* c = add("int");
    rpt_prepare_entries();
    EXPECT_STREQ(a->tag, "struct S *");
    EXPECT_EQ(a->tag_stripped.value_or("-"), "struct S");
    EXPECT_EQ(a->name_stripped.value_or("-"), "struct S");
    EXPECT_EQ(a->keyword_kind, 0);
    EXPECT_EQ(a->keyword_kind2, KW_STRUCT);
    EXPECT_STREQ(b->tag, "S");
    EXPECT_EQ(b->tag_stripped.value_or("-"), "S");
    EXPECT_FALSE(b->name_stripped.has_value());
    EXPECT_EQ(b->keyword_kind, KW_STRUCT);
    EXPECT_EQ(c->tag, nullptr);
    EXPECT_FALSE(c->tag_stripped.has_value());
    EXPECT_FALSE(c->has_qualifier);
    EXPECT_FALSE(c->is_pseudo);
}
