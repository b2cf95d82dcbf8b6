// Conditionals in plain reading: the first branch is read, a later one only while the branches
// read before it left the brace depth where the #if found it and, at file level, ended no
// declaration halfway; the rest is passed over to the #endif with its lines counted. Nested
// conditionals, the look-ahead mark and -P.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/optbits.h"
#include "common/state.h"
#include "input/cond_braces.h"
#include "input/scan.h"

namespace {

// What a text read as the token streams read it gave: the words (identifiers and keywords, one
// blank between them) and the brace depth at the end.
struct Read {
    std::string words;
    std::int32_t depth = 0;
};

class CondBracesTest : public ::testing::Test {
protected:
    FileContext ctx;

    void SetUp() override { opt_clear(opt_preprocess); }
    void TearDown() override
    {
        opt_clear(opt_preprocess);
        g_cur_file = nullptr;
    }

    void load(const std::string& text)
    {
        ctx_init(&ctx);
        ctx.in_memory = 1;
        ctx.mem_buffer.assign(text.begin(), text.end());
        ctx.mem_end = text.size();
        g_cur_file = &ctx;
    }

    static bool at_newline() { return g_token_class == TC_OPERATOR && g_token == "\n"; }

    // Reads the rest of a directive line whose word is the current token; false at the end.
    bool finish_line()
    {
        while (ctx.in_directive) {
            if (at_newline()) {
                ctx.in_directive = 0;
                break;
            }
            if (scan_token() == -1) return false;
        }
        return true;
    }

    // Reads TEXT the way both token streams do: every token is noted, braces move the depth,
    // each directive line is counted, conditional lines go through the module and a branch it
    // refuses is passed over.
    Read read(const std::string& text)
    {
        load(text);
        Read r;
        while (scan_token() != -1) {
            cond_note_token(&ctx);
            if (ctx.in_directive && g_token == "#") {
                ++ctx.directive_lines;
                if (scan_token() == -1) break;
                if (cond_is_conditional_word(g_token)) {
                    ++ctx.cond_lines;
                    if (cond_brace_directive(&ctx, g_token)) {
                        if (cond_pass_branch(&ctx) == -1) break;
                        EXPECT_TRUE(at_newline()) << "the #endif line is read to its end";
                        continue;
                    }
                }
                if (!finish_line()) break;
                continue;
            }
            if (g_token == "{") {
                ++ctx.brace_depth;
            } else if (g_token == "}") {
                --ctx.brace_depth;
            } else if (g_token_class == TC_IDENT || g_token_class == TC_KEYWORD) {
                if (!r.words.empty()) r.words += ' ';
                r.words += g_token;
            }
        }
        r.depth = ctx.brace_depth;
        return r;
    }
};

// A step of a state-level case: a directive word, or "+n" / "-n" for braces read; the result is
// whether the last directive asked for its branch to be passed over.
bool run_steps(FileContext& ctx, const std::vector<std::string>& steps)
{
    bool pass = false;
    for (const std::string& s : steps) {
        if (s[0] == '+' || s[0] == '-')
            ctx.brace_depth += std::stoi(s);
        else
            pass = cond_brace_directive(&ctx, s);
    }
    return pass;
}

TEST_F(CondBracesTest, BranchShapes)
{
    struct Case {
        const char* name;
        const char* text;
        const char* words;
        std::int32_t depth;
        bool left_open = false;  // the input ends inside the conditional
    };
    const Case cases[] = {
        {"both branches open a head: the second is passed over",
         "#ifdef X\nstruct s1 {\n#else\nstruct s2 {\n#endif\nint a; };\nint f;\n",
         "struct s1 int a int f", 0},
        {"the first opens, the second is empty",
         "#if A\nint f(void) {\n#else\n#endif\nreturn; }\nint g;\n", "int f void return int g", 0},
        {"the first is empty, the second opens: both are read",
         "#if A\n#else\nint f(void) {\n#endif\nreturn; }\n", "int f void return", 0},
        {"each branch closes what it opens: all are read",
         "#if A\nf { a }\n#elif B\ng { b }\n#else\n} else {\n#endif\nz\n", "f a g b else z", 0},
        {"a lone #if opens a loop that only an #else branch closes",
         "f {\n#if !CB\nwhile (x) {\n#endif\nstep;\n#if CB\nreturn;\n#else\n}\nmore;\n#endif\n}\n"
         "g;\n",
         "f while x step return more g", 0},
        {"an #elif chain stops after the branch that opens",
         "#if A\na;\n#elif B\nb {\n#elif C\nc {\n#else\nd {\n#endif\n}\ne;\n", "a b e", 0},
        {"a branch that closes makes the rest unread",
         "s {\n#ifdef P\n};\n#elif W\nlong w; };\n#else\nint pad; };\n#endif\nnext;\n", "s next", 0},
        {"nested: both levels pass over their second branches",
         "#if A\nf {\n#ifdef B\ng {\n#else\nh {\n#endif\n#else\nk {\n#endif\n} }\nz;\n", "f g z", 0},
        {"nested conditionals inside a branch passed over",
         "#if A\nf {\n#else\n#if B\ng {\n#elif C\nh\n#else\nk\n#endif\nm\n#endif\n}\nz;\n", "f z", 0},
        {"nested in a second branch that is read",
         "#if A\n#else\n#ifdef B\ng {\n#else\nh {\n#endif\n}\n#endif\nz;\n", "g z", 0},
        {"a branch inside an open block measures from that block",
         "f {\n#if A\nif (x) {\n#else\nif (y) {\n#endif\nwork;\n}\n}\ng;\n", "f if x work g", 0},
        // At file level a branch that ends inside a declaration (its last token none of ';', '{'
        // and '}') makes the later branches unread too.
        {"ANSI and K&R heads: the body after #endif belongs to the first",
         "int\n#ifdef __STDC__\nf (int a)\n#else\nf (a)\n     int a;\n#endif\n{\n  return g (a);\n}\n",
         "int f int a return g a", 0},
        {"static heads in both branches",
         "#if defined(__STDC__)\nstatic void s(void)\n#else\nstatic void s()\n#endif\n{\n  k();\n}\n",
         "static void s void k", 0},
        {"a head in both branches before a lone #if loop that an #else closes",
         "#if CB\nstatic int step (void)\n#else\nstatic int loop (void)\n#endif\n{\n#if !CB\n"
         "while (more) {\n#endif\nwork;\n#if CB\nreturn 0;\n#else\n}\nreturn done;\n#endif\n}\n"
         "next;\n",
         "static int step void while more work return return done next", 0},
        {"complete declarations in every branch are all read",
         "#ifdef WIDE\ntypedef long cell;\n#else\ntypedef int cell;\n#endif\n#if A\nint v1;\n"
         "#elif B\nlong v2;\n#else\nshort v3;\n#endif\n",
         "typedef long cell typedef int cell int v1 long v2 short v3", 0},
        {"a struct head in both branches with its brace after #endif",
         "#ifdef __cplusplus\nstruct s1 : public base\n#else\nstruct s1\n#endif\n{ int a; };\n",
         "struct s1 public base int a", 0},
        {"an #elif chain: a complete declaration, then a head, then the rest unread",
         "#if A\nint a;\n#elif B\nint b(int x)\n#elif C\nint c(int x)\n#else\nint d(x)\n#endif\n"
         "{ }\n",
         "int a int b int x", 0},
        {"empty and directive-only branches end no declaration",
         "int\n#if A\n#else\nf(void);\n#endif\nint\n#ifdef X\n#define Y 1\n#else\ng(void);\n"
         "#endif\n",
         "int f void int g void", 0},
        {"nested heads: both levels pass over their alternatives",
         "#ifdef A\n#ifdef B\nint f(int x)\n#else\nint f(x) int x;\n#endif\n#else\nlong f(long x)\n"
         "#endif\n{ }\nz;\n",
         "int f int x z", 0},
        {"a nested conditional without text leaves the head open",
         "#if A\nint f(int a)\n#ifdef TRACE\n#endif\n#else\nint f(a) int a;\n#endif\n{ }\n",
         "int f int a", 0},
        {"a head ended inside a nested branch that is read last",
         "#if A\nint x;\n#ifdef B\n#else\nint f(int a)\n#endif\n#else\nlong g;\n#endif\n{ }\n",
         "int x int f int a", 0},
        // Macro words and their groups alone stand for text the reader cannot see: they leave no
        // declaration open, so the later branches are read.
        {"macro words alone around an include: the #else branch is read",
         "#ifdef HAVE_H\nEXTERN_C_PUSH\n#include <x.h>\nEXTERN_C_POP\n#else\ntypedef int lwpid_t;\n"
         "#endif\n",
         "EXTERN_C_PUSH EXTERN_C_POP typedef int lwpid_t", 0},
        {"a macro call alone, then a definition in the #elif branch",
         "#if A\nDECLARE_X(a, (b))\n#elif B\nint f(void) { return 0; }\n#endif\nint g;\n",
         "DECLARE_X a b int f void return int g", 0},
        {"a head after a macro word is still a head",
         "#ifdef A\nAPI int f(int a)\n#else\nAPI int f(a) int a;\n#endif\n{ }\n", "API int f int a", 0},
        {"a macro word after a head's type leaves the head open",
         "static int\n#ifdef A\nFOO(x)\n#else\nFOO(y)\n#endif\n{ }\n", "static int FOO x", 0},
        {"inside braces every branch is read, a head or not",
         "void g(void) {\n#if A\nfoo(1)\n#else\nbar(2)\n#endif\n;\n}\n", "void g void foo bar", 0},
        {"a branch passed over up to the end of the input",
         "#if A\nf {\n#else\ng {\n", "f", 1, true},
    };
    for (const Case& c : cases) {
        Read r = read(c.text);
        EXPECT_EQ(r.words, c.words) << c.name;
        EXPECT_EQ(r.depth, c.depth) << c.name;
        EXPECT_EQ(ctx.cond_braces != nullptr, c.left_open) << c.name;
    }
}

TEST_F(CondBracesTest, TextPassedOverIsStillCounted)
{
    // Only a directive line closes the conditional: an #endif in a comment or a string does not,
    // and an #error line is read raw, so its apostrophe opens no literal.
    const std::string text =
        "#if A\n"                     // 1
        "f {\n"                       // 2 code
        "#else\n"                     // 3
        "#define X 1\n"               // 4
        "/* #endif */\n"              // 5
        "char *s = \"#endif\";\n"     // 6 code
        "#error don't\n"              // 7
        "#if B\n"                     // 8
        "#endif\n"                    // 9
        "  g {\n"                     // 10 code
        "#endif\n"                    // 11
        "h }\n";                      // 12 code
    Read r = read(text);
    EXPECT_EQ(r.words, "f h");
    EXPECT_EQ(r.depth, 0);
    EXPECT_EQ(ctx.line, 13u);
    EXPECT_EQ(ctx.code_lines, 4u);
    EXPECT_EQ(ctx.comment_bytes, 12u);
    EXPECT_EQ(ctx.directive_lines, 7u);
    EXPECT_EQ(ctx.cond_lines, 5u);
}

TEST_F(CondBracesTest, ALookAheadCountsNoDirectiveLines)
{
    // Text read ahead is read again afterwards, and its directive lines are counted then.
    load("#else\nx\n#if B\n#endif\n#endif\ny\n");
    ASSERT_FALSE(run_steps(ctx, {"+1", "if", "+1"}));
    ctx.replay = 1;
    ASSERT_EQ(scan_token(), 1);
    ASSERT_EQ(scan_token(), 1);
    ASSERT_EQ(g_token, "else");
    ASSERT_TRUE(cond_brace_directive(&ctx, g_token));
    ASSERT_EQ(cond_pass_branch(&ctx), 1);
    EXPECT_EQ(ctx.directive_lines, 0u);
    EXPECT_EQ(ctx.cond_lines, 0u);
    EXPECT_EQ(ctx.line, 1u);
    EXPECT_EQ(ctx.cond_braces, nullptr);
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_token, "y");
}

TEST_F(CondBracesTest, PreprocessedTextIsLeftAlone)
{
    opt_set(opt_preprocess);
    Read r = read("#ifdef X\nstruct s1 {\n#else\nstruct s2 {\n#endif\n");
    EXPECT_EQ(r.words, "struct s1 struct s2");
    EXPECT_EQ(r.depth, 2);
    EXPECT_EQ(ctx.cond_braces, nullptr);
}

TEST_F(CondBracesTest, ASavedStackDecidesTheSameAgain)
{
    // A look-ahead keeps the innermost frame and the depth; going back to them and reading the
    // same directives again gives the same decisions.
    run_steps(ctx, {"+1", "if", "+2"});
    std::shared_ptr<const CondBraces> saved = ctx.cond_braces;
    std::int32_t saved_depth = ctx.brace_depth;
    EXPECT_FALSE(run_steps(ctx, {"-2", "elif", "endif"}));
    EXPECT_EQ(ctx.cond_braces, nullptr);
    ctx.cond_braces = saved;
    ctx.brace_depth = saved_depth;
    EXPECT_TRUE(run_steps(ctx, {"else"}));
    EXPECT_EQ(ctx.cond_braces, saved);
}

TEST_F(CondBracesTest, WithoutItsIfNothingIsPassedOver)
{
    EXPECT_FALSE(run_steps(ctx, {"+2", "else"}));
    EXPECT_FALSE(run_steps(ctx, {"-1", "endif", "elif"}));
    EXPECT_EQ(ctx.brace_depth, 1);
    EXPECT_FALSE(run_steps(ctx, {"if", "+1", "define", "include"}));
    EXPECT_EQ(ctx.brace_depth, 2);
}

TEST_F(CondBracesTest, WhatAnotherSourceLeftOpenIsDropped)
{
    // The line markers' stand-in context reads one source after another.
    FileRecord first, second;
    ctx.record = &first;
    run_steps(ctx, {"+1", "if", "+1"});
    ctx.record = &second;
    EXPECT_FALSE(run_steps(ctx, {"else"}));
    EXPECT_EQ(ctx.cond_braces, nullptr);
    EXPECT_TRUE(run_steps(ctx, {"ifdef", "+1", "else"}));
}

TEST_F(CondBracesTest, DeepNestingIsCountedBeyondTheFollowedLevels)
{
    std::vector<std::string> open(COND_MAX_LEVELS + 10, "if");
    run_steps(ctx, open);
    ASSERT_NE(ctx.cond_braces, nullptr);
    EXPECT_EQ(ctx.cond_braces->level, COND_MAX_LEVELS);
    EXPECT_EQ(ctx.cond_braces->untracked, 10u);
    // Every branch beyond the followed levels is read; their #endif lines are counted off
    // before the followed levels close again.
    EXPECT_FALSE(run_steps(ctx, {"+1", "else"}));
    run_steps(ctx, {"endif"});
    for (int i = 0; i < 9; ++i)
        run_steps(ctx, {"endif"});
    EXPECT_EQ(ctx.cond_braces->untracked, 0u);
    EXPECT_TRUE(run_steps(ctx, {"else"}));
    EXPECT_FALSE(run_steps(ctx, {"-1", "else"}));
    for (std::uint32_t i = 0; i < COND_MAX_LEVELS; ++i)
        run_steps(ctx, {"endif"});
    EXPECT_EQ(ctx.cond_braces, nullptr);
}

}  // namespace
