// The token stream: #define synonyms, directive and conditional counts, followed #include files,
// the preprocessors' pragma markers, unbalanced braces and the end of input inside a directive.
#include "vek/parser_fixture.h"

#include "input/scan.h"

namespace {

using Tokens = ParserTest;

TEST_F(Tokens, DefineOfWordsMakesASynonym)
{
    cplusplus(true);
    parse("\n#define BYTE unsigned char\n#define MAX 10\n#define F(x) int\n#define EMPTY\n"
          "#define const volatile\n#define ALIAS BYTE\n");
    EXPECT_TRUE(same_def("BYTE", "unsigned char"));
    TypeEntry* byte = find("BYTE");
    ASSERT_NE(byte, nullptr);
    EXPECT_TRUE(byte->is_synonym);
    EXPECT_EQ(byte->line, 2u);
    for (const char* n : {"MAX", "10", "F", "EMPTY", "volatile", "const"})
        EXPECT_EQ(find(n), nullptr) << n;
    EXPECT_TRUE(same_def("ALIAS", "BYTE"));
}

TEST_F(Tokens, DirectiveAndConditionalLinesAreCounted)
{
    std::string path = parse("#if A\n#define X 1\n#elif B\n#else\n#endif\n#include <nothing.h>\n"
                             "#pragma once\nstruct S { int a; };\n#error stop here\n#ifdef Q\n#endif\n");
    FileRecord* r = record(path);
    EXPECT_EQ(r->PP_LINES, 10u);
    EXPECT_EQ(r->PP_COND, 6u);
    EXPECT_EQ(r->LOC, 1u);
    EXPECT_EQ(r->LINES, 12u);
    EXPECT_EQ(members("struct S"), (std::vector<MemberView>{{"int", "a", 0, 0}}));
}

// A '#' within a line is an operator: digits after it set no line. A line marker stands at the
// start of its line, also after a '#' in a macro body.
TEST_F(Tokens, OnlyALinesFirstHashBeginsALineMarker)
{
    std::string path = parse("#if 0\nsee ChangeLog #4 when\n#endif\nstruct s {int x;};\n"
                             "#define STR(a) #a\nstruct t { char c[sizeof #1]; };\n# 20\n"
                             "struct u { int y; };\n");
    ASSERT_NE(find("struct s"), nullptr);
    EXPECT_EQ(find("struct s")->tdef()->line, 4u);
    ASSERT_NE(find("struct t"), nullptr);
    EXPECT_EQ(find("struct t")->tdef()->line, 6u);
    ASSERT_NE(find("struct u"), nullptr);
    EXPECT_EQ(find("struct u")->tdef()->line, 20u);
    EXPECT_EQ(record(path)->PP_LINES, 4u);
    // The file's own 8 lines (and the one after its last line end), not the marker's number.
    EXPECT_EQ(record(path)->LINES, 9u);
}

// #undef NAME: the name is no macro for the text read after it, in the same file or the next.
TEST_F(Tokens, UndefEndsAMacroForTheTextAfterIt)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> files;  // name, text
        const char* name;
        const char* type;       // the type NAME is to name
        const char* not_named;  // a text that is to share no definition with it
    };
    const Case cases[] = {
        {{{"ua2.h", "#define T T__AVOID\n#undef T\n"}, {"ub.h", "typedef struct s { int a; } T;\n"}},
         "T", "struct s", "T__AVOID"},
        {{{"u.h", "#define T T__AVOID\n#undef T\ntypedef struct s { int a; } T;\n"}}, "T", "struct s",
         "T__AVOID"},
        {{{"v.h", "#define V int\n#undef V\n#define V long\n"}}, "V", "long", "int"},
        {{{"w.h", "#define word_t unsigned\n#undef word_t\n"}, {"x.h", "typedef long word_t;\n"}},
         "word_t", "long", "unsigned"},
    };
    for (const Case& c : cases) {
        reset_tables();
        for (const auto& [name, text] : c.files) parse(text, name);
        EXPECT_TRUE(same_def(c.name, c.type)) << c.name << " / " << c.type;
        EXPECT_FALSE(same_def(c.name, c.not_named)) << c.name << " / " << c.not_named;
    }
    EXPECT_FALSE(macro_is_defined("word_t"));
}

// Members typed by a macro name keep that name as their type after its #undef: their owners are
// users of the name's own definition then, and of the text it stood for only through members of
// that text's own.
TEST_F(Tokens, UndefHandsTheMacrosMemberOwnersToItsOwnDefinition)
{
    auto users = [](const char* name) {
        std::vector<std::string> v;
        TypeEntry* e = type_lookup(name);
        if (e && e->tdef())
            for (TypeUserNode* u = e->tdef()->users(); u; u = u->next_user()) v.push_back(u->owner()->name);
        return v;
    };
    using Names = std::vector<std::string>;
    std::string many = "#define W long\n";
    Names many_users;
    for (char c = 'a'; c <= 'l'; ++c) {
        many += std::string("struct ") + c + " { W m; long n; };\n";
        many_users.push_back(std::string("struct ") + c);
    }
    many += "struct z { W m; };\n#undef W\n";
    Names many_w = many_users;
    many_w.push_back("struct z");
    struct Case {
        std::string text;
        Names w_users;     // users of W
        Names text_users;  // users of long
    };
    const Case cases[] = {
        {"#define W long\nstruct s { W a; int b; };\n#undef W\nstruct t { W c; };\n", {"struct s", "struct t"}, {}},
        {"#define W long\nstruct s { W a; long b; };\n#undef W\n", {"struct s"}, {"struct s"}},
        {"#define W long\nstruct s { W a; };\n#undef W\n#define W long\nstruct t { W b; };\n#undef W\n",
         {"struct s", "struct t"}, {}},
        {"#define W long\nstruct s { W a; };\n#undef W\n#define W long\nstruct t { W b; };\n",
         {"struct s", "struct t"}, {"struct s", "struct t"}},
        {many, many_w, many_users},
    };
    for (const Case& c : cases) {
        reset_tables();
        parse(c.text);
        EXPECT_EQ(users("W"), c.w_users) << c.text;
        EXPECT_EQ(users("long"), c.text_users) << c.text;
        ASSERT_NE(find("W"), nullptr);
        EXPECT_EQ(find("W")->tdef()->used, 1u) << c.text;
    }
}

TEST_F(Tokens, IncludeIgnoredWithoutIncludeScanning)
{
    write("a.h", "struct A { int a; };\n");
    parse("#include \"a.h\"\nstruct M { int m; };\n");
    EXPECT_EQ(find("struct A"), nullptr);
    EXPECT_NE(find("struct M"), nullptr);
}

TEST_F(Tokens, IncludeFollowedAtTheNextLevel)
{
    opt_set(opt_include_scan);
    std::string a = write("a.h", "#include \"b.h\"\nstruct A { int a; };\n");
    std::string b = write("b.h", "#include \"a.h\"\nstruct B { int b; };\n");
    std::string path = parse("#include \"a.h\"\n#include \"b.h\"\n\nstruct M { struct A x; };\n");
    ASSERT_NE(find("struct A"), nullptr);
    EXPECT_EQ(find("struct A")->tdef()->file, record(a));
    EXPECT_EQ(find("struct A")->tdef()->line, 2u);
    EXPECT_EQ(find("struct B")->tdef()->file, record(b));
    EXPECT_EQ(find("struct M")->tdef()->line, 4u);
    EXPECT_EQ(record(path)->LINES, 5u);
    // The include tree: a.h with b.h below it (whose include of the open a.h is refused as
    // recursive), then b.h again.
    IncludeNode* root = record(path)->tree;
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->child, nullptr);
    EXPECT_EQ(root->child->file, record(a));
    ASSERT_NE(root->child->child, nullptr);
    EXPECT_EQ(root->child->child->file, record(b));
    EXPECT_EQ(root->child->child->child, nullptr);
    ASSERT_NE(root->child->next, nullptr);
    EXPECT_EQ(root->child->next->file, record(b));
    EXPECT_TRUE(record(path)->FLAG & FILE_SCANNED);
    EXPECT_FALSE(record(a)->FLAG & FILE_SCANNED);
}

TEST_F(Tokens, NestedIncludeDoesNotDisturbTheDeclarationBeingRead)
{
    cplusplus(true);
    opt_set(opt_include_scan);
    write("x.h", "class X : public Y { int y; };\n");
    write("f.h", "struct T { int t; };\n");
    parse("class D : public B\n#include \"x.h\"\n{ int d; };\n"
          "struct S {\n  int a;\n#include \"f.h\"\n  unsigned\n#include \"f.h\"\n  long b;\n};\n");
    ASSERT_NE(find("class D"), nullptr);
    ASSERT_NE(find("class D")->tdef()->bases, nullptr);
    EXPECT_EQ(find("class D")->tdef()->bases->base->name, "class B");
    EXPECT_EQ(find("class D")->tdef()->bases->next, nullptr);
    ASSERT_NE(find("class X")->tdef()->bases, nullptr);
    EXPECT_EQ(find("class X")->tdef()->bases->base->name, "class Y");
    EXPECT_EQ(members("class D"), (std::vector<MemberView>{{"int", "d", 1, 0}}));
    EXPECT_EQ(members("struct S"),
              (std::vector<MemberView>{{"int", "a", 0, 0}, {"unsigned long", "b", 0, 0}}));
    EXPECT_EQ(members("struct T"), (std::vector<MemberView>{{"int", "t", 0, 0}}));
}

TEST_F(Tokens, PragmaMarkersBookCountsToTheIncludedFile)
{
    std::string inc = dir + "/inc.h";
    std::string path = parse("#pragma includefile \"" + inc + "\"\nstruct I { int i; };\n"
                             "#pragma includefileend 12 0 5 3\n#pragma includefileonce \"" + inc +
                             "\"\n#if 1\n#endif\n#pragma fileend 7 9\n");
    FileRecord* r = record(inc);
    EXPECT_EQ(r->CBYTES, 12u);
    EXPECT_EQ(r->LOC, 1u);
    EXPECT_EQ(r->PP_LINES, 5u);
    EXPECT_EQ(r->PP_COND, 3u);
    ASSERT_NE(find("struct I"), nullptr);
    // The markers are no directive lines of the source.
    EXPECT_EQ(record(path)->PP_LINES, 2u);
    EXPECT_EQ(record(path)->PP_COND, 2u);
    IncludeNode* root = record(path)->tree;
    ASSERT_NE(root->child, nullptr);
    EXPECT_EQ(root->child->file, r);
    ASSERT_NE(root->child->next, nullptr);
    EXPECT_EQ(root->child->next->file, r);
    EXPECT_EQ(root->child->next->child, nullptr);
}

TEST_F(Tokens, UnbalancedBracesStopTheFile)
{
    testing::internal::CaptureStdout();
    std::string path = parse("struct A { int a; };\n}\nstruct B { int b; };\n");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("unbalanced braces, processing stopped"), std::string::npos) << out;
    EXPECT_NE(find("struct A"), nullptr);
    EXPECT_EQ(find("struct B"), nullptr);
    EXPECT_TRUE(record(path)->FLAG & FILE_SCANNED);
}

// A brace in a character or string literal between '[' and ']' is text: it neither closes the
// body (the file stopped there) nor opens one (the end of the file was reported unbalanced and
// the declarations after it were local), and the declarations after it are read.
TEST_F(Tokens, BracesInLiteralsBetweenBracketsAreNoBraces)
{
    g_warn_mask = 1;
    struct Case {
        const char* dimension;
        const char* member;
    } const cases[] = {{"'}'", "a[sizeof '}']"}, {"\"{\"", "a[sizeof \"{\"]"}};
    for (const Case& c : cases) {
        reset_tables();
        testing::internal::CaptureStdout();
        parse(std::string("struct S { char a[sizeof ") + c.dimension + "]; int c; };\nstruct T { int t; };\n");
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("unbalanced"), std::string::npos) << c.dimension << out;
        EXPECT_EQ(members("struct S"), (std::vector<MemberView>{{"char", c.member, 0, 0}, {"int", "c", 0, 0}}))
            << c.dimension;
        EXPECT_EQ(members("struct T"), (std::vector<MemberView>{{"int", "t", 0, 0}})) << c.dimension;
        ASSERT_NE(find("struct T"), nullptr);
        EXPECT_FALSE(find("struct T")->tdef()->local) << c.dimension;
    }
}

// Without -P the first branch of a conditional is read, and a later one only while the branches
// before it left the brace depth as the #if found it: braces that the first branch closes or
// opens are counted once, so nothing stops and no unbalanced end of file is left.
TEST_F(Tokens, ConditionalBranchesKeepTheBraceDepth)
{
    g_warn_mask = 1;
    testing::internal::CaptureStdout();
    parse("struct A {\n  int a;\n#ifdef PACKED\n};\n#elif WIDE\n  long w;\n};\n#else\n  int pad;\n};\n"
          "#endif\nstruct B { int b; };\n"
          "int f(int x)\n{\n#if FAST\n  if (x) {\n#else\n  if (!x) {\n#endif\n    x = 2;\n  }\n"
          "  return x;\n}\nstruct C { int c; };\n");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("unbalanced"), std::string::npos) << out;
    EXPECT_EQ(members("struct A"), (std::vector<MemberView>{{"int", "a", 0, 0}}));
    EXPECT_EQ(members("struct B"), (std::vector<MemberView>{{"int", "b", 0, 0}}));
    EXPECT_EQ(members("struct C"), (std::vector<MemberView>{{"int", "c", 0, 0}}));
}

// A head written in both branches is read once, with the first branch's name and bases, also
// when its brace follows the #endif; the declarations after the conditional keep their own
// places.
TEST_F(Tokens, AHeadInBothBranchesIsReadOnce)
{
    struct Case {
        const char* name;
        bool cpp;
        const char* text;
        std::uint32_t line;  // of struct s1
    };
    const Case cases[] = {
        {"C", false,
         "#ifdef X\nstruct s1 {\n#else\nstruct s1 {\n#endif\nint a; };\n"
         "int f(void) { return 0; }\nstruct s2 { int b; };\n",
         2},
        {"C++ with a base in the first branch", true,
         "struct base { int z; };\n#ifdef __cplusplus\nstruct s1 : public base {\n#else\n"
         "struct s1 {\n#endif\nint a; };\nint f(void) { return 0; }\nstruct s2 { int b; };\n",
         3},
        {"C, the brace after #endif", false,
         "#ifdef X\nstruct s1\n#else\nstruct s1\n#endif\n{ int a; };\n"
         "int f(void) { return 0; }\nstruct s2 { int b; };\n",
         6},
        {"C++ with a base, the brace after #endif", true,
         "struct base { int z; };\n#ifdef __cplusplus\nstruct s1 : public base\n#else\n"
         "struct s1\n#endif\n{ int a; };\nint f(void) { return 0; }\nstruct s2 { int b; };\n",
         7},
        {"after ANSI and K&R function heads", false,
         "int\n#ifdef __STDC__\nf (int a)\n#else\nf (a)\n     int a;\n#endif\n{\n  return a;\n}\n"
         "struct s1 { int a; };\nint f(void) { return 0; }\nstruct s2 { int b; };\n",
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cplusplus(c.cpp);
        g_warn_mask = 1;
        testing::internal::CaptureStdout();
        parse(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(members("struct s1"), (std::vector<MemberView>{{"int", "a", 0, 0}}));
        ASSERT_NE(find("struct s1"), nullptr);
        EXPECT_EQ(find("struct s1")->def_count, 0u);
        EXPECT_EQ(find("struct s1")->tdef()->line, c.line);
        EXPECT_EQ(members("struct s2"), (std::vector<MemberView>{{"int", "b", 0, 0}}));
        EXPECT_EQ(find("int f (void )"), nullptr);
        std::vector<std::string> bases;
        for (BaseClassNode* b = find("struct s1")->tdef()->bases; b; b = b->next)
            bases.push_back(std::string(b->access ? b->access : "") + " " +
                            (b->base ? b->base->name : ""));
        EXPECT_EQ(bases, c.cpp ? std::vector<std::string>{"public struct base"}
                               : std::vector<std::string>{});
        reset_tables();
    }
}

// Branches of complete declarations are all read: the typedef written in both is defined twice.
TEST_F(Tokens, CompleteDeclarationsInEveryBranchAreRead)
{
    parse("#ifdef WIDE\ntypedef long cell;\n#else\ntypedef int cell;\n#endif\n"
          "#if A\nstruct v1 { int a; };\n#else\nstruct v2 { long b; };\n#endif\n");
    ASSERT_NE(find("cell"), nullptr);
    EXPECT_EQ(find("cell")->def_count, 2u);  // 2 at the first redefinition
    EXPECT_EQ(members("struct v1"), (std::vector<MemberView>{{"int", "a", 0, 0}}));
    EXPECT_EQ(members("struct v2"), (std::vector<MemberView>{{"long", "b", 0, 0}}));
}

// A look-ahead passes over the same branches as the reading after it, counts no directive line
// and leaves the conditional stack and the depth as it found them.
TEST_F(Tokens, ALookAheadPassesOverTheSameBranches)
{
    std::string path = write("l.c", "{\n#if A\na {\n#else\nb {\n#endif\nc }\nd\n");
    FileContext* ctx = src_push_file(path);
    ctx->stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(ctx->stream, nullptr);
    g_cur_file = ctx;
    ASSERT_EQ(tok_next(), 1);
    EXPECT_EQ(g_token, "{");
    TokMark m = tok_mark();
    std::vector<std::string> ahead, again;
    ctx->replay = 1;
    while (tok_next() == 1)
        if (g_token != "\n" && g_token != "#") ahead.push_back(g_token.str());
    ctx->replay = 0;
    EXPECT_EQ(ctx->directive_lines, 0u);
    ASSERT_TRUE(tok_rewind(m));
    EXPECT_EQ(ctx->brace_depth, 1);
    EXPECT_EQ(ctx->cond_braces, nullptr);
    while (tok_next() == 1) again.push_back(g_token.str());
    EXPECT_EQ(ahead, (std::vector<std::string>{"a", "{", "c", "}", "d"}));
    EXPECT_EQ(again, ahead);
    EXPECT_EQ(ctx->directive_lines, 3u);
    EXPECT_EQ(ctx->cond_lines, 3u);
    EXPECT_EQ(ctx->line, 9u);
    src_close(ctx);
    g_cur_file = src_pop_file();
}

// A look-ahead from inside a head takes back what it read of the text too: the head the mark
// stands in is still open when the reading after it meets the #else.
TEST_F(Tokens, ALookAheadFromInsideAHeadLeavesItOpen)
{
    std::string path = write("h.c", "#if A\nf (int a)\n#else\ng (a) int a;\n#endif\n{ }\n");
    FileContext* ctx = src_push_file(path);
    ctx->stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(ctx->stream, nullptr);
    g_cur_file = ctx;
    std::vector<std::string> ahead, again;
    while (tok_next() == 1 && g_token != ")") {}
    ASSERT_EQ(g_token, ")");
    TokMark m = tok_mark();
    ctx->replay = 1;
    while (tok_next() == 1)
        if (g_token != "\n" && g_token != "#") ahead.push_back(g_token.str());
    ctx->replay = 0;
    ASSERT_TRUE(tok_rewind(m));
    while (tok_next() == 1) again.push_back(g_token.str());
    EXPECT_EQ(ahead, (std::vector<std::string>{"{", "}"}));
    EXPECT_EQ(again, ahead);
    src_close(ctx);
    g_cur_file = src_pop_file();
}

// A file that ends inside a directive line ends there: the directive does nothing, no message is
// printed, and the file is booked with its lines as far as they were read.
TEST_F(Tokens, EndOfInputInsideADirective)
{
    struct Case {
        const char* text;
        std::uint32_t lines, pp_lines;
        const char* found;  // a type recorded before the end, or null
    };
    const Case cases[] = {
        {"struct A { int a; };\n#define BYTE unsigned char", 2, 1, "struct A"},
        {"#include", 1, 1, nullptr},
        {"#if", 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::internal::CaptureStdout();
        std::string path = parse(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        FileRecord* r = record(path);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->FLAG & FILE_SCANNED);
        EXPECT_EQ(r->LINES, c.lines);
        EXPECT_EQ(r->PP_LINES, c.pp_lines);
        EXPECT_EQ(find("BYTE"), nullptr);
        if (c.found) {
            EXPECT_NE(find(c.found), nullptr);
        }
        reset_tables();
    }

    // A marker cut short changes no counter of the file (there is no include node to fill).
    testing::internal::CaptureStdout();
    std::string path = parse("#pragma includefileend 1 2", "v.c");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    FileRecord* r = record(path);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->FLAG & FILE_SCANNED);
    EXPECT_EQ(r->LOC, 0u);
    EXPECT_EQ(r->CBYTES, 0u);
}

TEST_F(Tokens, MarkRewindReadsTheSameTokensAndLinesAgain)
{
    std::string path = write("r.c", "a\n  b /* c */\n\nd");
    FileContext* ctx = src_push_file(path);
    ctx->stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(ctx->stream, nullptr);
    g_cur_file = ctx;
    ASSERT_EQ(tok_next(), 1);
    EXPECT_EQ(g_token, "a");
    TokMark m = tok_mark();
    ASSERT_EQ(tok_next(), 1);
    EXPECT_EQ(g_token, "b");
    ASSERT_EQ(tok_next(), 1);
    EXPECT_EQ(g_token, "d");
    EXPECT_EQ(ctx->line, 4u);
    EXPECT_TRUE(tok_rewind(m));
    EXPECT_EQ(ctx->line, 1u);
    ASSERT_EQ(tok_next(), 1);
    EXPECT_EQ(g_token, "b");
    EXPECT_EQ(ctx->line, 2u);
    ASSERT_EQ(tok_next(), 1);
    EXPECT_EQ(g_token, "d");
    EXPECT_EQ(ctx->line, 4u);
    EXPECT_EQ(ctx->comment_bytes, 7u);
    src_close(ctx);
    g_cur_file = src_pop_file();
}

}  // namespace

namespace {

// Preprocessed text as the GNU-derived preprocessor writes it, read from memory the way the
// per-file driver reads a .II file.
TEST_F(Tokens, PreprocessedTextBooksNamesAndLinesToTheirFiles)
{
    std::string main_c = write("main.c", "");
    std::string a_h = write("a.h", "");
    std::string text = "# 1 \"" + main_c + "\"\n\n#pragma includefile \"" + a_h + "\"\n# 1 \"" + a_h +
                       "\" 1\nstruct A { int a; };\n\nstruct A2 { int b; };\n"
                       "#pragma includefileend       0  0 0 0\n# 2 \"" + main_c +
                       "\" 2\nstruct M { struct A x; };\n\n#pragma fileend 1 0\n";
    FileContext* ctx = src_push_file(main_c);
    g_cur_file = ctx;
    g_cur_file_name = main_c;
    ctx->in_memory = 1;
    ctx->mem_buffer.assign(text.begin(), text.end());
    ctx->mem_end = ctx->mem_buffer.size();
    ctx->mem_pos = 0;
    g_top_file = ctx;
    decl_parse_file();
    ASSERT_NE(find("struct A"), nullptr);
    EXPECT_EQ(find("struct A")->tdef()->file, record(a_h));
    EXPECT_EQ(find("struct A")->tdef()->line, 1u);
    EXPECT_EQ(find("struct A2")->tdef()->line, 3u);
    ASSERT_NE(find("struct M"), nullptr);
    EXPECT_EQ(find("struct M")->tdef()->file, record(main_c));
    EXPECT_EQ(find("struct M")->tdef()->line, 2u);
    EXPECT_EQ(record(a_h)->LOC, 2u);
    IncludeNode* root = record(main_c)->tree;
    ASSERT_NE(root->child, nullptr);
    EXPECT_EQ(root->child->file, record(a_h));
    g_top_file = nullptr;
    g_cur_file = ctx;
    src_pop_file();
    g_cur_file = nullptr;
}

}  // namespace
