// File-level declarations: aggregate heads in C and C++, typedefs with their declarators, extern,
// template, asm, anonymous names, redefinitions and base classes.
#include "vek/parser_fixture.h"

#include <initializer_list>
#include <string>

#include "vek/decl_words.h"

namespace {

using Decl = ParserTest;

std::vector<std::pair<std::string, std::string>> bases_of(const std::string& name)
{
    std::vector<std::pair<std::string, std::string>> v;
    TypeEntry* e = type_lookup(name);
    if (!e || !e->tdef()) return v;
    for (BaseClassNode* b = e->tdef()->bases; b; b = b->next)
        v.push_back({b->access ? b->access : "", b->base ? b->base->name : ""});
    return v;
}

// Which texts a declaration registers, and which it must not.
struct RegCase {
    const char* label;
    bool cpp;
    const char* source;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

const RegCase kRegCases[] = {
    {"c_variable", false, "struct S s;\nstruct S *p;\n", {"struct S"}, {"struct S s", "struct S *", "s", "p"}},
    {"cpp_variable", true, "struct S *p;\nstruct T t = { 1 };\n", {"struct S", "struct T"},
     {"struct S * p", "struct S *", "struct T t"}},
    {"c_function_returning_struct", false, "struct S *make(void) { return 0; }\n", {"struct S"},
     {"struct S make"}},
    {"extern_declarations", false, "extern struct S s;\nextern int f(void);\nextern struct S2 *g(int);\n",
     {}, {"struct S", "struct S s", "struct S2", "f", "int"}},
    {"linkage_block", true, "extern \"C\" {\nstruct T { int a; };\n}\n", {"struct T"}, {}},
    {"asm_group", false, "__asm__(\"movl %eax, struct X {\");\nstruct Y { int y; };\n",
     {"struct Y"}, {"struct X"}},
    {"string_outside_directive", false, "char *s = \"struct Z { int a; }\";\n", {}, {"struct Z"}},
    // An export macro before the class name is no part of the name.
    {"cpp_export_macro_before_name", true, "class DLLEXPORT Foo : public Bar { int x; };\n",
     {"class Foo"}, {"class DLLEXPORT", "class DLLEXPORT Foo"}},
    {"c_qualifier_after_tag", false,
     "struct st { int a; };\nstruct st const *q;\nstruct st volatile v;\nunion u const w;\n",
     {"struct st", "union u"}, {"struct st const", "struct st volatile", "union u const", "struct st const *"}},
    {"cpp_qualifier_after_tag", true, "struct st { int a; };\nstruct st const *q;\nclass C const c;\n",
     {"struct st", "class C"}, {"struct st const", "struct st const *", "class C const"}},
    // A function body after a parameter head is read on as a function body: the declaration
    // after it is parsed, not skipped along with it.
    {"c_declaration_after_struct_parameter", false,
     "void f(struct A *a) { a->x = 1; }\nstruct B { int x; };\ntypedef struct { int y; } C;\n",
     {"struct A", "struct B", "C"}, {}},
    {"cpp_class_after_struct_parameter", true,
     "void f(struct A *a)\n{\n}\nclass C : public D { int c; };\nint g(int, struct E *) { return 0; }\n"
     "struct F { int f; };\n",
     {"struct A", "class C", "struct F"}, {}},
    {"cast_in_a_body_then_struct", false,
     "int h(void *p) { return ((struct T *) p)->t; }\nstruct U { int u; };\n", {"struct U"}, {}},
    // The return type of a member defined outside its class: the class name is no part of it.
    {"cpp_return_type_before_scope", true,
     "class C { int a; };\nenum E { X };\nenum E\nC::f () { return X; }\n"
     "struct S *C::g () { return 0; }\nunion V C::h () { }\n",
     {"enum E", "struct S", "union V", "class C"},
     {"enum E C", "enum C", "struct S * C", "struct C", "union V C", "union C"}},
};

class RegTable : public ParserTest, public ::testing::WithParamInterface<RegCase> {};

TEST_P(RegTable, RegistersTheTypeTextsOfTheDeclaration)
{
    const RegCase& c = GetParam();
    cplusplus(c.cpp);
    parse(c.source);
    for (const char* n : c.present) EXPECT_NE(find(n), nullptr) << n;
    for (const char* n : c.absent) EXPECT_EQ(find(n), nullptr) << n;
}

INSTANTIATE_TEST_SUITE_P(Cases, RegTable, ::testing::ValuesIn(kRegCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Decl, ForwardDeclarationThenBodyThenRedefinition)
{
    std::string path = parse("struct S;\n\nstruct S { int a; };\nstruct S { long b; };\n");
    TypeEntry* s = find("struct S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->tdef()->line, 3u);
    EXPECT_EQ(s->tdef()->file, record(path));
    EXPECT_EQ(members("struct S"), (std::vector<MemberView>{{"int", "a", 0, 0}}));
    EXPECT_EQ(s->def_count, 2u);
    EXPECT_EQ(g_multi_defined_count, 1u);
    EXPECT_EQ(record(path)->MCNT, 1u);
}

TEST_F(Decl, CppForwardDeclarationInABodyIsOneClassWithItsDefinition)
{
    cplusplus(true);
    parse("class R {\n  class Impl;\n  class Impl { int i; };\n  class Out;\n};\nclass R::Out { int o; };\n",
          "t.cpp");
    EXPECT_TRUE(same_def("class R::Impl", "class Impl"));
    EXPECT_EQ(members("class Impl"), (std::vector<MemberView>{{"int", "i", 1, 0}}));
    ASSERT_NE(find("class R::Out"), nullptr);
    EXPECT_EQ(find("class R::Out")->tdef()->line, 6u);
    EXPECT_EQ(members("class R::Out"), (std::vector<MemberView>{{"int", "o", 1, 0}}));
    EXPECT_EQ(find("class Out"), nullptr);
    EXPECT_EQ(members("class R"), (std::vector<MemberView>{}));
    cplusplus(false);
}

TEST_F(Decl, TypedefWithTagAndPointerDeclarator)
{
    std::string path = parse("typedef struct tagX {\n  int a;\n} X, *PX;\n");
    EXPECT_EQ(members("struct tagX"), (std::vector<MemberView>{{"int", "a", 0, 0}}));
    EXPECT_TRUE(same_def("X", "struct tagX"));
    EXPECT_TRUE(same_def("struct tagX *", "struct tagX"));
    EXPECT_TRUE(same_def("PX", "struct tagX *"));
    for (const char* n : {"X", "struct tagX *", "PX"}) {
        TypeEntry* e = find(n);
        ASSERT_NE(e, nullptr) << n;
        EXPECT_TRUE(e->is_synonym) << n;
        EXPECT_EQ(e->line, 1u) << n;  // declared in the definition's file: the definition's line
    }
}

TEST_F(Decl, AnonymousAggregates)
{
    parse("typedef struct { int x; } POINT;\nstruct { int a; } v;\nunion { int i; } u;\n"
          "typedef struct { int y; } *PP;\n");
    TypeEntry* point = find("POINT");
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->tdef()->kind & TK_ANON);
    EXPECT_TRUE(point->tdef()->kind & TK_STRUCT);
    EXPECT_TRUE(point->is_synonym);
    EXPECT_EQ(members("POINT"), (std::vector<MemberView>{{"int", "x", 0, 0}}));
    EXPECT_EQ(members("struct NONAME_1"), (std::vector<MemberView>{{"int", "a", 0, 0}}));
    EXPECT_EQ(members("union NONAME_2"), (std::vector<MemberView>{{"int", "i", 0, 0}}));
    // A first declarator with a star names the structure with its star.
    EXPECT_EQ(members("*PP"), (std::vector<MemberView>{{"int", "y", 0, 0}}));
    EXPECT_EQ(g_noname_counter, 2u);
}

TEST_F(Decl, SameAnonymousAggregateFromTwoSourcesKeepsItsNumber)
{
    opt_set(opt_include_scan);
    write("h.h", "struct { int a; } shared;\n");
    parse("#include \"h.h\"\nstruct { long b; } own1;\n", "one.c");
    parse("#include \"h.h\"\nstruct { long b; } own2;\n", "two.c");
    EXPECT_EQ(members("struct NONAME_1"), (std::vector<MemberView>{{"int", "a", 0, 0}}));
    EXPECT_EQ(members("struct NONAME_2"), (std::vector<MemberView>{{"long", "b", 0, 0}}));
    EXPECT_EQ(members("struct NONAME_3"), (std::vector<MemberView>{{"long", "b", 0, 0}}));
    EXPECT_EQ(find("struct NONAME_4"), nullptr);
    EXPECT_EQ(g_noname_counter, 3u);
}

TEST_F(Decl, TwoAnonymousAggregatesOnOneLineAreTwo)
{
    opt_set(opt_include_scan);
    write("h.h", "struct ru { union { long x; }; union { int y; }; };\n");
    parse("#include \"h.h\"\n", "one.c");
    parse("#include \"h.h\"\n", "two.c");
    EXPECT_EQ(members("union NONAME_1"), (std::vector<MemberView>{{"long", "x", 0, 0}}));
    EXPECT_EQ(members("union NONAME_2"), (std::vector<MemberView>{{"int", "y", 0, 0}}));
    EXPECT_EQ(members("struct ru"), (std::vector<MemberView>{{"union NONAME_1", "NONAME_1", 0, 0},
                                                             {"union NONAME_2", "NONAME_2", 0, 0}}));
    EXPECT_EQ(g_noname_counter, 2u);
}

// An include read in the middle of a declaration is parsed with a reading state of its own, and
// the includer's goes on after it: the template head before the #include makes the structure
// after it a template, not the one in the include, and the class whose typedef holds an #include
// owns none of the include's types.
TEST_F(Decl, IncludeInsideADeclarationKeepsTheReadingStatesApart)
{
    cplusplus(true);
    opt_set(opt_include_scan);
    write("h.h", "struct H { int h; };\n");
    write("m.h", "struct I { int i; };\n");
    parse("template <class T>\n#include \"h.h\"\nstruct P { T t; };\n"
          "class O { typedef struct {\n#include \"m.h\"\nint n; } N; };\n",
          "a.cpp");
    ASSERT_NE(find("struct H"), nullptr);
    ASSERT_NE(find("struct P"), nullptr);
    ASSERT_NE(find("struct I"), nullptr);
    EXPECT_FALSE(find("struct H")->tdef()->templated);
    EXPECT_TRUE(find("struct P")->tdef()->templated);
    EXPECT_EQ(find("struct I")->tdef()->enclosing, nullptr);
    EXPECT_EQ(members("N"), (std::vector<MemberView>{{"int", "n", 0, 0}}));
}

TEST_F(Decl, TemplateMarksClassesOnly)
{
    cplusplus(true);
    parse("template <class T> class V { T t; };\ntemplate <class T> struct W { T t; };\n"
          "template <class A, class B<A> > class P { };\n");
    EXPECT_TRUE(find("class V")->tdef()->kind & TK_TEMPLATE);
    EXPECT_FALSE(find("struct W")->tdef()->kind & TK_TEMPLATE);
    EXPECT_TRUE(find("class P")->tdef()->kind & TK_TEMPLATE);
    EXPECT_EQ(members("class V"), (std::vector<MemberView>{{"T", "t", 1, 0}}));
}

TEST_F(Decl, ClassHeadsAliasesAndBases)
{
    cplusplus(true);
    parse("class DLLEXPORT Foo : public Bar, private ns::Baz<int> { int x; };\n"
          "typedef class Foo2 Bar2;\nclass D : public A<B<int>>, public C { };\n");
    EXPECT_EQ(bases_of("class Foo"),
              (std::vector<std::pair<std::string, std::string>>{{"public", "class Bar"},
                                                               {"private", "class Baz"}}));
    EXPECT_TRUE(same_def("Bar2", "class Foo2"));
    EXPECT_TRUE(find("Bar2")->is_synonym);
    EXPECT_EQ(bases_of("class D"),
              (std::vector<std::pair<std::string, std::string>>{{"public", "class A"},
                                                               {"public", "class C"}}));
    // The tag forms of a C++ aggregate.
    EXPECT_TRUE(same_def("Foo", "class Foo"));
}

TEST_F(Decl, SimpleTypedefs)
{
    parse("typedef unsigned long DWORD, *PDWORD;\ntypedef char NAME[20];\ntypedef char T[4][8];\n"
          "typedef int (*PFN)(int);\ntypedef void HANDLER(int);\ntypedef char *PSTR;\n");
    EXPECT_TRUE(same_def("DWORD", "unsigned long"));
    EXPECT_TRUE(same_def("PDWORD", "unsigned long *"));
    EXPECT_TRUE(find("DWORD")->is_synonym);
    EXPECT_TRUE(same_def("NAME", "char [20]"));
    TypeEntry* t = find("char [4][8]");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->tdef()->kind & TK_BODY);
    EXPECT_TRUE(same_def("T", "char [4][8]"));
    EXPECT_NE(find("char"), nullptr);
    ASSERT_NE(find("PFN"), nullptr);
    EXPECT_TRUE(find("PFN")->tdef()->kind & TK_FUNCPTR);
    ASSERT_NE(find("HANDLER"), nullptr);
    EXPECT_TRUE(find("HANDLER")->tdef()->kind & TK_FUNCPTR);
    EXPECT_TRUE(same_def("PSTR", "char *"));
}

// A typedef name is placed at the line where it stands, also when its dimensions or the rest of
// its declaration go on below it (the line its tag names).
TEST_F(Decl, TypedefNamesArePlacedAtTheirOwnLine)
{
    struct Case {
        const char* source;
        std::vector<std::pair<const char*, std::uint32_t>> names;
    };
    const Case cases[] = {
        {"typedef char check_size[\nsizeof(int) == 4 ? 1 : -1];\n", {{"check_size", 1}}},
        {"\ntypedef char c2[\n 10];\n", {{"c2", 2}}},
        {"typedef unsigned long ul_t\n[\n2];\n", {{"ul_t", 1}}},
        {"typedef int count_t\n__rcu [4];\n", {{"count_t", 1}}},
        {"typedef int\n  I2;\n", {{"I2", 2}}},
        {"typedef struct a { int x; } T[\n3], U,\n V[\n 4];\n", {{"T", 1}, {"U", 2}, {"V", 3}}},
        {"typedef struct a\n{ int x; } A;\n", {{"A", 2}}},
    };
    for (const Case& c : cases) {
        reset_tables();
        parse(c.source);
        for (const auto& [name, line] : c.names) {
            TypeEntry* e = find(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_TRUE(e->is_synonym) << name;
            EXPECT_EQ(e->name_line, line) << c.source << name;
        }
    }
}

TEST_F(Decl, CPointerTypedefKeepsItsStar)
{
    parse("struct S { int a; };\ntypedef struct S *PS, S1;\n");
    EXPECT_TRUE(same_def("PS", "struct S *"));
    EXPECT_TRUE(find("PS")->is_synonym);
    EXPECT_TRUE(same_def("S1", "struct S"));
}

TEST_F(Decl, DigitLedTypedefDeclaratorIsRefused)
{
    testing::internal::CaptureStdout();
    parse("struct S { int a; };\ntypedef struct S X, 5;\n");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("identifier expected"), std::string::npos) << out;
    EXPECT_TRUE(same_def("X", "struct S"));
    EXPECT_EQ(find("5"), nullptr);
}

TEST_F(Decl, DefinitionPlaceAndFileCount)
{
    std::string path = parse("int x;\n\nunion U {\n int i;\n};\nenum E { A };\n");
    TypeEntry* u = find("union U");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->tdef()->file, record(path));
    EXPECT_EQ(u->tdef()->line, 3u);
    EXPECT_EQ(find("enum E")->tdef()->line, 6u);
    EXPECT_EQ(record(path)->CNT, 2u);
}

}  // namespace

namespace {

TEST_F(Decl, BraceAfterACastOrParameterListIsNoAggregateBody)
{
    parse("int f(void (*h)(struct S *))\n{\n  if (x) { g(); }\n}\n"
          "void g(void) { q = (struct T) { .a = 1, .b = 2 }; }\nstruct U { int u; };\n");
    ASSERT_NE(find("struct S *"), nullptr);
    EXPECT_TRUE(members("struct S *").empty());
    EXPECT_NE(find("struct T"), nullptr);
    EXPECT_TRUE(members("struct T").empty());
    EXPECT_EQ(members("struct U"), (std::vector<MemberView>{{"int", "u", 0, 0}}));
    EXPECT_EQ(g_multi_defined_count, 0u);
}

}  // namespace

// Typedef names that share an aggregate's definition either name the aggregate itself or a
// pointer, array or function of it; the second kind is marked, in C and in C++ heads alike.
TEST_F(Decl, TypedefDeclaratorsOfAnAggregateAreMarked)
{
    const char* source =
        "typedef struct line { char c; } LINE, *PLINE;\n"
        "typedef struct pt { short x; } PT, PTA[2];\n"
        "typedef struct pt PTS[4];\n"
        "typedef struct line LINEFN(int);\n"
        "typedef LINE LINE2;\n"
        "typedef PLINE PLINE2;\n"
        "typedef LINE L1, *PL1;\n"
        "typedef union num { int i; } NUM, *PNUM;\n";
    const struct {
        const char* name;
        bool declarator;
    } c_names[] = {
        {"struct line", false}, {"LINE", false},  {"LINE2", false},  {"L1", false},
        {"PLINE", true},        {"PLINE2", true}, {"PL1", true},     {"struct line *", true},
        {"LINE *", true},       {"PT", false},    {"PTA", true},     {"union num", false},
        {"NUM", false},         {"PNUM", true},
    };
    for (bool cpp : {false, true}) {
        reset_tables();
        cplusplus(cpp);
        testing::internal::CaptureStdout();
        parse(source);
        testing::internal::GetCapturedStdout();
        for (const auto& c : c_names) {
            TypeEntry* e = find(c.name);
            ASSERT_NE(e, nullptr) << c.name << (cpp ? " (C++)" : "");
            EXPECT_EQ(e->is_declarator != 0, c.declarator) << c.name << (cpp ? " (C++)" : "");
        }
        if (cpp) {
            // The C++ head reads this as an alias before '['.
            ASSERT_NE(find("PTS"), nullptr);
            EXPECT_TRUE(find("PTS")->is_declarator);
            EXPECT_FALSE(find("line")->is_declarator);
        }
        // A pointer declarator after a typedef name is read as typedef LINE *PL1; alone: a
        // pointer to the structure's typedef name joins the structure, as PLINE does.
        EXPECT_TRUE(same_def("PL1", "LINE *")) << (cpp ? " (C++)" : "");
        EXPECT_TRUE(same_def("PL1", "LINE")) << (cpp ? " (C++)" : "");
        // A function type is a function-pointer typedef of its own.
        ASSERT_NE(find("LINEFN"), nullptr) << (cpp ? " (C++)" : "");
        EXPECT_TRUE(find("LINEFN")->tdef()->kind & TK_FUNCPTR) << (cpp ? " (C++)" : "");
        EXPECT_FALSE(same_def("LINEFN", "struct line")) << (cpp ? " (C++)" : "");
    }
    cplusplus(false);
}

namespace {

TEST_F(Decl, ReturnTypeBeforeScopeLeavesTheClassAlone)
{
    cplusplus(true);
    parse("class C { int a; };\nenum E { X };\nenum E\nC::f () { return X; }\n"
          "struct S *\nC::g () { return 0; }\n");
    TypeEntry* c = find("class C");
    TypeEntry* bare = find("C");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(same_def("C", "class C"));
    EXPECT_EQ(c->tdef()->kind & (TK_ENUM | TK_STRUCT), 0u);
    EXPECT_EQ(bare->line, 1u);
    EXPECT_EQ(members("class C"), (std::vector<MemberView>{{"int", "a", 1, 0}}));
    EXPECT_EQ(members("enum E"), (std::vector<MemberView>{{"[enum]", "X", 0, 0}}));
}

}  // namespace

namespace {

// A typedef name after an aggregate's tag, with dimensions, stars or a parameter list: which
// name it registers, whose definition it shares, and whether it is marked as naming a pointer,
// array or function of the aggregate rather than the aggregate itself.
struct TypedefName {
    const char* name;
    const char* shares;
    bool declarator;
};

constexpr int kC = 1, kCpp = 2, kBoth = kC | kCpp;

struct TypedefCase {
    const char* label;
    int modes;
    const char* source;
    std::vector<TypedefName> names;
    std::vector<const char*> absent;
};

const TypedefCase kTypedefCases[] = {
    {"array", kBoth, "struct pt { int x; };\ntypedef struct pt PTS[4];\n",
     {{"PTS", "struct pt", true}}, {"4]"}},
    {"dimensions", kBoth, "struct pt { int x; };\ntypedef struct pt P2[2][N];\n",
     {{"P2", "struct pt", true}}, {"2]", "N]"}},
    {"array_then_pointer", kBoth, "struct pt { int x; };\ntypedef struct pt PA[4], *PP;\n",
     {{"PA", "struct pt", true}, {"struct pt *", "struct pt", true}, {"PP", "struct pt *", true}},
     {"4]"}},
    // The tag has no body anywhere: the aggregate is registered by the typedef itself.
    {"undefined_tag_array_then_pointer", kBoth, "typedef struct fw FWA[4], *PFW;\n",
     {{"FWA", "struct fw", true}, {"struct fw *", "struct fw", true}, {"PFW", "struct fw *", true}},
     {"4]"}},
    {"c_array_of_pointers", kC, "struct pt { int x; };\ntypedef struct pt *PPA[4];\n",
     {{"struct pt *", "struct pt", true}, {"PPA", "struct pt *", true}}, {"4]"}},
    // The C++ head keeps the star in the type's text; the finishing passes fold it into the core.
    {"cpp_array_of_pointers", kCpp, "struct pt { int x; };\ntypedef struct pt *PPA[4];\n",
     {{"PPA", "struct pt *", true}}, {"4]"}},
    // A function declarator names a function-pointer typedef, no synonym of the aggregate
    // (the plain-name table checks that it is one).
    {"function_pointer", kBoth, "struct pt { int x; };\ntypedef struct pt (*FP)(int);\n", {},
     {"FP)()", "struct pt *", "(*FP)()"}},
    // The words and commas of a parameter list name nothing.
    {"function_pointer_parameters", kBoth,
     "struct pt { int x; };\ntypedef struct pt (*FP)(dev_t d, int *n), PT;\n",
     {{"PT", "struct pt", false}},
     {"(*FP)(dev_td", "FP)(dev_td", "n)", ")", "struct pt *", "(*FP)()"}},
    {"c_pointer_function_parameters", kC,
     "struct ko { int x; };\ntypedef struct ko *probe_t(dev_t, int *, void *);\n",
     {}, {"probe_t(dev_t", "(dev_t", ")", "*)", "probe_t()", "struct ko *"}},
    {"cpp_pointer_function_parameters", kCpp,
     "struct ko { int x; };\ntypedef struct ko *probe_t(dev_t, int *, void *);\n",
     {}, {"probe_t(dev_t", "(dev_t", ")", "*)", "probe_t()"}},
    {"undefined_tag_function_pointer", kBoth, "typedef struct fp (*FP)(int);\n", {},
     {"FP)()", "(*FP)()"}},
    {"union_array", kBoth, "union u { int i; };\ntypedef union u UA[N];\n",
     {{"UA", "union u", true}}, {"N]"}},
    {"enum_array", kBoth, "enum e { A };\ntypedef enum e EA[3];\n", {{"EA", "enum e", true}}, {"3]"}},
    // An anonymous aggregate takes the first typedef name as its own.
    {"anonymous_array", kBoth, "typedef struct { int x; } T[2];\n", {{"T", "T", false}}, {"2]"}},
    // A function declarator names no aggregate: the next declarator does.
    {"anonymous_function_parameters", kC, "typedef struct { int x; } *MKA(int a, int b), A2;\n",
     {{"A2", "A2", false}}, {"*MKA(a", "b)", "*MKA()"}},
    {"body_then_array", kBoth, "typedef struct q { int x; } QS[4], Q;\n",
     {{"QS", "struct q", true}, {"Q", "struct q", false}}, {"4]"}},
    // A function type: the C head reads the whole declarator, the C++ head takes the word before
    // the parameters as its alias; either way it names a function type.
    {"c_function", kC, "struct pt { int x; };\ntypedef struct pt PTF(int), PT;\n",
     {{"PT", "struct pt", false}}, {")", "PTF()"}},
    {"cpp_function", kCpp, "struct pt { int x; };\ntypedef struct pt PTF(int), PT;\n",
     {{"PT", "struct pt", false}}, {")", "()", "PTF()"}},
    {"cpp_undefined_tag_function", kCpp, "typedef struct fn FN(int), *PFN;\n",
     {{"struct fn *", "struct fn", true}, {"PFN", "struct fn *", true}}, {")", "()"}},
    // A macro word before the tag is no part of the name; the declarators after the body name
    // the aggregate.
    {"macro_word_before_tag", kBoth, "typedef struct EXPORT tagX { int a; } X, *PX;\n",
     {{"X", "struct tagX", false}, {"struct tagX *", "struct tagX", true}, {"PX", "struct tagX *", true}},
     {"struct EXPORT", "struct EXPORT tagX", "struct EXPORT *"}},
};

void PrintTo(const TypedefCase& c, std::ostream* os) { *os << c.label; }

class TypedefTable : public ParserTest, public ::testing::WithParamInterface<TypedefCase> {};

TEST_P(TypedefTable, RegistersEachDeclaratorAsATypedefName)
{
    const TypedefCase& c = GetParam();
    for (bool cpp : {false, true}) {
        if (!(c.modes & (cpp ? kCpp : kC))) continue;
        const char* mode = cpp ? " (C++)" : " (C)";
        reset_tables();
        cplusplus(cpp);
        testing::internal::CaptureStdout();
        parse(c.source);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("identifier expected"), std::string::npos) << out << mode;
        for (const TypedefName& n : c.names) {
            TypeEntry* e = find(n.name);
            ASSERT_NE(e, nullptr) << n.name << mode;
            EXPECT_TRUE(same_def(n.name, n.shares)) << n.name << mode;
            EXPECT_TRUE(e->is_synonym || e == find(n.shares)) << n.name << mode;
            EXPECT_EQ(e->is_declarator != 0, n.declarator) << n.name << mode;
        }
        for (const char* n : c.absent) EXPECT_EQ(find(n), nullptr) << n << mode;
    }
    cplusplus(false);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedefTable, ::testing::ValuesIn(kTypedefCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

// Names as a C or C++ reader sees them, read without expanding macros: a word that looks like a
// macro (#defined in the files read, capitals only, or a leading "__") and attribute groups
// never join a type, typedef or member name; function typedefs name function types; class heads
// name the class by its last identifier and keep every base.
using Bases = std::vector<std::pair<std::string, std::string>>;

struct PlainNameCase {
    const char* label;
    bool cpp;
    const char* source;
    std::vector<const char*> present, absent;
    const char* owner;  // whose members are checked, or null
    std::vector<MemberView> members;
    std::vector<const char*> function_types;  // registered as function-pointer typedefs
    const char* derived;                      // whose bases are checked, or null
    Bases bases;
};

const PlainNameCase kPlainNameCases[] = {
    // Macro words beside a typedef name, before or after it.
    {"far_before_typedef_name", false, "typedef struct s { int a; }\n FAR t_name;\n",
     {"t_name", "struct s"}, {"FARt_name", "FAR"}, nullptr, {}, {}, nullptr, {}},
    {"packed_before_typedef_name", false, "typedef struct { int b; } __packed bdaddr_t;\n",
     {"bdaddr_t"}, {"__packedbdaddr_t"}, "bdaddr_t", {{"int", "b", 0, 0}}, {}, nullptr, {}},
    {"attribute_before_typedef_name", false,
     "typedef struct { int c; } __attribute__((packed)) jint16_t;\n", {"jint16_t"},
     {"((packed))jint16_t", "packed"}, "jint16_t", {{"int", "c", 0, 0}}, {}, nullptr, {}},
    {"attributes_in_a_row", false,
     "typedef struct { int c; } __attribute__((packed)) __attribute((aligned(4))) j2_t;\n"
     "struct __attribute__((packed)) pk { int p; } __attribute__((aligned(8)));\n",
     {"j2_t", "struct pk"}, {"struct __attribute__", "aligned"}, "j2_t", {{"int", "c", 0, 0}}, {},
     nullptr, {}},
    {"cpp_declspec", true, "class __declspec(dllexport) Foo : public Bar { int f; };\n", {"class Foo"},
     {"class __declspec", "class dllexport Foo", "class dllexport"}, "class Foo", {{"int", "f", 1, 0}}, {},
     "class Foo", {{"public", "class Bar"}}},
    {"macro_after_typedef_name", false, "typedef struct q { int a; } q_t FAR, *pq_t;\n",
     {"q_t", "pq_t"}, {"q_tFAR", "FAR"}, nullptr, {}, {}, nullptr, {}},
    {"macro_with_group_after_typedef_name", false,
     "typedef struct __csd { int f; } csd_t;\ntypedef struct __csd csd_t2 __aligned(8);\n",
     {"struct __csd", "csd_t", "csd_t2"}, {"csd_t2()", "__aligned()", "__aligned", "csd_t2__aligned"},
     nullptr, {}, {}, nullptr, {}},
    // Macro words beside a tag.
    {"macro_before_tag", false, "struct __packed m { int e; };\n", {"struct m"},
     {"struct __packed m", "struct __packed"}, "struct m", {{"int", "e", 0, 0}}, {}, nullptr, {}},
    {"macro_after_tag_then_declarator", false,
     "enum kasan_arg { A1 };\nstatic enum kasan_arg kasan_arg __ro_after_init;\n",
     {"enum kasan_arg"}, {"enum kasan_arg kasan_arg", "enum kasan_arg __ro_after_init"}, nullptr, {},
     {}, nullptr, {}},
    {"macro_after_tag_before_stars", false, "struct inflate_state FAR *state;\n",
     {"struct inflate_state"}, {"struct inflate_state FAR", "struct FAR"}, nullptr, {}, {}, nullptr, {}},
    // Members.
    {"member_macro_after_tag", false,
     "struct dst { int d; };\nstruct u { struct dst __rcu *d; struct inflate_state FAR *state; };\n",
     {"struct dst"}, {"struct dst __rcu", "struct inflate_state FAR"}, "struct u",
     {{"struct dst", "*d", 0, 0}, {"struct inflate_state", "*state", 0, 0}}, {}, nullptr, {}},
    {"member_macro_after_name", false,
     "struct c { int size ____cacheline_aligned_in_smp; struct dst *p __rcu; int x __aligned(8); long y; };\n",
     {}, {"int size", "struct dst *p", "int x", "__aligned()"}, "struct c",
     {{"int", "size", 0, 0}, {"struct dst", "*p", 0, 0}, {"int", "x", 0, 0}, {"long", "y", 0, 0}}, {},
     nullptr, {}},
    {"member_macro_after_dimensions_or_between_stars", false,
     "struct sd { int i; };\nstruct m { char name[8] __nonstring; void *ctx[] CRYPTO_MINALIGN_ATTR;\n"
     " struct sd * __percpu *sd; struct { int j; } __percpu *rd; int tail[] __aligned(8); };\n",
     {}, {}, "struct m",
     {{"char", "name[8]", 0, 0}, {"void", "*ctx[]", 0, 0}, {"struct sd", "**sd", 0, 0},
      {"struct NONAME_1", "*rd", 0, 0}, {"int", "tail[]", 0, 0}},
     {}, nullptr, {}},
    // A qualifier names no type: the two identifiers are the type and the name. A macro word
    // before the dimensions leaves the name whole. A function returning a pointer, with macro
    // words before its name, is no second body of the structure.
    {"typedef_qualifier_dimensions_function", false,
     "typedef unsigned int uint32_t;\ntypedef volatile uint32_t REG32;\ntypedef const foo_t CFOO;\n"
     "typedef int x_t __rcu [4];\nstruct page { int flags; };\n"
     "struct page * __meminit __p(unsigned long n) { int r; if (n) return 0; return 0; }\n",
     {"REG32", "CFOO", "x_t", "volatile uint32_t"}, {"volatile", "const", "__rc", "int x_t"}, "struct page",
     {{"int", "flags", 0, 0}}, {}, nullptr, {}},
    {"member_qualifiers_after_stars", false, "struct z { const char *const cp; int *volatile vp; };\n",
     {}, {}, "struct z", {{"const char", "*cp", 0, 0}, {"int", "*vp", 0, 0}}, {}, nullptr, {}},
    {"member_defined_word", false, "#define my_attr\nstruct t { int v my_attr; unsigned char __iomem *base; };\n",
     {"unsigned char __iomem"}, {"int v"}, "struct t",
     {{"int", "v", 0, 0}, {"unsigned char __iomem", "*base", 0, 0}}, {}, nullptr, {}},
    // A name #defined to another name is less like a macro than a word in capitals.
    {"member_renamed_tag", false,
     "#define internal_state z_internal_state\nstruct y { struct internal_state FAR *state; };\n",
     {"struct internal_state"}, {"struct FAR"}, "struct y", {{"struct internal_state", "*state", 0, 0}},
     {}, nullptr, {}},
    {"nested_declarator_after_macro", false,
     "#define __cacheline_aligned\nstruct o {\n struct { int i; } __packed in;\n struct { int j; } __cacheline_aligned;\n"
     " struct { int k; } CAPS;\n};\n",
     {}, {"__packedin"}, "struct o",
     {{"struct NONAME_1", "in", 0, 0}, {"struct NONAME_2", "NONAME_2", 0, 0}, {"struct NONAME_3", "CAPS", 0, 0}}, {},
     nullptr, {}},
    // A macro word after a star is no part of the name; it may stay in the type text before
    // the stars.
    {"member_macro_after_star", false,
     "#define FAR\n#define __rcu\n"
     "struct a1 { char * __rcu m5; char * FAR m3; char FAR * FAR m4; struct a1 * __rcu next; };\n",
     {}, {}, "struct a1",
     {{"char", "*m5", 0, 0}, {"char", "*m3", 0, 0}, {"char FAR", "*m4", 0, 0}, {"struct a1", "*next", 0, 0}},
     {}, nullptr, {}},
    {"cpp_member_macro_after_star", true,
     "struct a1 { char * __rcu m5; char * FAR m3; char FAR * FAR m4; struct a1 * __rcu next; };\n",
     {}, {}, "struct a1",
     {{"char", "*m5", 0, 0}, {"char", "*m3", 0, 0}, {"char FAR", "*m4", 0, 0}, {"struct a1", "*next", 0, 0}},
     {}, nullptr, {}},
    // A macro word with its group before a tag, before a member's type or between the type and
    // the name; after a body. A type spelled like a macro before a parenthesised declarator
    // keeps its parenthesis.
    {"macro_group_before_tag_or_member", false,
     "struct __aligned(8) s4 { int w; };\nstruct s5 { int v; } __aligned(8);\n"
     "struct b { __aligned(8) char m1; long __aligned(8) m3; long __deprecated(\"(\") m4;\n"
     " struct __aligned(4) s6 { int q; } s; CORE_ADDR (*fp)(int a); };\n",
     {"struct s4", "struct s5", "struct s6"}, {"struct __aligned", "__aligned", "__aligned()", "__deprecated()"},
     "struct b",
     {{"char", "m1", 0, 0}, {"long", "m3", 0, 0}, {"long", "m4", 0, 0}, {"struct s6", "s", 0, 0},
      {"CORE_ADDR", "(*fp)()", 0, 0}},
     {}, nullptr, {}},
    {"cpp_macro_group_before_tag_or_member", true,
     "struct __aligned(8) s4 { int w; };\nclass s5 { int v; } __aligned(8);\n"
     "struct b { __aligned(8) char m1; long __aligned(8) m3; long __deprecated(\"(\") m4;\n"
     " struct __aligned(4) s6 { int q; } s; CORE_ADDR (*fp)(int a); };\n",
     {"struct s4", "class s5", "struct s6"}, {"struct __aligned", "__aligned", "__aligned()", "__deprecated()"},
     "struct b",
     {{"char", "m1", 0, 0}, {"long", "m3", 0, 0}, {"long", "m4", 0, 0}, {"struct s6", "s", 0, 0},
      {"CORE_ADDR", "(*fp)()", 0, 0}},
     {}, nullptr, {}},
    // Macro words after a member's declarator, also after a function pointer's parameters.
    {"member_macros_after_declarator", false,
     "struct s0 { int z; };\nstruct t { int m3 __rcu __percpu; struct s0 m4 API_CALL WINAPI;\n"
     " void (*freeProc)(char *p) DEPRECATED_API(\"x\"); int a, b __rcu; };\n",
     {}, {"int m3 __rcu", "struct m4", "struct s0 m4"}, "struct t",
     {{"int", "m3", 0, 0}, {"struct s0", "m4", 0, 0}, {"void", "(*freeProc)()", 0, 0}, {"int", "a", 0, 0},
      {"int", "b", 0, 0}},
     {}, nullptr, {}},
    {"cpp_member_macros_after_declarator", true,
     "struct s0 { int z; };\nclass t { int m3 __rcu __percpu; struct s0 m4 API_CALL WINAPI;\n"
     " void (*freeProc)(char *p) DEPRECATED_API(\"x\"); int a, b __rcu; };\n",
     {}, {"int m3 __rcu", "struct m4", "struct s0 m4"}, "class t",
     {{"int", "m3", 1, 0}, {"struct s0", "m4", 1, 0}, {"void", "(*freeProc)()", 1, 0}, {"int", "a", 1, 0},
      {"int", "b", 1, 0}},
     {}, nullptr, {}},
    // A macro word with its group beside a member's name, before its stars or after its
    // dimensions or parameters, names nothing; the name stays the name, in C and in C++.
    {"member_macro_groups_beside_names", false,
     "struct S { void __aligned(8) *p; int ID __aligned(4); int IV[16] __aligned(8);\n"
     " DWORD __aligned(8) count; void (*fp)(void) __counted_by(n); int after; };\n",
     {}, {"int ID", "void*p", "__aligned()", "IV[16]__aligned(8)"}, "struct S",
     {{"void", "*p", 0, 0}, {"int", "ID", 0, 0}, {"int", "IV[16]", 0, 0}, {"DWORD", "count", 0, 0},
      {"void", "(*fp)()", 0, 0}, {"int", "after", 0, 0}},
     {}, nullptr, {}},
    {"cpp_member_macro_groups_beside_names", true,
     "struct S { void __aligned(8) *p; int ID __aligned(4); int IV[16] __aligned(8);\n"
     " DWORD __aligned(8) count; void (*fp)(void) __counted_by(n); int after; };\n",
     {}, {"int ID", "void*p", "__aligned()", "IV[16]__aligned(8)"}, "struct S",
     {{"void", "*p", 0, 0}, {"int", "ID", 0, 0}, {"int", "IV[16]", 0, 0}, {"DWORD", "count", 0, 0},
      {"void", "(*fp)()", 0, 0}, {"int", "after", 0, 0}},
     {}, nullptr, {}},
    // In C++ a word in capitals with its group may be a method: it stays the name.
    {"cpp_method_in_capitals_after_a_macro_word", true, "class W { int API FOO(int a); int ID __aligned(4); };\n",
     {}, {"int ID"}, "class W", {{"int API", "FOO()", 1, 1}, {"int", "ID", 1, 0}}, {}, nullptr, {}},
    // A macro word alone after an anonymous structure is no name: the structure stays the
    // anonymous member (a word in capitals there stays a name, see above).
    {"reserved_word_after_anonymous_member", false, "struct h { int x; struct { int e:1; } __packed; };\n", {},
     {}, "struct h", {{"int", "x", 0, 0}, {"struct NONAME_1", "NONAME_1", 0, 0}}, {}, nullptr, {}},
    {"cpp_reserved_word_after_anonymous_member", true,
     "struct h { int x; union { int e; long f; } __packed; };\n", {}, {}, "struct h",
     {{"int", "x", 0, 0}, {"union NONAME_1", "NONAME_1", 0, 0}}, {}, nullptr, {}},
    // A const or volatile after the type's words is the qualifier before them, no type of its own.
    {"qualifier_after_tag_or_type", false,
     "struct T { int t; };\nstruct U { struct T const *p; char const *c; int volatile v; static int const sc;\n"
     " unsigned const int uc; };\ntypedef char const *PCSTR;\ntypedef struct T const CT;\n",
     {"PCSTR", "CT"}, {"struct T const", "char const", "int volatile", "unsigned const int"}, "struct U",
     {{"const struct T", "*p", 0, 0}, {"const char", "*c", 0, 0}, {"volatile int", "v", 0, 0},
      {"static const int", "sc", 0, 0}, {"const unsigned int", "uc", 0, 0}},
     {}, nullptr, {}},
    {"cpp_qualifier_after_tag_or_type", true,
     "struct T { int t; };\nclass U { struct T const *p; char const *c; int volatile v; static int const sc;\n"
     " unsigned const int uc; };\ntypedef char const *PCSTR;\ntypedef struct T const CT;\n",
     {"PCSTR", "CT"}, {"struct T const", "char const", "int volatile", "unsigned const int"}, "class U",
     {{"const struct T", "*p", 1, 0}, {"const char", "*c", 1, 0}, {"volatile int", "v", 1, 0},
      {"static const int", "sc", 1, 0}, {"const unsigned int", "uc", 1, 0}},
     {}, nullptr, {}},
    // __extension__ belongs to no name or type: the unions after it are anonymous members, and
    // a typedef after it is a typedef.
    {"extension_before_members_and_typedefs", false,
     "__extension__ typedef long long ll_t;\n"
     "struct ru { long a; __extension__ union { long x; int y; }; __extension__ union { long z; int w; }; };\n",
     {"ll_t"}, {"__extension__ union", "__extension__ typedef long long", "union NONAME_3"}, "struct ru",
     {{"long", "a", 0, 0}, {"union NONAME_1", "NONAME_1", 0, 0}, {"union NONAME_2", "NONAME_2", 0, 0}}, {},
     nullptr, {}},
    {"extension_second_union_keeps_its_members", false,
     "struct ru { long a; __extension__ union { long x; int y; }; __extension__ union { long z; int w; }; };\n",
     {}, {}, "union NONAME_2", {{"long", "z", 0, 0}, {"int", "w", 0, 0}}, {}, nullptr, {}},
    {"cpp_extension_before_members_and_typedefs", true,
     "__extension__ typedef long long ll_t;\n"
     "struct ru { long a; __extension__ union { long x; int y; }; __extension__ union { long z; int w; }; };\n",
     {"ll_t"}, {"__extension__ union", "union NONAME_3"}, "struct ru",
     {{"long", "a", 0, 0}, {"union NONAME_1", "NONAME_1", 0, 0}, {"union NONAME_2", "NONAME_2", 0, 0}}, {},
     nullptr, {}},
    // Attribute lists and alignment specifiers belong to no name: in heads, members and typedef
    // declarators.
    {"attribute_lists_and_alignas", false,
     "struct [[gnu::packed]] NA { int b; };\nstruct alignas(16) AS { int a; };\nstruct _Alignas(8) AS2 { int c; };\n"
     "struct K { alignas(8) int al; _Alignas(long) char a2; int a [[gnu::aligned(4)]]; [[deprecated(\"x\")]] int old; };\n"
     "typedef struct { int q; } QT [[gnu::aligned(8)]];\n",
     {"struct NA", "struct AS", "struct AS2", "QT"}, {"struct alignas", "struct _Alignas", "alignas()", "QT[[gnu"},
     "struct K", {{"int", "al", 0, 0}, {"char", "a2", 0, 0}, {"int", "a", 0, 0}, {"int", "old", 0, 0}}, {}, nullptr,
     {}},
    {"cpp_attribute_lists_and_alignas", true,
     "class [[nodiscard]] NA { int b; };\nstruct alignas(16) AS { int a; };\nstruct _Alignas(8) AS2 { int c; };\n"
     "class K { alignas(8) int al; [[nodiscard]] int nd() const; int a [[gnu::aligned(4)]];\n"
     " [[deprecated(\"x\")]] int old; [[nodiscard]] virtual int f(int x) = 0; };\n"
     "typedef struct { int q; } QT [[gnu::aligned(8)]];\n",
     {"class NA", "struct AS", "struct AS2", "QT"}, {"class nodiscard", "struct alignas", "struct _Alignas", "nodiscard"},
     "class K",
     {{"int", "al", 1, 0}, {"int", "nd() const", 1, 0}, {"int", "a", 1, 0}, {"int", "old", 1, 0},
      {"virtual int", "f()", 1, 1}},
     {}, nullptr, {}},
    // The storage words of C++ are no part of a type of its own, as static is not.
    {"cpp_storage_words", true,
     "class K { mutable char buf[16]; static constexpr int kSize = 10; constinit static long ci; int a; };\n",
     {"char", "int", "long"}, {"constexpr int", "constinit long", "static long"}, "class K",
     {{"mutable char", "buf[16]", 1, 0}, {"static constexpr int", "kSize", 1, 0},
      {"constinit static long", "ci", 1, 0}, {"int", "a", 1, 0}},
     {}, nullptr, {}},
    // A class head inside a class body names the class as it does outside.
    {"cpp_export_macro_in_a_body", true,
     "#define LIB_API\nclass Suite { int s; };\n"
     "class Runner { protected: class LIB_API Wrapping : public Suite { int x; }; Wrapping *m_suite; };\n",
     {"class Wrapping"}, {"class LIB_API Wrapping", "class LIB_API"}, "class Wrapping", {{"int", "x", 1, 0}},
     {}, "class Wrapping", {{"public", "class Suite"}}},
    {"export_macro_in_a_class_body_read_in_c", false,
     "class Outer { class LIB_API Inner { int x; }; int y; };\n", {"class Inner"},
     {"class LIB_API Inner", "class LIB_API"}, nullptr, {}, {}, nullptr, {}},
    // A forward declaration inside a body is no member: in C it declares nothing, in C++ it
    // names the nested type that a definition outside names Owner::Name.
    {"forward_declaration_in_a_body", false, "struct S { struct Later; int a; union U; };\n", {},
     {"struct Later", "union U", "struct S::Later"}, "struct S", {{"int", "a", 0, 0}}, {}, nullptr, {}},
    {"cpp_forward_declaration_in_a_body", true,
     "class Suite { int s; };\nclass Runner { class Forward; class LIB_API Later; int a; union U; };\n"
     "class Runner::Forward : public Suite { int f; };\n",
     {"class Runner::Forward", "class Runner::Later", "union Runner::U"}, {"class Forward", "class LIB_API"},
     "class Runner", {{"int", "a", 1, 0}}, {}, "class Runner::Forward", {{"public", "class Suite"}}},
    // A method named like a macro keeps its parameters, its inline body and what follows it.
    {"cpp_methods_named_like_macros", true,
     "#define close(x) my_close(x)\nclass T;\n"
     "struct rt { void close () override { delete this; } T *next_one (); int FOO() const; void BAR() { } };\n",
     {}, {"void close () override", "void override T"}, "struct rt",
     {{"void", "close()", 0, 0}, {"T", "*next_one()", 0, 0}, {"int", "FOO() const", 0, 0}, {"void", "BAR()", 0, 0}},
     {}, nullptr, {}},
    // The tag of a method's return type stays the type's.
    {"cpp_method_returning_a_tagged_type", true,
     "enum E { A };\nclass op { public: enum E opcode () const; struct S *make () const; };\n", {},
     {"enum opcode"}, "class op", {{"enum E", "opcode() const", 4, 0}, {"struct S", "*make() const", 4, 0}}, {},
     nullptr, {}},
    // Function typedefs.
    {"function_typedef_names", false,
     "typedef int (fn)(int);\ntypedef void (CDECL *f1)(void);\ntypedef long FN2(int);\n", {},
     {"int", "void", "long", "CDECL", "(fn)()"}, nullptr, {}, {"fn", "f1", "FN2"}, nullptr, {}},
    {"struct_function_typedefs", false,
     "struct page { int p; };\ntypedef struct page *np_t(int);\ntypedef struct frame_id (f)(int);\n",
     {"struct page", "struct frame_id"}, {"np_t()", "(f)()", "struct page *"}, nullptr, {},
     {"np_t", "f"}, nullptr, {}},
    {"c_function_declarators_of_a_struct", false,
     "struct pt { int x; };\ntypedef struct pt (*FP)(dev_t d, int *n), PT;\ntypedef struct pt PTF(int);\n"
     "typedef struct ko *probe_t(dev_t, int *, void *);\ntypedef struct fn FN(int), *PFN;\n",
     {"PT", "PFN"}, {"(*FP)()", "PTF()", "probe_t()", "FN()"}, nullptr, {}, {"FP", "PTF", "probe_t", "FN"},
     nullptr, {}},
    {"cpp_function_declarators_of_a_struct", true,
     "struct pt { int x; };\ntypedef struct pt (*FP)(dev_t d, int *n), PT;\ntypedef struct pt PTF(int);\n"
     "typedef struct ko *probe_t(dev_t, int *, void *);\ntypedef struct fn FN(int), *PFN;\n",
     {"PT", "PFN"}, {"(*FP)()", "PTF()", "probe_t()", "FN()"}, nullptr, {}, {"FP", "PTF", "probe_t", "FN"},
     nullptr, {}},
    // C++ class heads.
    {"cpp_base_without_access", true,
     "struct B1 { int a; };\nstruct D : B1 { int d; };\nclass A1 { };\nclass B2 { };\n"
     "class X : public A1, B2 { };\n",
     {}, {}, nullptr, {}, {}, "class X", {{"public", "class A1"}, {"private", "class B2"}}},
    {"cpp_struct_base_without_access", true, "struct B1 { int a; };\nstruct D : B1 { int d; };\n", {},
     {}, nullptr, {}, {}, "struct D", {{"public", "struct B1"}}},
    {"cpp_export_macro", true, "class Foo;\nclass API Foo : public Base { int f; };\n", {"class Foo"},
     {"class API Foo", "class API"}, "class Foo", {{"int", "f", 1, 0}}, {}, "class Foo",
     {{"public", "class Base"}}},
    {"cpp_export_macro_forward", true, "class CPPUNIT_API TestCase;\n", {"class TestCase"},
     {"class CPPUNIT_API", "class CPPUNIT_API TestCase"}, nullptr, {}, {}, nullptr, {}},
    {"cpp_final", true, "class base { };\nclass target final : public base { int t; };\n",
     {"class target"}, {"class target final", "class final"}, "class target", {{"int", "t", 1, 0}}, {},
     "class target", {{"public", "class base"}}},
    {"cpp_template_parameter_base", true,
     "template <typename B, int N = 2> struct mixin : public B, public other { int m; };\n",
     {"struct mixin"}, {"class B", "B"}, nullptr, {}, {}, "struct mixin", {{"public", "class other"}}},
    {"cpp_qualified_names", true,
     "class A { int a; };\nclass A::B : public ns::Base, ::Top { int b; };\n", {"class A::B"},
     {"class ns", "class A::B : public ns"}, "class A::B", {{"int", "b", 1, 0}}, {}, "class A::B",
     {{"public", "class Base"}, {"private", "class Top"}}},
    {"cpp_brace_initializers", true,
     "struct frame_id { int x; };\nstruct S { struct frame_id step_frame_id {}; compiled_regex dev_zero {\"a\"}; int n {3}; };\n",
     {}, {"struct frame_id step_frame_id", "compiled_regex dev_zero", "int n"}, "struct S",
     {{"struct frame_id", "step_frame_id", 0, 0}, {"compiled_regex", "dev_zero", 0, 0}, {"int", "n", 0, 0}},
     {}, nullptr, {}},
    {"cpp_function_pointer_parameter", true,
     "class P { public: void scan (void (*func) (void *c), void *closure); int (*fp)(int); };\n", {},
     {"void scan"}, "class P", {{"void", "scan()", 4, 2}, {"int", "(*fp)()", 4, 0}}, {}, nullptr, {}},
};

void PrintTo(const PlainNameCase& c, std::ostream* os) { *os << c.label; }

class PlainNameTable : public ParserTest, public ::testing::WithParamInterface<PlainNameCase> {};

TEST_P(PlainNameTable, NamesWhatTheSourceDeclares)
{
    const PlainNameCase& c = GetParam();
    cplusplus(c.cpp);
    parse(c.source, c.cpp ? "t.cpp" : "t.c");
    for (const char* n : c.present) EXPECT_NE(find(n), nullptr) << n;
    for (const char* n : c.absent) EXPECT_EQ(find(n), nullptr) << n;
    if (c.owner) {
        EXPECT_EQ(members(c.owner), c.members);
    }
    for (const char* n : c.function_types) {
        TypeEntry* e = find(n);
        ASSERT_NE(e, nullptr) << n;
        EXPECT_TRUE(e->tdef()->kind & TK_FUNCPTR) << n;
        EXPECT_TRUE(e->is_synonym) << n;
    }
    if (c.derived) {
        EXPECT_EQ(bases_of(c.derived), c.bases);
    }
    cplusplus(false);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainNameTable, ::testing::ValuesIn(kPlainNameCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A name that the two branches of a conditional give two types (both branches are read without
// -P) keeps the type of the first branch; the second is a redefinition of the name.
struct BranchCase {
    const char* label;
    bool cpp;
    const char* source;
    std::vector<std::pair<const char*, const char*>> same, apart;
    const char* owner;  // its members after the parse
    std::vector<MemberView> members;
    const char* warned;      // the name warned as redefined, or null
    std::uint32_t first_line;  // the place of its first definition in t.c
    // Further sources scanned after t.c, in order (SOURCE may be empty), and the file of the
    // first definition when it is none of t.c.
    std::vector<std::pair<const char*, const char*>> more = {};
    const char* first_file = "t.c";
    std::uint32_t redefined = 1;  // names warned as redefined, when one is
};


const BranchCase kBranchCases[] = {
    {"typedef_then_anonymous_enum", false,
     "#ifdef OLD_CC\ntypedef int bool;\n#else\ntypedef enum { bool_false, bool_true } bool;\n#endif\n"
     "struct conn { int port; bool ok; };\n",
     {{"bool", "int"}}, {}, "int", {}, "bool", 2},
    {"anonymous_enum_then_typedef", false,
     "#ifndef OLD_CC\ntypedef enum { no, yes } bool;\n#else\ntypedef int bool;\n#endif\n",
     {}, {{"bool", "int"}}, "bool", {{"[enum]", "no", 0, 0}, {"[enum]", "yes", 0, 0}},
     "bool", 2},
    {"define_basic_then_struct", false,
     "struct dynbuf { int len; };\n#ifdef X\n#define REQTYPE void\n#else\n#define REQTYPE struct dynbuf\n#endif\n",
     {{"REQTYPE", "void"}}, {{"void", "struct dynbuf"}}, "struct dynbuf", {{"int", "len", 0, 0}},
     "REQTYPE", 3},
    {"two_tagged_typedefs", false,
     "struct a { int x; };\nstruct b { long y; };\n#if A\ntypedef struct a T;\n#else\ntypedef struct b T;\n#endif\n",
     {{"T", "struct a"}}, {{"struct a", "struct b"}}, "struct b", {{"long", "y", 0, 0}},
     "T", 4},
    {"tagged_then_anonymous", false,
     "#if A\ntypedef struct tag T;\n#else\ntypedef struct { int z; } T;\n#endif\n",
     {{"T", "struct tag"}}, {}, "struct tag", {}, "T", 2},
    // A macro defined again keeps its first value, also when the texts are no types of their
    // own yet.
    {"define_twice", false,
     "#ifdef ELF64\n#define Elf_Dyn Elf64_Dyn\n#else\n#define Elf_Dyn Elf32_Dyn\n#endif\n",
     {{"Elf_Dyn", "Elf64_Dyn"}}, {{"Elf64_Dyn", "Elf32_Dyn"}}, "", {}, "Elf_Dyn", 2},
    {"typedef_then_define", false, "typedef unsigned int UINT32;\n#define UINT32 DWORD\n",
     {{"UINT32", "unsigned int"}}, {{"unsigned int", "DWORD"}}, "", {}, "UINT32", 1},
    // A second typedef makes no type a synonym of another, whether that type is defined
    // later, only used, or never seen.
    // A kernel's dma_addr_t, typedef'd before the types it names are defined.
    {"dma_addr_t_in_branches", false,
     "#ifdef CONFIG_ARCH_DMA_ADDR_T_64BIT\ntypedef u64 dma_addr_t;\n#else\ntypedef u32 dma_addr_t;\n#endif\n"
     "typedef unsigned int u32;\ntypedef unsigned long long u64;\n"
     "struct page { u64 pfn; u32 flags; dma_addr_t dma; };\n",
     {{"dma_addr_t", "u64"}, {"u64", "unsigned long long"}, {"u32", "unsigned int"}},
     {{"u32", "u64"}, {"unsigned int", "unsigned long long"}}, "struct page",
     {{"u64", "pfn", 0, 0}, {"u32", "flags", 0, 0}, {"dma_addr_t", "dma", 0, 0}}, "dma_addr_t", 2},
    {"dma_addr_t_twice", false,
     "typedef u64 dma_addr_t;\ntypedef u32 dma_addr_t;\n"
     "typedef unsigned int u32;\ntypedef unsigned long long u64;\n",
     {{"dma_addr_t", "u64"}, {"u32", "unsigned int"}}, {{"u32", "u64"}, {"unsigned int", "unsigned long long"}},
     "", {}, "dma_addr_t", 1},
    {"basic_then_unseen_in_branches", false,
     "#if A\ntypedef int numcert_t;\n#else\ntypedef size_t numcert_t;\n#endif\n"
     "struct cert { size_t len; numcert_t n; };\n",
     {{"numcert_t", "int"}}, {{"size_t", "int"}}, "struct cert",
     {{"size_t", "len", 0, 0}, {"numcert_t", "n", 0, 0}}, "numcert_t", 2},
    {"basic_then_unseen_twice", false, "typedef int numcert_t;\ntypedef size_t numcert_t;\n",
     {{"numcert_t", "int"}}, {{"size_t", "int"}}, "", {}, "numcert_t", 1},
    {"two_unseen_twice", false, "typedef DWORD HANDLE_T;\ntypedef WORD HANDLE_T;\n",
     {{"HANDLE_T", "DWORD"}}, {{"DWORD", "WORD"}}, "", {}, "HANDLE_T", 1},
    {"two_unseen_in_branches", false,
     "#ifdef WIDE\ntypedef DWORD HANDLE_T;\n#else\ntypedef WORD HANDLE_T;\n#endif\n",
     {{"HANDLE_T", "DWORD"}}, {{"DWORD", "WORD"}}, "", {}, "HANDLE_T", 2},
    {"unseen_then_struct_in_branches", false,
     "#ifdef X\ntypedef uint32_t u32;\n#else\ntypedef struct big u32;\n#endif\nstruct big { int q; };\n",
     {{"u32", "uint32_t"}}, {{"uint32_t", "struct big"}}, "uint32_t", {}, "u32", 2},
    {"unseen_then_struct_twice", false,
     "typedef uint32_t u32;\ntypedef struct big u32;\nstruct big { int q; };\n",
     {{"u32", "uint32_t"}}, {{"uint32_t", "struct big"}}, "struct big", {{"int", "q", 0, 0}}, "u32", 1},
    {"unseen_then_body_in_branches", false,
     "#ifdef X\ntypedef size_t CElt;\n#else\n"
     "typedef struct CElt_s { unsigned short val; unsigned char nbBits; } CElt;\n#endif\n",
     {{"CElt", "size_t"}}, {{"size_t", "struct CElt_s"}}, "size_t", {}, "CElt", 2},
    // The same across files: the body stays with its structure, and size_t gets no members.
    {"unseen_then_body_in_two_files", false, "",
     {{"CElt", "size_t"}}, {{"size_t", "struct CElt_s"}}, "struct CElt_s",
     {{"unsigned short", "val", 0, 0}, {"unsigned char", "nbBits", 0, 0}}, "CElt", 1,
     {{"a.h", "typedef size_t CElt;\n"},
      {"b.c", "typedef struct CElt_s { unsigned short val; unsigned char nbBits; } CElt;\n"}}, "a.h"},
    // DS, only used by a.h, takes its first type in c.h; ZB keeps the type a.h gave it, and the
    // warning names a.h, where ZB was first defined.
    {"three_files", false, "",
     {{"ZB", "DS"}, {"DS", "DC"}, {"DS", "struct D_s"}}, {{"ZB", "V4"}, {"struct V4_s", "struct D_s"}},
     "DS", {{"int", "y", 0, 0}}, "ZB", 1,
     {{"a.h", "typedef DS ZB;\n"},
      {"b.c", "struct V4_s {int x;};\ntypedef struct V4_s V4;\ntypedef V4 ZB;\n"},
      {"c.h", "struct D_s {int y;};\ntypedef struct D_s DC;\ntypedef DC DS;\n"}}, "a.h"},
    {"three_names_in_branches", false,
     "#ifdef A\ntypedef DS ZB;\n#else\ntypedef V4 ZB;\n#endif\nstruct V4_s {int x;};\n"
     "typedef struct V4_s V4;\nstruct D_s {int y;};\ntypedef struct D_s DC;\ntypedef DC DS;\n",
     {{"ZB", "DS"}, {"DS", "struct D_s"}}, {{"ZB", "V4"}}, "DS", {{"int", "y", 0, 0}}, "ZB", 2},
    // An anonymous body or a function pointer for a name a typedef gave an unseen type.
    {"unseen_then_anonymous_body", false, "typedef Foo T;\ntypedef struct { int z; } T;\n",
     {{"T", "Foo"}}, {}, "Foo", {}, "T", 1},
    {"unseen_then_function_pointer", false,
     "#ifdef X\ntypedef u32 handler_t;\n#else\ntypedef void (*handler_t)(void);\n#endif\n",
     {{"handler_t", "u32"}}, {}, "", {}, "handler_t", 2},
    // Through a macro the typedef gives the macro's text its type, once: a text that has one
    // keeps it.
    {"macro_of_a_typed_name", false,
     "#define HANDLE_T DWORD\ntypedef ULONG DWORD;\ntypedef WORD HANDLE_T;\n",
     {{"HANDLE_T", "ULONG"}}, {{"ULONG", "WORD"}}, "", {}, "HANDLE_T", 1},
    {"macro_text_typed_twice", false,
     "#define Byte z_Byte\ntypedef unsigned char Byte;\ntypedef long z_Byte;\n",
     {{"z_Byte", "unsigned char"}}, {{"long", "unsigned char"}}, "", {}, "z_Byte", 2},
    // A name first only used takes its first typedef's type; a second one is a redefinition.
    {"used_then_typedef_twice", false,
     "struct s { ulg a; };\ntypedef unsigned long ulg;\ntypedef int ulg;\n",
     {{"ulg", "unsigned long"}}, {{"int", "unsigned long"}}, "struct s", {{"ulg", "a", 0, 0}}, "ulg", 2},
    // A typedef of a macro's name types the macro's text.
    {"define_then_typedef", false, "#ifdef Z_PREFIX\n#define Byte z_Byte\n#endif\ntypedef unsigned char Byte;\n",
     {{"Byte", "unsigned char"}, {"z_Byte", "unsigned char"}}, {}, "", {}, nullptr, 0},
    // Synonyms of one type, the tag and its typedef stay as they are.
    {"synonyms_stay", false,
     "typedef unsigned int uInt;\n#define UINT unsigned int\ntypedef uInt myint;\n"
     "typedef struct tagX { int a; } X, *PX;\n",
     {{"uInt", "unsigned int"}, {"UINT", "uInt"}, {"myint", "unsigned int"}, {"X", "struct tagX"}, {"PX", "struct tagX"}},
     {{"unsigned int", "struct tagX"}}, "struct tagX", {{"int", "a", 0, 0}}, nullptr, 0},
    {"cpp_tag_and_typedef_stay", true, "struct S { int a; };\ntypedef struct S S;\ntypedef S *PS;\n",
     {{"S", "struct S"}, {"PS", "S *"}}, {}, "struct S", {{"int", "a", 0, 0}}, nullptr, 0},
    // Each declarator of a typedef list has the type it has in a typedef of its own: written
    // once as a list and, in the branches, once more alone, which declares nothing new.
    {"list_pointer_then_plain", false, "typedef long *PL, L;\n",
     {{"PL", "long *"}, {"L", "long"}}, {{"L", "PL"}, {"long", "long *"}}, "", {}, nullptr, 0},
    {"list_pointer_then_plain_in_branches", false,
     "#ifdef LIST\ntypedef long *PL, L;\n#else\ntypedef long *PL;\ntypedef long L;\n#endif\n",
     {{"PL", "long *"}, {"L", "long"}}, {{"L", "PL"}, {"long", "long *"}}, "", {}, nullptr, 0},
    {"list_alone_then_pointer_then_plain", false,
     "#ifdef ALONE\ntypedef long *PL;\ntypedef long L;\n#else\ntypedef long *PL, L;\n#endif\n",
     {{"PL", "long *"}, {"L", "long"}}, {{"L", "PL"}, {"long", "long *"}}, "", {}, nullptr, 0},
    {"list_plain_then_array", false, "typedef long L, PL[2];\n",
     {{"L", "long"}, {"PL", "long [2]"}}, {{"PL", "long"}}, "", {}, nullptr, 0},
    {"list_plain_then_array_in_branches", false,
     "#if LIST\ntypedef long L, PL[2];\n#else\ntypedef long L;\ntypedef long PL[2];\n#endif\n",
     {{"L", "long"}, {"PL", "long [2]"}}, {{"PL", "long"}}, "", {}, nullptr, 0},
    {"list_plain_pointer_array", false, "typedef int A, *B, C[3];\n",
     {{"A", "int"}, {"B", "int *"}, {"C", "int [3]"}}, {{"B", "int"}, {"C", "int"}, {"B", "C"}}, "", {},
     nullptr, 0},
    {"list_plain_pointer_array_in_branches", false,
     "#if LIST\ntypedef int A, *B, C[3];\n#else\ntypedef int A;\ntypedef int *B;\ntypedef int C[3];\n#endif\n",
     {{"A", "int"}, {"B", "int *"}, {"C", "int [3]"}}, {{"B", "int"}, {"C", "int"}, {"B", "C"}}, "", {},
     nullptr, 0},
    // Qualifiers and a scope stay with the base type; the declarators after a function
    // declarator are read too.
    {"list_qualified_base", false, "typedef const char *PCSTR, CC, CA[4];\n",
     {{"PCSTR", "const char *"}, {"CC", "const char"}, {"CA", "const char [4]"}},
     {{"CC", "PCSTR"}, {"CA", "CC"}}, "", {}, nullptr, 0},
    {"cpp_list_scoped_base", true, "typedef std::string str_t, *pstr_t;\n",
     {{"str_t", "std::string"}, {"pstr_t", "std::string *"}}, {{"str_t", "pstr_t"}}, "", {}, nullptr, 0},
    {"list_after_function_pointer", false, "typedef int (*FP)(struct pt *p, int n), X, *PX;\n",
     {{"X", "int"}, {"PX", "int *"}}, {{"FP", "int"}, {"X", "PX"}}, "", {}, nullptr, 0},
    {"list_after_function_type", false, "typedef long FN(int), X;\n",
     {{"X", "long"}}, {{"FN", "long"}}, "", {}, nullptr, 0},
    // A macro standing for a type of its own gave its name that type: a typedef of the name to
    // a type not seen yet keeps it, is warned, and joins nothing; both file orders give that
    // type the same type.
    {"define_then_typedef_of_unseen", false,
     "#define u32 unsigned int\ntypedef __u64 u32;\ntypedef unsigned long long __u64;\n",
     {{"u32", "unsigned int"}, {"__u64", "unsigned long long"}},
     {{"__u64", "unsigned int"}, {"unsigned int", "unsigned long long"}}, "", {}, "u32", 1},
    {"define_then_typedef_of_unseen_in_branches", false,
     "#ifdef NARROW\n#define u32 unsigned int\n#else\ntypedef __u64 u32;\n#endif\n"
     "typedef unsigned long long __u64;\n",
     {{"u32", "unsigned int"}, {"__u64", "unsigned long long"}},
     {{"__u64", "unsigned int"}, {"unsigned int", "unsigned long long"}}, "", {}, "u32", 2},
    {"define_file_then_typedef_file", false, "",
     {{"off_t", "long"}, {"__off64_t", "long long"}}, {{"__off64_t", "long"}, {"long", "long long"}}, "",
     {}, "off_t", 1,
     {{"a.h", "#define off_t long\n"}, {"b.h", "typedef __off64_t off_t;\ntypedef long long __off64_t;\n"}},
     "a.h"},
    {"typedef_file_then_define_file", false, "",
     {{"off_t", "long long"}, {"__off64_t", "long long"}}, {{"off_t", "long"}, {"long", "long long"}}, "",
     {}, "off_t", 1,
     {{"b.h", "typedef __off64_t off_t;\ntypedef long long __off64_t;\n"}, {"a.h", "#define off_t long\n"}},
     "b.h"},
    {"define_file_then_typedef_file_in_branches", false, "",
     {{"off_t", "long"}, {"__off64_t", "long long"}}, {{"__off64_t", "long"}, {"long", "long long"}}, "",
     {}, "off_t", 2,
     {{"a.h", "#ifndef _LARGEFILE\n#define off_t long\n#endif\n"},
      {"b.h", "#ifdef _LARGEFILE\n#else\ntypedef __off64_t off_t;\n#endif\ntypedef long long __off64_t;\n"}},
     "a.h"},
    {"typedef_file_then_define_file_in_branches", false, "",
     {{"off_t", "long long"}, {"__off64_t", "long long"}}, {{"off_t", "long"}, {"long", "long long"}}, "",
     {}, "off_t", 3,
     {{"b.h", "#ifdef _LARGEFILE\n#else\ntypedef __off64_t off_t;\n#endif\ntypedef long long __off64_t;\n"},
      {"a.h", "#ifndef _LARGEFILE\n#define off_t long\n#endif\n"}},
     "b.h"},
    {"define_then_typedef_of_function_type", false,
     "typedef int fn(int);\n#define n unsigned int\ntypedef fn n;\n",
     {{"n", "unsigned int"}}, {{"fn", "unsigned int"}}, "", {}, "n", 2},
    {"define_then_function_type", false, "#define n unsigned int\ntypedef int n(int);\n",
     {{"n", "unsigned int"}}, {}, "", {}, "n", 1},
    // The typedef names after a body that redefines the type are declared as the type: a later
    // typedef of them is their redefinition.
    {"typedef_of_redefined_body", false,
     "struct s { int a; };\ntypedef struct s { int a; } T, *PT;\ntypedef unsigned short T;\n",
     {{"T", "struct s"}, {"PT", "struct s *"}}, {{"struct s", "unsigned short"}}, "struct s",
     {{"int", "a", 0, 0}}, "T", 2, {}, "t.c", 2},
    {"typedef_of_redefined_body_in_branches", false,
     "struct s { int a; };\n#if A\ntypedef struct s { int a; } T;\n#else\ntypedef unsigned short T;\n#endif\n",
     {{"T", "struct s"}}, {{"struct s", "unsigned short"}}, "struct s", {{"int", "a", 0, 0}}, "T", 3, {},
     "t.c", 2},
    {"cpp_typedef_of_redefined_body", true,
     "struct s { int a; };\ntypedef struct s { int a; } T;\ntypedef unsigned short T;\n",
     {{"T", "struct s"}}, {{"struct s", "unsigned short"}}, "struct s", {{"int", "a", 0, 0}}, "T", 2, {},
     "t.c", 2},
};

class BranchTable : public ParserTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(BranchTable, NameKeepsTheTypeOfItsFirstBranch)
{
    const BranchCase& c = GetParam();
    cplusplus(c.cpp);
    testing::internal::CaptureStdout();
    if (*c.source) parse(c.source);
    for (const auto& [name, text] : c.more) parse(text, name);
    std::string out = testing::internal::GetCapturedStdout();
    for (const auto& [a, b] : c.same) EXPECT_TRUE(same_def(a, b)) << a << " / " << b;
    for (const auto& [a, b] : c.apart) {
        ASSERT_NE(find(a), nullptr) << a;
        ASSERT_NE(find(b), nullptr) << b;
        EXPECT_FALSE(same_def(a, b)) << a << " / " << b;
    }
    EXPECT_EQ(members(c.owner), c.members);
    if (c.warned) {
        const std::string warning = std::string("warning: data type '") + c.warned +
                                    "' redefinition, first definition in <" + dir + "/" +
                                    c.first_file + ", " +
                                    std::to_string(c.first_line) + ">\n";
        EXPECT_NE(out.find(warning), std::string::npos) << out;
        EXPECT_EQ(g_multi_defined_count, c.redefined);
    } else {
        EXPECT_EQ(out.find("redefinition"), std::string::npos) << out;
    }
    cplusplus(false);
}

INSTANTIATE_TEST_SUITE_P(Cases, BranchTable, ::testing::ValuesIn(kBranchCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

// Which aggregates stand in a function body (their names cannot reach them from outside it), and
// which are member templates: both are marked for the offset program.
struct PlaceCase {
    const char* label;
    bool cpp;
    const char* source;
    std::vector<const char*> local;
    std::vector<const char*> file_level;
    std::vector<const char*> member_template = {};
};

const PlaceCase kPlaceCases[] = {
    {"c_function_body", false, "struct G { int g; };\nint f(void) { struct L { int x; } l = {1}; return l.x; }\n"
     "struct After { int a; };\n", {"struct L"}, {"struct G", "struct After"}},
    {"c_knr_function_body", false, "int f(a) int a; { union U { int i; } u; return a; }\n", {"union U"}, {}},
    {"cpp_nested_in_a_local_class", true,
     "void f() { class L { struct In { int i; } in; int x; }; }\nstruct After { int a; };\n",
     {"class L", "struct In", "L", "In"}, {"struct After"}},
    {"cpp_namespaces_and_linkage_blocks", true,
     "namespace n { struct N { int a; }; }\nnamespace a::b { inline namespace v1 { struct Q { int q; }; } }\n"
     "extern \"C\" { struct E { int e; }; }\nnamespace { struct Anon { int a; }; }\n",
     {}, {"struct N", "struct Q", "struct E", "struct Anon"}},
    {"cpp_function_in_a_namespace", true,
     "namespace n {\nvoid f() { struct L { int x; }; }\nstruct After { int a; };\n}\nstruct Out { int o; };\n",
     {"struct L"}, {"struct After", "struct Out"}},
    // A closed block is no block of a brace opened later at its depth.
    {"cpp_function_after_a_closed_namespace", true,
     "namespace n { struct N { int a; }; }\nint f() { struct L { int x; } l; return l.x; }\n"
     "extern \"C\" { }\nvoid g() { if (1) { struct M { int m; }; } }\n",
     {"struct L", "struct M"}, {"struct N"}},
    // "namespace" that opens no block: a using directive and a namespace alias.
    {"cpp_using_directive_and_alias", true,
     "using namespace std;\nnamespace al = std;\nint f() { struct L { int x; } l; return l.x; }\n"
     "struct After { int a; };\n",
     {"struct L"}, {"struct After"}},
    {"cpp_lambda_and_member_function", true,
     "auto g = [] { struct LL { int x; }; return 0; };\nvoid C::m() const { struct M { int m; }; }\n"
     "struct After { int a; };\n",
     {"struct LL", "struct M"}, {"struct After"}},
    {"cpp_member_templates", true,
     "struct O { template <class T> struct MT { T v; }; template <class T> T get(); struct Plain { int p; }; "
     "template <class T> using Alias = T; struct After { int a; }; };\n",
     {}, {"struct MT", "struct Plain", "struct After"}, {"struct MT"}},
};

class PlaceTable : public ParserTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTable, MarksLocalTypesAndMemberTemplates)
{
    const PlaceCase& c = GetParam();
    cplusplus(c.cpp);
    parse(c.source);
    auto def = [](const char* n) {
        TypeEntry* e = find(n);
        return e && e->tdef() && e->tdef()->members() ? e->tdef() : nullptr;
    };
    for (const char* n : c.local) {
        ASSERT_NE(def(n), nullptr) << n;
        EXPECT_TRUE(def(n)->local) << n;
    }
    for (const char* n : c.file_level) {
        ASSERT_NE(def(n), nullptr) << n;
        EXPECT_FALSE(def(n)->local) << n;
        const bool tmpl = std::find_if(c.member_template.begin(), c.member_template.end(), [n](const char* t) {
                              return std::string_view(t) == n;
                          }) != c.member_template.end();
        EXPECT_EQ(def(n)->templated != 0, tmpl) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceTable, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.label); });

// const and volatile move before the type words, behind the storage words that lead the text;
// a text whose qualifiers already stand there keeps its order.
TEST(DeclWords, QualifiersMoveBehindTheLeadingStorageWords)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : std::initializer_list<Case>{{"int const", "const int"},
                                                     {"static int const *", "static const int *"},
                                                     {"extern unsigned volatile", "extern volatile unsigned"},
                                                     {"thread_local long const", "thread_local const long"},
                                                     {"mutable int const", "mutable const int"},
                                                     {"register const int", "register const int"},
                                                     {"int volatile const &", "volatile const int &"},
                                                     {"struct S const", "const struct S"},
                                                     {"unsigned long", "unsigned long"}}) {
        std::string t = c.in;
        decl_qualifiers_first(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
}

}  // namespace
