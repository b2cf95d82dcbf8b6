// The declaration parser over small sources: which functions are recorded, with which kind,
// type text and line, which calls each body makes, and the body metrics.
#include "wuf/parser.h"

#include <string>
#include <vector>

#include "wuf_fixture.h"

namespace {

struct Fn {
    const char* name;
    std::uint32_t kind;  // the definition's kind bits
    const char* type;
    std::uint32_t line;
    const char* callees;  // names in call order, blank-separated
};

struct ParserCase {
    const char* title;
    bool cplusplus;
    const char* source;
    std::vector<Fn> functions;
    std::vector<const char*> absent;  // names that must not be recorded
};

constexpr std::uint32_t D = FK_DEFINED, C = FK_CALLED, P = FK_PROTOTYPE, S = FK_STATIC;

const std::vector<ParserCase> kCases = {
    {"static definition and its call", false, "static void f(void) { g(); }\n",
     {{"f", D | S, "static void", 1, "g"}, {"g", C, "int", 1, ""}}, {}},
    {"prototypes in a declarator list keep the list's type", false, "int a, b(void), *c(int);\n",
     {{"b", P, "int", 1, ""}, {"c", P, "int *", 1, ""}}, {"a"}},
    {"a variable with an initialiser does not lend its name to the type", false,
     "int a = 5, b(void);\nchar *p, *q(int);\n",
     {{"b", P, "int", 1, ""}, {"q", P, "char *", 2, ""}}, {"a", "p"}},
    {"aggregate bodies are skipped, their declarators keep the type", false,
     "struct S { int x; } s;\nstruct S f(void) { return s; }\n",
     {{"f", D, "struct S", 2, ""}}, {"S", "s", "x"}},
    {"function returning a function pointer", false,
     "void (*signal(int sig, void (*h)(int)))(int) { return h; }\n",
     {{"signal", D | FK_FUNCPTR, "void (*", 1, ""}}, {"h"}},
    {"prototype returning a function pointer", false, "int (*getf(void))(int);\n",
     {{"getf", P | FK_FUNCPTR, "int (*", 1, ""}}, {}},
    {"a pointer-to-function variable is no function", false,
     "int (*fp)(int);\nvoid k(void) { fp(1); }\n",
     {{"k", D, "void", 2, "fp"}, {"fp", C, "int", 2, ""}}, {}},
    {"K&R definition", false, "int f(a, b) int a; char *b; { return a; }\nint g(void);\n",
     {{"f", D, "int", 1, ""}, {"g", P, "int", 2, ""}}, {}},
    {"missing types default to int", false,
     "f(void) { }\nstatic g(void) { }\nfar h(void) { }\n",
     {{"f", D, "int", 1, ""}, {"g", D | S, "static int", 2, ""}, {"h", D, "int far", 3, ""}}, {}},
    {"anonymous aggregate return types are named", false,
     "struct { int a; } f(void) { }\nstruct { int b; } *g(void);\n",
     {{"f", D, "struct NONAME_1", 1, ""}, {"g", P, "struct NONAME_2*", 2, ""}}, {}},
    {"a cast to a function pointer and sizeof are no calls", false,
     "void f(void) { x = (T (*)(void)) p; n = 1 + sizeof (x); m = g (1); }\n",
     {{"f", D, "void", 1, "g"}}, {"T", "sizeof"}},
    {"the definition place is the line of the name", false, "int\nf(void)\n{\n}\n",
     {{"f", D, "int", 2, ""}}, {}},
    {"a function of an __asm type keeps no calls", false, "__asm void h(void) { g(); }\n",
     {{"h", D, "__asm void", 1, ""}}, {"g"}},
    {"typedefs are skipped", false,
     "typedef int (*cb)(int);\ntypedef struct { int a; } T;\nint f(void);\n",
     {{"f", P, "int", 3, ""}}, {"cb", "T"}},
    {"__declspec and asm groups at file scope", false,
     "__declspec(dllexport) int f(void);\nasm(\"nop\");\nint g(void) { return 0; }\n",
     {{"f", P, "int", 1, ""}, {"g", D, "int", 3, ""}}, {"asm", "__declspec"}},
    // Annotations of real C library headers after a parameter list.
    {"annotated prototypes do not swallow the next body", false,
     "extern int f(const char *s) __THROW __wur __nonnull((1));\n"
     "extern int f2(int) __attribute__((pure)) __asm__(\"f64\");\n"
     "int g(void) { h(); }\n",
     {{"f", P, "int", 1, ""}, {"f2", P, "int", 2, ""}, {"g", D, "int", 3, "h"}}, {}},
    {"a one-name parameter list followed by an annotation is a prototype", false,
     "int f(size_t) __THROW;\nint g(void) { return k(); }\n",
     {{"f", P, "int", 1, ""}, {"g", D, "int", 2, "k"}}, {}},
    {"a leading attribute keeps its function", false,
     "__attribute__((noreturn)) void die(void);\nvoid die(void) { exit(1); }\n",
     {{"die", D | P, "void", 2, "exit"}}, {"__attribute__"}},
    {"member functions and namespace members are not recorded", true,
     "class X { int m() { return 1; } };\nint X::f() const { return m(); }\n"
     "namespace N { void g() {} }\n",
     {{"X::f", D, "int", 2, "m"}}, {"g", "X", "N"}},
    {"a throw() list before the body", true,
     "int f() throw() { return 0; }\nint g(void);\n",
     {{"f", D, "int", 1, ""}, {"g", P, "int", 2, ""}}, {}},
    {"templates are not recorded; one without a body ends at its ;", true,
     "template <class T> T max(T a, T b);\nint after(void) { return 0; }\n"
     "template <class T> T id(T a) { return a; }\nint z(void);\n",
     {{"after", D, "int", 2, ""}, {"z", P, "int", 4, ""}}, {"max", "id"}},
    {"operators and constructors", true,
     "bool X::operator==(const X& o) const { return true; }\nX::X() : a(1), b(2) { init(); }\n",
     {{"X::operator ==", D, "bool", 1, ""}, {"X::X", D, "", 2, "init"}}, {"a", "b"}},
};

class ParserTable : public WufTest, public ::testing::WithParamInterface<ParserCase> {};

TEST_P(ParserTable, RecordsFunctions)
{
    const ParserCase& c = GetParam();
    if (c.cplusplus)
        opt_set(opt_cplusplus);
    scan("t.c", c.source);
    for (const Fn& f : c.functions) {
        SCOPED_TRACE(f.name);
        FunctionEntry* e = find(f.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(all(f.name).size(), 1u);
        FunctionDef* d = fdef(e);
        EXPECT_EQ(d->kind, f.kind);
        EXPECT_STREQ(d->type_text, f.type);
        EXPECT_EQ(d->line, f.line);
        EXPECT_EQ(file_of(f.name), "t.c");
        EXPECT_EQ(callees(e), f.callees);
    }
    for (const char* n : c.absent)
        EXPECT_EQ(find(n), nullptr) << n;
}

INSTANTIATE_TEST_SUITE_P(Sources, ParserTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParserCase>& i) {
                             std::string s;
                             for (const char* p = i.param.title; *p; ++p)
                                 s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return s;
                         });

using ParserMetrics = WufTest;

TEST_F(ParserMetrics, BodyMetrics)
{
    const std::string body =
        "{\n"
        "  /* c */\n"
        "  if (a) { while (a) a--; }\n"
        "  else if (a > 2) return 1;\n"
        "  return 0;\n"
        "}";
    scan("m.c", "void e(void) {}\nint g(int a)\n" + body + "\n");
    FunctionDef* e = def("e");
    EXPECT_EQ(e->lines, 1u);
    EXPECT_EQ(e->brace_levels, 0u);
    EXPECT_EQ(e->control_stmts, 0u);
    EXPECT_EQ(e->src_bytes, 1u);  // the closing brace

    FunctionDef* g = def("g");
    EXPECT_EQ(g->line, 2u);
    EXPECT_EQ(g->abs_line, 2u);
    EXPECT_EQ(g->lines, 5u);            // from the '{' on line 3 to the '}' on line 8
    EXPECT_EQ(g->brace_levels, 2u);     // the body's own level and the block of the if
    EXPECT_EQ(g->control_stmts, 5u);    // if, while, else (if), return, return
    EXPECT_EQ(g->comment_bytes, 7u);
    EXPECT_EQ(g->src_bytes, body.size() - 1);  // everything after the opening brace
    EXPECT_EQ(g->name_offset, std::string("void e(void) {}\nint ").size());
}

TEST_F(ParserMetrics, RedefinitionKeepsFirstBody)
{
    g_warn_mask = 1;
    std::string err = scan_err("r.c", "int f(void) { a(); }\nint f(void) { b(); }\n");
    EXPECT_EQ(all("f").size(), 1u);
    EXPECT_EQ(callees("f"), "a");
    EXPECT_EQ(find("b"), nullptr);
    EXPECT_EQ(find("f")->def_count, 2u);
    EXPECT_TRUE(find("f")->flags & FK_MULTI);
    EXPECT_EQ(g_multi_defined_count, 1u);
    EXPECT_NE(err.find("function 'f' redefinition, first definition in <" + dir_ + "/r.c, 1>"),
              std::string::npos)
        << err;
    EXPECT_EQ(fdef(find("f"))->file->MCNT, 1u);
    EXPECT_EQ(fdef(find("f"))->file->CNT, 1u);
}

TEST_F(ParserMetrics, WarningsOfLevelFour)
{
    g_warn_mask = 0x8;
    std::string err = scan_err("w.c", "int p(void);\nf(void) { p(); q(); }\n");
    EXPECT_NE(err.find("function 'f' definition used as prototype"), std::string::npos) << err;
    EXPECT_NE(err.find("function 'f' return-type defaults to 'int'"), std::string::npos);
    EXPECT_NE(err.find("implicit declaration of function 'q'"), std::string::npos);
    EXPECT_EQ(err.find("implicit declaration of function 'p'"), std::string::npos);
}

TEST_F(ParserMetrics, UnbalancedBraceEndsTheFile)
{
    g_warn_mask = 1;
    std::string err = scan_err("u.c", "int f(void) { }\n}\nint g(void) { }\n");
    EXPECT_NE(find("f"), nullptr);
    EXPECT_EQ(find("g"), nullptr);
    EXPECT_NE(err.find("unbalanced braces, processing stopped"), std::string::npos) << err;
}

}  // namespace
