// The token stream: #define macros and links with the calls of macro bodies, control statement
// counts, extern "C" blocks, directive and conditional lines, and #include following.
#include "wuf/tokens.h"

#include "input/include.h"

#include <string>
#include <utility>
#include <vector>

#include "wuf_fixture.h"

namespace {

using TokenStream = WufTest;

// A row fills one pair and leaves the other null: macro with callees, or alias with target. The
// test chooses its branch by macro alone, so a macro row needs a non-null callees as well; the
// empty string stands for a body without calls.
struct DefineCase {
    const char* line;
    const char* macro;       // entry expected to be a macro (kind 0x10), or null
    const char* callees;     // calls recorded from the macro body
    const char* alias;       // link: alias name sharing the target's definition
    const char* target;
};

// The body decides between the two kinds. One other name, bare or with an argument list, makes a
// link, as in the three FOO rows. An expression such as SQ, two calls as in M, or the macro's own
// parameter as in ID makes a macro.
const std::vector<DefineCase> kDefines = {
    {"#define SQ(x) ((x) * 2)\n", "SQ", "", nullptr, nullptr},
    {"#define M(x) bar(x) + baz(x)\n", "M", "bar baz", nullptr, nullptr},
    {"#define ID(x) x\n", "ID", "", nullptr, nullptr},
    {"#define FOO(x) bar(x)\n", nullptr, nullptr, "FOO", "bar"},
    {"#define FOO bar\n", nullptr, nullptr, "FOO", "bar"},
    {"#define FOO bar(1)\n", nullptr, nullptr, "FOO", "bar"},
};

TEST_F(TokenStream, DefineLinesMakeMacrosAndLinks)
{
    for (const DefineCase& c : kDefines) {
        SCOPED_TRACE(c.line);
        // A row needs an empty table, since FOO and bar come back in three rows and the entity
        // counts hold for one line alone. The teardown goes first because the framework has
        // already run SetUp before the body, and it runs the last TearDown itself.
        TearDown();
        SetUp();
        scan("d.c", c.line);
        if (c.macro) {
            FunctionEntry* e = find(c.macro);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(fdef(e)->kind, FK_MACRO);
            EXPECT_STREQ(fdef(e)->type_text, "int");
            EXPECT_EQ(callees(e), c.callees);
            // The macro is one entity and a non-empty callees string stands for two more: M with
            // bar and baz gives 3. A new row with calls therefore has to name two distinct
            // callees.
            EXPECT_EQ(g_entity_count, 1u + (std::string(c.callees).empty() ? 0u : 2u));
        } else {
            FunctionEntry* a = find(c.alias);
            FunctionEntry* t = find(c.target);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(a->def, t->def);
            EXPECT_EQ(fdef(t)->name_count, 2u);
            EXPECT_TRUE(fdef(t)->kind & FK_LINK);
            EXPECT_EQ(g_entity_count, 2u);
        }
    }
}

TEST_F(TokenStream, DefinesThatRecordNothing)
{
    // No body here names anything that could be called or linked. The four lines still count as
    // preprocessor lines, and none of them as a line of code.
    scan("n.c", "#define FOO\n#define TEN 10\n#define ONE (1)\n#define TXT \"text\"\n");
    EXPECT_EQ(g_entity_count, 0u);
    FileRecord* r = filereg_lookup(path("n.c"));
    EXPECT_EQ(r->PP_LINES, 4u);
    EXPECT_EQ(r->LOC, 0u);
}

TEST_F(TokenStream, LinkAliasMatchesLaterCalls)
{
    scan("l.c", "void u(void) { G(); }\n#define F G\nvoid v(void) { F(); }\n");
    EXPECT_EQ(find("F")->def, find("G")->def);
    EXPECT_EQ(callers("G"), "u v");
    EXPECT_EQ(fdef(find("G"))->line, 1u);
}

TEST_F(TokenStream, LookAheadInDefineCountsNothingTwice)
{
    // Whether this is a link or a macro depends on what follows bar(x), and a comment lies there.
    // Read twice, its 7 bytes would count as 14. LINES is one more than the number of newlines.
    scan("c.c", "#define M(x) bar(x) /* c */ + baz(x)\nint y;\n");
    FileRecord* r = filereg_lookup(path("c.c"));
    EXPECT_EQ(r->CBYTES, 7u);
    EXPECT_EQ(r->LINES, 3u);
    EXPECT_EQ(r->LOC, 1u);
    EXPECT_EQ(r->PP_LINES, 1u);
    EXPECT_EQ(callees("M"), "bar baz");
}

// [[...]], alignas(...) and _Alignas(...) belong to no name, in C and in C++: before a head,
// after a parameter list and in a body the stream passes over them with their groups.
struct AttributeCase {
    const char* title;
    const char* source;
    std::vector<std::pair<const char*, std::uint32_t>> functions;  // name and line
    // An empty string skips the check; it does not claim that there are no calls. Any other text
    // needs the colon, since the test splits there without looking for a missing one.
    const char* calls;   // "caller:callees" pairs, blank-separated callees
    std::vector<const char*> absent;
};

const std::vector<AttributeCase> kAttributeCases = {
    {"an attribute list before a head",
     "[[nodiscard]] int n(int a) { return a; }\nint q(void) { return n(3); }\n"
     "[[\n  deprecated(\"old\"), gnu::cold\n]] static int o(void) { return 0; }\n",
     {{"n", 1}, {"q", 2}, {"o", 5}}, "q:n", {"nodiscard", "deprecated", "gnu", "cold"}},
    {"alignas before a variable is no prototype",
     "alignas(8) int al;\n_Alignas(16) static char b[4];\nalignas(long long) int k(void);\n",
     {{"k", 3}}, "", {"alignas", "_Alignas", "al", "b", "long"}},
    {"an attribute list after a parameter list",
     "int t(int a) [[deprecated(\"x\")]];\nint u(void) [[gnu::cold]] { return t(1); }\n",
     {{"t", 1}, {"u", 2}}, "u:t", {"deprecated", "gnu"}},
    {"attributes and alignas in a body make no calls",
     "void f(int c) {\n  [[maybe_unused]] alignas(16) char b[4];\n  _Alignas(8) int x;\n"
     "  switch (c) { case 1: g(); [[fallthrough]]; default: h(x); }\n}\n",
     {{"f", 1}}, "f:g h", {"alignas", "_Alignas", "maybe_unused", "fallthrough"}},
    {"a nested subscript is no attribute list",
     "void f(void) { x = a[b[1]] + k(2); y = a[ (b[1]) ]; }\n", {{"f", 1}}, "f:k", {}},
    {"a group that never closes ends at the ';'",
     "alignas(8 int a;\nint g(void) { return 0; }\n", {{"g", 2}}, "", {"alignas", "a"}},
    {"alignas in a #define is no link",
     "#define AL8 alignas(8)\n#define ALN(n) alignas(n)\nint w(void) { return 0; }\n",
     {{"w", 3}}, "", {"alignas", "AL8"}},
};

TEST_F(TokenStream, AttributeGroupsBelongToNoName)
{
    for (bool cpp : {false, true}) {
        for (const AttributeCase& c : kAttributeCases) {
            SCOPED_TRACE(std::string(c.title) + (cpp ? " (C++)" : " (C)"));
            TearDown();
            SetUp();
            if (cpp)
                opt_set(opt_cplusplus);
            scan("a.c", c.source);
            for (const auto& [name, line] : c.functions) {
                ASSERT_NE(find(name), nullptr) << name;
                EXPECT_EQ(def(name)->line, line) << name;
                EXPECT_EQ(file_of(name), "a.c") << name;
            }
            std::string calls = c.calls;
            if (!calls.empty()) {
                const std::size_t colon = calls.find(':');
                EXPECT_EQ(callees(calls.substr(0, colon)), calls.substr(colon + 1));
            }
            for (const char* n : c.absent)
                EXPECT_EQ(find(n), nullptr) << n;
        }
    }
}

TEST_F(TokenStream, MacroLineIsTheDefineLine)
{
    scan("m.c", "int a;\n#define M(x) \\\n  foo(x) + 1\n");
    EXPECT_EQ(fdef(find("M"))->line, 2u);
    EXPECT_EQ(callees("M"), "foo");
}

// A '#' within a line is an operator: digits after it set no line. A line marker stands at the
// start of its line, also after a '#' in a macro body.
TEST_F(TokenStream, OnlyALinesFirstHashBeginsALineMarker)
{
    scan("h.c", "#if 0\nsee ChangeLog #4 when\n#endif\nstruct s {int x;};\nint b(void) { return 0; }\n"
                "#define STR(a) #a\nint c(void) { return d(#1); }\n# 20\nint e(void) { return 0; }\n");
    for (const char* name : {"b", "c", "e"}) ASSERT_NE(find(name), nullptr) << name;
    EXPECT_EQ(def("b")->line, 5u);
    EXPECT_EQ(def("c")->line, 7u);
    EXPECT_EQ(def("e")->line, 20u);
    FileRecord* r = filereg_lookup(path("h.c"));
    EXPECT_EQ(r->PP_LINES, 4u);
}

TEST_F(TokenStream, ControlStatementsAndDirectiveCounts)
{
    // #if and #endif count as conditional lines, the #include as a preprocessor line alone. The
    // six code lines are those of f. sizeof(a) has the shape of a call but must not show among the
    // callees.
    scan("s.c",
         "#if 1\n#include <none.h>\n#endif\n"
         "void f(int a) {\n"
         "  else if (a) b(); else c();\n"
         "  switch (a) { case 1: break; default: continue; }\n"
         "  do { goto x; } while (0);\n"
         "  n = sizeof(a);\n"
         "}\n");
    FunctionDef* f = def("f");
    // else, (if not again), else, case, default, goto, while
    EXPECT_EQ(f->control_stmts, 6u);
    EXPECT_EQ(callees("f"), "b c");
    FileRecord* r = filereg_lookup(path("s.c"));
    EXPECT_EQ(r->PP_LINES, 3u);
    EXPECT_EQ(r->PP_COND, 2u);
    EXPECT_EQ(r->LOC, 6u);
}

// Which words count a control statement: an "if" right after "else" is the same statement;
// "do", "switch" and "break" count nothing, and "exit" is a name like any other.
TEST_F(TokenStream, ControlWordsOfABody)
{
    // The switch row counts case, goto, default and return for 4; the if with two else-if parts
    // counts if, else and else for 3. The last row has names that begin with keywords, so matching
    // the first letters alone would give more than 0.
    struct Case { const char* body; std::uint32_t count; };
    const Case cases[] = {
        {"for (;;) break;", 1},
        {"switch (a) { case 1: goto out; default: return; } out: ;", 4},
        {"do b(); while (a); exit(1);", 1},
        {"if (a) b(); else c();", 2},
        {"if (a) b(); else if (a) c(); else if (a) d();", 3},
        {"if (a) if (a) b();", 2},
        {"inline_count = iffy + elsewhere + returned;", 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The cases share one table without a restart, so each gets a file and a function of its
        // own: f0 in f0.c, then f1 in f1.c.
        const std::string f = "f" + std::to_string(i++);
        scan(f + ".c", "void " + f + "(int a) { " + c.body + " }\n");
        EXPECT_EQ(def(f)->control_stmts, c.count) << c.body;
    }
}

TEST_F(TokenStream, ExternCBlocks)
{
    // The mask holds for both scans. The second shows that it lets the message out, so silence in
    // the first means balanced braces and not a muted warning.
    g_warn_mask = 1;
    std::string err = scan_err("e.c", "extern \"C\" {\nint f(void);\n}\nint g(void) { return f(); }\n"
                                      "extern \"C\" int h(void);\n");
    EXPECT_EQ(err.find("unbalanced"), std::string::npos) << err;
    EXPECT_EQ(def("f")->kind, FK_PROTOTYPE | FK_CALLED);
    EXPECT_EQ(def("g")->kind, FK_DEFINED);
    EXPECT_EQ(def("h")->kind, FK_PROTOTYPE);

    err = scan_err("o.c", "extern \"C\" {\nint k(void);\n");
    EXPECT_NE(err.find("unexpected EOF - unbalanced braces"), std::string::npos) << err;
    EXPECT_TRUE(filereg_lookup(path("o.c"))->FLAG & FILE_SCANNED);
}

// Without -P the first branch of a conditional is read, and a later one only while the branches
// before it left the brace depth as the #if found it, so the functions after the block stay
// functions.
TEST_F(TokenStream, ConditionalBranchesKeepTheBraceDepth)
{
    // Reading every branch of f would open three inner blocks against one closing brace. The
    // #ifdef branch leaves the depth one higher, so #elif and #else are passed over. In k the
    // first branch lowers the depth instead, with the same result.
    g_warn_mask = 1;
    std::string err = scan_err("c.c",
                               "int f(int x)\n{\n#ifdef FAST\n  if (x) {\n#elif SLOW\n  while (x) {\n"
                               "#else\n  if (!x) {\n#endif\n    g(x);\n  }\n  return x;\n}\n"
                               "int h(void) { return f(1); }\n"
                               "int k(void)\n{\n#ifdef A\n  a();\n}\n#else\n  b();\n}\n#endif\n"
                               "int m(void) { return k(); }\n");
    EXPECT_EQ(err.find("unbalanced"), std::string::npos) << err;
    EXPECT_EQ(callees("f"), "g");
    EXPECT_EQ(def("h")->kind & FK_DEFINED, FK_DEFINED);
    EXPECT_EQ(callees("h"), "f");
    // The body ends with the first branch's brace: the second branch is not read.
    EXPECT_EQ(callees("k"), "a");
    EXPECT_EQ(find("b"), nullptr);
    EXPECT_EQ(def("m")->kind & FK_DEFINED, FK_DEFINED);
    EXPECT_EQ(callees("m"), "k");
}

// What the parser meets of each shape: the calls each function records, in call order.
TEST_F(TokenStream, BranchShapes)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::pair<const char*, const char*>> calls;  // function, its callees
    };
    // Inside a body the depth decides. In the lone #if row the loop stays open, return 0; leaves
    // the depth alone, so the #else is read and closes the loop: d s t. In the #elif chain a1()
    // changes nothing, so B is read; B opens a block, so C and #else are not. Outside a body an
    // unfinished head works like an open brace, while finished declarations let the next branch be
    // read.
    const Case cases[] = {
        {"both branches open a function head",
         "#ifdef X\nint f(int a) {\n#else\nint f(long a) {\n#endif\n  g(a);\n  return 0;\n}\n"
         "int h(void) { return f(1); }\n",
         {{"f", "g"}, {"h", "f"}}},
        {"both branches open a block",
         "int t(int x)\n{\n#ifdef S\n  if (p(x)) {\n#else\n  if (q(x)) {\n#endif\n    r(x);\n"
         "  }\n  return 0;\n}\nint u(void) { return t(0); }\n",
         {{"t", "p r"}, {"u", "t"}}},
        {"the first opens, the second is empty",
         "int e(int x)\n{\n#if A\n  while (w(x)) {\n#else\n#endif\n    v(x);\n  }\n  return 0;\n}\n"
         "int u(void) { return e(0); }\n",
         {{"e", "w v"}, {"u", "e"}}},
        {"a lone #if opens a loop that only an #else branch closes",
         "int l(void)\n{\n#ifndef CB\n  while (d()) {\n#endif\n    s();\n#ifdef CB\n    return 0;\n"
         "#else\n  }\n  t();\n#endif\n  return 1;\n}\nint n(void) { return l(); }\n",
         {{"l", "d s t"}, {"n", "l"}}},
        {"an #elif chain ends with the branch that opens",
         "int c(void)\n{\n#if A\n  a1();\n#elif B\n  if (b1()) {\n#elif C\n  if (c1()) {\n#else\n"
         "  if (d1()) {\n#endif\n    e1();\n  }\n  return 0;\n}\nint u(void) { return c(); }\n",
         {{"c", "a1 b1 e1"}, {"u", "c"}}},
        {"nested conditionals pass over their alternatives together",
         "int o(void)\n{\n#ifdef X\n  if (x1()) {\n#  ifdef Y\n    if (y1()) {\n#  else\n"
         "    if (y2()) {\n#  endif\n      z1();\n    }\n#else\n  if (x2()) {\n#  if Z\n  }\n"
         "#  endif\n#endif\n  }\n  return 0;\n}\nint u(void) { return o(); }\n",
         {{"o", "x1 y1 z1"}, {"u", "o"}}},
        // At file level a branch that ends inside a head makes the later branches unread.
        {"ANSI and K&R heads, static heads: the body after #endif belongs to the first",
         "int\n#ifdef __STDC__\nf (int a)\n#else\nf (a)\n     int a;\n#endif\n{\n  return g (a);\n}\n"
         "#if defined(__STDC__)\nstatic void s(void)\n#else\nstatic void s()\n#endif\n{\n  k();\n}\n",
         {{"f", "g"}, {"s", "k"}}},
        {"a head in both branches before a lone #if loop that an #else closes",
         "#if CB\nstatic int step (void)\n#else\nstatic int loop (void)\n#endif\n{\n#if !CB\n"
         "  while (more ()) {\n#endif\n    work ();\n#if CB\n    return 0;\n#else\n  }\n"
         "  done ();\n#endif\n  return 1;\n}\nint u(void) { return step (); }\n",
         {{"step", "more work done"}, {"u", "step"}}},
        {"complete declarations in both branches are all read",
         "#ifdef WIDE\ntypedef long cell;\nlong wide(long);\n#else\ntypedef int cell;\n"
         "int narrow(int);\n#endif\nint p(void) { return wide(1) + narrow(2); }\n",
         {{"p", "wide narrow"}}},
        {"nested heads: both levels pass over their alternatives",
         "#ifdef A\n#  ifdef B\nint n(int x)\n#  else\nint n2(x) int x;\n#  endif\n#else\n"
         "long n3(long x)\n#endif\n{\n  return h1(x);\n}\n",
         {{"n", "h1"}}},
        {"an #elif chain: a declaration, then a head, then the rest unread",
         "#if A\nint a0;\n#elif B\nint ch(int x)\n#else\nint ch2(int x)\n#endif\n{\n"
         "  return h2(x);\n}\n",
         {{"ch", "h2"}}},
        {"inside a body every branch is read",
         "int ib(int x)\n{\n  return\n#if A\n    i1(x)\n#else\n    i2(x)\n#endif\n  ;\n}\n",
         {{"ib", "i1 i2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        g_warn_mask = 1;
        std::string err = scan_err("s.c", c.text);
        EXPECT_EQ(err.find("unbalanced"), std::string::npos) << err;
        for (const auto& [function, calls] : c.calls) {
            ASSERT_NE(find(function), nullptr) << function;
            EXPECT_EQ(def(function)->kind & FK_DEFINED, FK_DEFINED) << function;
            EXPECT_EQ(callees(function), calls) << function;
        }
        // One list serves all rows and gathers the names from their unread branches. A row passes
        // for names it does not contain, so a new row must not use one of these in text that is
        // read.
        for (const char* unread : {"q", "c1", "d1", "y2", "x2", "loop", "n2", "n3", "ch2"})
            EXPECT_EQ(find(unread), nullptr) << unread;
    }
}

TEST_F(TokenStream, IncludesAreFollowedWithIncludeScan)
{
    opt_set(opt_include_scan);
    write("h.h", "int hf(void);\nint hd(void) { return 1; }\n");
    // The #include interrupts a declaration after static. The header is read at that point and the
    // head then goes on, so f takes the line of its name, 3, and not that of static.
    scan("a.c", "static\n#include \"h.h\"\nint f(void) { return hf() + hd(); }\n");
    EXPECT_EQ(def("hf")->kind, FK_PROTOTYPE | FK_CALLED);
    EXPECT_EQ(file_of("hd"), "h.h");
    EXPECT_EQ(def("hd")->line, 2u);
    // The declaration around the #include keeps its first word.
    EXPECT_STREQ(def("f")->type_text, "static int");
    EXPECT_EQ(def("f")->line, 3u);
    EXPECT_EQ(callers("hd"), "f");
    FileRecord* h = filereg_lookup(path("h.h"));
    EXPECT_EQ(h->LINES, 3u);
    EXPECT_EQ(h->CNT, 1u);
    EXPECT_FALSE(h->FLAG & FILE_SCANNED);
}

TEST_F(TokenStream, IncludesAreSkippedWithoutIncludeScan)
{
    // The header exists but is not read without the option. hd is then known by its call alone,
    // with no definition or prototype bit, and is booked to the calling file.
    write("h.h", "int hd(void) { return 1; }\n");
    scan("a.c", "#include \"h.h\"\nint f(void) { return hd(); }\n");
    EXPECT_EQ(def("hd")->kind, FK_CALLED);
    EXPECT_EQ(file_of("hd"), "a.c");
}

}  // namespace

namespace {

TEST_F(TokenStream, PreprocessorMarkersBookNamesToTheirFiles)
{
    write("inc.h", "int b(void);\n");
    scan("m.c",
         "# 1 \"m.c\"\n"
         "int a(void);\n"
         "#pragma includefile \"inc.h\"\n"
         "# 1 \"inc.h\"\n"
         "int b(void);\n"
         "#pragma includefileend 12 0 3 1\n"
         "# 3 \"m.c\"\n"
         "int c(void);\n"
         "#pragma fileend 5 2\n");
    EXPECT_EQ(file_of("a"), "m.c");
    EXPECT_EQ(def("a")->line, 1u);
    EXPECT_EQ(file_of("b"), "inc.h");
    EXPECT_EQ(def("b")->line, 1u);
    EXPECT_EQ(file_of("c"), "m.c");
    EXPECT_EQ(def("c")->line, 3u);
    FileRecord* h = filereg_lookup(path("inc.h"));
    // These figures come from the includefileend line, 12 0 3 1, and not from the header itself,
    // which has no comment or directive. The second field is not checked.
    EXPECT_EQ(h->CBYTES, 12u);
    EXPECT_EQ(h->PP_LINES, 3u);
    EXPECT_EQ(h->PP_COND, 1u);
    FileRecord* m = filereg_lookup(path("m.c"));
    ASSERT_NE(m->tree, nullptr);
    ASSERT_NE(m->tree->child, nullptr);
    EXPECT_EQ(m->tree->child->file, h);
}

// A marker whose reading stops at the end of its line (fewer fields than it may hold, or no
// name) ends there: the next line is read as it stands.
TEST_F(TokenStream, AMarkerCutShortEndsWithItsLine)
{
    write("inc.h", "int b(void);\n");
    // includefileend has two fields here where the test above gives four. A reader that went on
    // for the rest would use up the marker after it, and c would lose its file and line.
    // includefileonce begins like includefile but has no name, and it must not use up the
    // declaration of d.
    scan("m.c",
         "# 1 \"m.c\"\n"
         "int a(void);\n"
         "#pragma includefile \"inc.h\"\n"
         "# 1 \"inc.h\"\n"
         "int b(void);\n"
         "#pragma includefileend 0        0\n"
         "# 3 \"m.c\"\n"
         "int c(void);\n"
         "#pragma includefileonce\n"
         "int d(void);\n");
    EXPECT_EQ(file_of("b"), "inc.h");
    ASSERT_NE(find("c"), nullptr);
    EXPECT_EQ(file_of("c"), "m.c");
    EXPECT_EQ(def("c")->line, 3u);
    ASSERT_NE(find("d"), nullptr);
    EXPECT_EQ(file_of("d"), "m.c");
}

}  // namespace
