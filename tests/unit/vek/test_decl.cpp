// File-level declarations: aggregate heads in C and C++, typedefs with their declarators, extern,
// template, asm, anonymous names, redefinitions and base classes.
#include "vek/parser_fixture.h"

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
    {"cpp_alias_keeps_macro_word", true, "class DLLEXPORT Foo : public Bar { int x; };\n",
     {"class DLLEXPORT Foo"}, {"class DLLEXPORT"}},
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
    EXPECT_EQ(bases_of("class DLLEXPORT Foo"),
              (std::vector<std::pair<std::string, std::string>>{{"public", "class Bar"},
                                                               {"private ns", "class Baz"}}));
    EXPECT_TRUE(same_def("Bar2", "class Foo2"));
    EXPECT_TRUE(find("Bar2")->is_synonym);
    EXPECT_EQ(bases_of("class D"),
              (std::vector<std::pair<std::string, std::string>>{{"public", "class A"},
                                                               {"public", "class C"}}));
    // The tag forms of a C++ aggregate.
    EXPECT_TRUE(same_def("Foo", "class DLLEXPORT Foo"));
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
            // The C++ head reads these as aliases before '[' or '('.
            for (const char* name : {"PTS", "LINEFN"}) {
                ASSERT_NE(find(name), nullptr) << name;
                EXPECT_TRUE(find(name)->is_declarator) << name;
            }
            EXPECT_FALSE(find("line")->is_declarator);
        }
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
    {"function_pointer", kBoth, "struct pt { int x; };\ntypedef struct pt (*FP)(int);\n",
     {{"(*FP)()", "struct pt", true}}, {"FP)()", "struct pt *"}},
    // The words and commas of a parameter list name nothing.
    {"function_pointer_parameters", kBoth,
     "struct pt { int x; };\ntypedef struct pt (*FP)(dev_t d, int *n), PT;\n",
     {{"(*FP)()", "struct pt", true}, {"PT", "struct pt", false}},
     {"(*FP)(dev_td", "FP)(dev_td", "n)", ")", "struct pt *"}},
    {"c_pointer_function_parameters", kC,
     "struct ko { int x; };\ntypedef struct ko *probe_t(dev_t, int *, void *);\n",
     {{"struct ko *", "struct ko", true}, {"probe_t()", "struct ko *", true}},
     {"probe_t(dev_t", "(dev_t", ")", "*)"}},
    {"cpp_pointer_function_parameters", kCpp,
     "struct ko { int x; };\ntypedef struct ko *probe_t(dev_t, int *, void *);\n",
     {{"probe_t", "struct ko *", true}}, {"probe_t(dev_t", "(dev_t", ")", "*)"}},
    {"undefined_tag_function_pointer", kBoth, "typedef struct fp (*FP)(int);\n",
     {{"(*FP)()", "struct fp", true}}, {"FP)()"}},
    {"union_array", kBoth, "union u { int i; };\ntypedef union u UA[N];\n",
     {{"UA", "union u", true}}, {"N]"}},
    {"enum_array", kBoth, "enum e { A };\ntypedef enum e EA[3];\n", {{"EA", "enum e", true}}, {"3]"}},
    // An anonymous aggregate takes the first typedef name as its own.
    {"anonymous_array", kBoth, "typedef struct { int x; } T[2];\n", {{"T", "T", false}}, {"2]"}},
    {"anonymous_function_parameters", kC, "typedef struct { int x; } *MKA(int a, int b), A2;\n",
     {{"*MKA()", "*MKA()", false}, {"A2", "*MKA()", false}}, {"*MKA(a", "b)"}},
    {"body_then_array", kBoth, "typedef struct q { int x; } QS[4], Q;\n",
     {{"QS", "struct q", true}, {"Q", "struct q", false}}, {"4]"}},
    // A function type: the C head reads the whole declarator, the C++ head takes the word before
    // the parameters as its alias.
    {"c_function", kC, "struct pt { int x; };\ntypedef struct pt PTF(int), PT;\n",
     {{"PTF()", "struct pt", true}, {"PT", "struct pt", false}}, {")", "PTF"}},
    {"cpp_function", kCpp, "struct pt { int x; };\ntypedef struct pt PTF(int), PT;\n",
     {{"PTF", "struct pt", true}, {"PT", "struct pt", false}}, {")", "()", "PTF()"}},
    {"cpp_undefined_tag_function", kCpp, "typedef struct fn FN(int), *PFN;\n",
     {{"FN", "struct fn", true}, {"struct fn *", "struct fn", true}, {"PFN", "struct fn *", true}},
     {")", "()"}},
    // A macro word before the tag: the C++ head keeps the tag apart as an alias, and the
    // declarators after the body still name the aggregate.
    {"cpp_macro_word_before_tag", kCpp, "typedef struct EXPORT tagX { int a; } X, *PX;\n",
     {{"tagX", "struct EXPORT", false},
      {"X", "struct EXPORT", false},
      {"struct EXPORT *", "struct EXPORT", true},
      {"PX", "struct EXPORT *", true}},
     {}},
    {"c_macro_word_before_tag", kC, "typedef struct EXPORT tagX { int a; } X, *PX;\n",
     {{"X", "struct EXPORT tagX", false},
      {"struct EXPORT tagX *", "struct EXPORT tagX", true},
      {"PX", "struct EXPORT tagX *", true}},
     {}},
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
