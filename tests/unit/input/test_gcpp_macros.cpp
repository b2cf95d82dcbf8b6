// Macro definitions and their expansions, conditionals with their counts, assertions and the
// smaller directives of the GNU-derived preprocessor, run over small files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gcpp_file_fixture.h"
#include "input/gnucpp/gcpp_internal.h"

namespace {

using RunResult = GcppRunResult;

// Runs small source files through the whole preprocessor and compares return code, diagnostics and
// output. The run and dir_ members used here come from GcppFileTest; the main file shows up in
// messages as m.c in that directory. Output is mostly compared through tokens_of, which drops
// marker lines and insignificant white space, so a test about blanks or markers searches the raw
// text instead. Tables of MacroCase serve the tests that expect no error, and local Case tables
// pair a source with its diagnostics.
class GcppMacros : public GcppFileTest {};

// The tokens of the output text (marker lines dropped): white space removed except one blank
// between two identifier or number characters; literals kept as they stand.
std::string tokens_of(const std::string& out)
{
    // Lines beginning with '#' are dropped first, so the scan below sees program text alone. Every
    // line kept gets a newline, which makes it separate tokens like a blank.
    std::string lines, line;
    std::istringstream in(out);
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') continue;
        lines += line + "\n";
    }
    // The cast is needed because isalnum is undefined for a negative char value.
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string norm;
    bool gap = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        char c = lines[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            gap = true;
            continue;
        }
        // A blank survives only where removing it would join two words: "42 42 + 1" becomes "42
        // 42+1". Blanks at the start or end of the text vanish, since norm is empty or no
        // character follows.
        if (gap && !norm.empty() && word(norm.back()) && word(c)) norm += ' ';
        gap = false;
        if (c == '"' || c == '\'') {
            norm += c;
            // Literals are copied with their blanks. A backslash takes the next character with it,
            // so an escaped quote does not end the literal. Reading one past the backslash stays
            // in range because lines ends in a newline.
            for (++i; i < lines.size() && lines[i] != c; ++i) {
                if (lines[i] == '\\') norm += lines[i++];
                norm += lines[i];
            }
            // An unterminated literal runs to the end of the text and gets no closing quote.
            if (i < lines.size()) norm += c;
            continue;
        }
        norm += c;
    }
    return norm;
}

struct MacroCase {
    const char* source;
    const char* tokens;  // expected tokens of the output
};

}  // namespace

TEST_F(GcppMacros, DefinitionsAndUses)
{
    // Operands of ## are pasted unexpanded, so CAT(OBJ, OBJ) is OBJOBJ although OBJ is 4. A
    // function-like name without a parenthesis after it is left alone, while its arguments may
    // span lines. When the variadic args are left out, ## removes the comma before them. A macro
    // is not expanded inside its own result, which ends both self and the a, b cycle. __LINE__
    // within L gives the line of the use, 3, not that of the definition.
    const MacroCase cases[] = {
        {"#define OBJ 42\nOBJ OBJ+1\n", "42 42+1"},
        {"#define F(x, y) ((x) + (y))\nF(1, 2) F((a,b), c)\n", "((1)+(2))(((a,b))+(c))"},
        {"#define F(x) x\nF (\n  1\n)\n", "1"},
        {"#define F(x) [x]\nF\n+\n", "F+"},
        {"#define STR(x) #x\nSTR(a  \"b\\n\"   c) STR( 'x' )\n", "\"a \\\"b\\\\n\\\" c\"\"'x'\""},
        {"#define CAT(a, b) a ## b\nCAT(x, y) CAT(1, 2) CAT(, z)\n", "xy 12 z"},
        {"#define OBJ 4\n#define CAT(a, b) a ## b\nCAT(OBJ, OBJ)\n", "OBJOBJ"},
        {"#define OBJ 4\n#define F(a) a\nF(OBJ)\n", "4"},
        {"#define e(format, args...) f(format , ## args)\ne(\"x\") e(\"y\", 1, 2)\n",
         "f(\"x\")f(\"y\",1,2)"},
        {"#define v(args...) g(args)\nv() v(1, 2)\n", "g()g(1,2)"},
        {"#define self self+1\nself\n", "self+1"},
        {"#define a b\n#define b a\na b\n", "a b"},
        {"#define N(x) x /* c */ x\nN(1)\n", "1 1"},
        {"#define L __LINE__\n\nL\n", "3"},
        {"#define E\n[E]\n", "[]"},
        {"#define X 1\n#undef X\nX\n", "X"},
        {"#define P(x) #x\nP(\"a\\\\b\")\n", "\"\\\"a\\\\\\\\b\\\"\""},
    };
    for (const MacroCase& c : cases) {
        RunResult r = run(c.source);
        EXPECT_EQ(r.rc, 0) << c.source << r.errors;
        EXPECT_EQ(tokens_of(r.out), c.tokens) << c.source;
    }
}

// The white space at the ends of an argument is not part of it (C90 6.8.3): a string made on
// rescan from a substituted argument has no blank at its ends, whether the argument had blanks,
// tabs, newlines or comments there.
TEST_F(GcppMacros, ArgumentEdgesCarryNoBlankIntoAString)
{
    // XS passes its argument on to S, so # acts on text that has already been expanded, and a
    // blank left by substitution would show in the string. P( data) first becomes XS((data) <=
    // (data)), then the string "(data) <= (data)".
    const std::string defs = "#define S(x) #x\n#define XS(x) S(x)\n#define ID(x) x\n"
                             "#define P(a) XS((a) <= (a))\n#define B(a) XS([a])\n";
    // Blanks inside an argument shrink to one, but those within a string literal stay: "a  b"
    // keeps both. An argument of nothing but white space is empty.
    const MacroCase cases[] = {
        {"P( data)\n", "\"(data) <= (data)\""},
        {"P(data )\n", "\"(data) <= (data)\""},
        {"P(\tdata\t)\n", "\"(data) <= (data)\""},
        {"P( /* c */ data /* d */ )\n", "\"(data) <= (data)\""},
        {"P(  a  +  b  )\n", "\"(a + b) <= (a + b)\""},
        {"B( )\n", "\"[]\""},
        {"B(\n  z\n  )\n", "\"[z]\""},
        {"XS(ID( x ) ID( y ))\n", "\"x y\""},
        {"XS(ID(ID( w )))\n", "\"w\""},
        {"XS(ID(  \"a  b\"  ))\n", "\"\\\"a  b\\\"\""},
    };
    for (const MacroCase& c : cases) {
        RunResult r = run(defs + c.source);
        EXPECT_EQ(r.rc, 0) << c.source << r.errors;
        EXPECT_EQ(tokens_of(r.out), c.tokens) << c.source;
    }
    // Where the blanks went, the tokens beside them still stay apart.
    RunResult r = run("#define NEG(a) -a\nNEG( -1)\n");
    // Searched in the raw output, because tokens_of would remove the very blank in question.
    // Without it the two minus signs would read as one -- token.
    EXPECT_NE(r.out.find("- -1"), std::string::npos) << r.out;
}

// The two examples of macro replacement of the C standard that need no C99 features.
TEST_F(GcppMacros, StandardExamplesOfRescanning)
{
    // x is undefined and set to 2 before its first use, and bodies are expanded at the use, so f
    // multiplies by 2. The name f produced by its own expansion is not expanded again. h leaves g
    // with an open parenthesis, and the call takes its end from the source after it: h 5) becomes
    // f(2*(~5)).
    RunResult r = run("#define x 3\n#define f(a) f(x * (a))\n#undef x\n#define x 2\n#define g f\n"
                      "#define z z[0]\n#define h g(~\n#define m(a) a(w)\n#define w 0,1\n"
                      "#define t(a) a\n"
                      "f(y+1) + f(f(z)) % t(t(g)(0) + t)(1);\n"
                      "g(x+(3,4)-w) | h 5) & m\n(f)^m(m);\n");
    EXPECT_EQ(r.rc, 0) << r.errors;
    EXPECT_EQ(tokens_of(r.out),
              "f(2*(y+1))+f(2*(f(2*(z[0]))))%f(2*(0))+t(1);"
              "f(2*(2+(3,4)-0,1))|f(2*(~5))&f(2*(0,1))^m(0,1);");
}

TEST_F(GcppMacros, StandardExampleOfStringsAndPasting)
{
    // glue pastes its operands as written and finds the macro HIGHLOW. xglue expands LOW first, so
    // HIGH is pasted to the LOW that starts LOW ", world", and the rest follows "hello". In str,
    // backslashes are doubled inside literals only, so the \n after @ stays as it is; the comment
    // and line end become one blank.
    RunResult r = run("#define str(s) # s\n#define xstr(s) str(s)\n"
                      "#define debug(s, t) printf(\"x\" # s \"= %d, x\" # t \"= %s\", \\\n x ## s, x ## t)\n"
                      "#define INCFILE(n) vers ## n\n#define glue(a, b) a ## b\n"
                      "#define xglue(a, b) glue(a, b)\n#define HIGHLOW \"hello\"\n"
                      "#define LOW LOW \", world\"\n"
                      "debug(1, 2);\n"
                      "fputs(str(strncmp(\"abc\\0d\", \"abc\", '\\4') // this goes away\n"
                      " == 0) str(: @\\n), s);\n"
                      "xstr(INCFILE(2).h)\nglue(HIGH, LOW);\nxglue(HIGH, LOW)\n");
    EXPECT_EQ(r.rc, 0) << r.errors;
    EXPECT_EQ(tokens_of(r.out),
              "printf(\"x\"\"1\"\"= %d, x\"\"2\"\"= %s\",x1,x2);"
              "fputs(\"strncmp(\\\"abc\\\\0d\\\", \\\"abc\\\", '\\\\4') == 0\"\": @\\n\",s);"
              "\"vers2.h\"\"hello\";\"hello\"\", world\"");
}

TEST_F(GcppMacros, RedefinitionWarnsWithThePreviousPlace)
{
    // Differences in white space alone make no redefinition here, not even a+b against a + b.
    RunResult same = run("#define X  1 +  2\n#define X 1 + 2\n#define F(a, b) a+b\n#define F(a, b) a + b\n");
    EXPECT_EQ(same.rc, 0);
    EXPECT_EQ(same.errors, "");

    // Parameter names count: F(a) a and F(b) b are different definitions. X and F are defined
    // otherwise than in the run before, yet only the clashes within this source are reported, so
    // no definition carries over.
    RunResult changed = run("#define X 1\n\n#define X 2\n#define F(a) a\n#define F(b) b\nX\n");
    EXPECT_EQ(changed.rc, 0);
    const std::string m = dir_ + "/m.c";
    EXPECT_EQ(changed.errors, m + ":3: warning: `X' redefined\n" + m +
                                  ":1: warning: this is the location of the previous definition\n" + m +
                                  ":5: warning: `F' redefined\n" + m +
                                  ":4: warning: this is the location of the previous definition\n");
    // The later definition takes effect despite the warning.
    EXPECT_EQ(tokens_of(changed.out), "2");
}

TEST_F(GcppMacros, FaultyDefinitionsDefineNothing)
{
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"#define F(a, a) a", "duplicate argument name `a' in `#define'"},
        {"#define F(a b) a", "badly punctuated parameter list in `#define'"},
        {"#define F(a, ) a", "badly punctuated parameter list in `#define'"},
        {"#define F(a", "unterminated parameter list in `#define'"},
        {"#define F ## a", "`##' at start of macro definition"},
        {"#define F a ##", "`##' at end of macro definition"},
        {"#define F(a) #b", "`#' operator should be followed by a macro argument name"},
        {"#define F() #", "`#' operator is not followed by a macro argument name"},
        {"#define defined 1", "invalid macro name `defined'"},
        {"#define 3x 1", "invalid macro name `3x'"},
    };
    for (const Case& c : cases) {
        // The use on the second line shows that a rejected definition leaves no macro behind: F
        // comes out as it went in.
        RunResult r = run(std::string(c.line) + "\nF\n");
        EXPECT_EQ(r.rc, 1) << c.line;
        EXPECT_EQ(r.errors, dir_ + "/m.c:1: " + c.message + "\n") << c.line;
        EXPECT_EQ(tokens_of(r.out), "F") << c.line;
    }
}

TEST_F(GcppMacros, ArgumentCountErrors)
{
    // Z, T and R take none, two and three arguments. The wording depends on how many were given,
    // so T(), T(1) and R(1, 2) each get a text of their own. T(1, reaches the end of the file
    // before its closing parenthesis.
    struct Case {
        const char* use;
        const char* message;
    } cases[] = {
        {"Z(1)", "arguments given to macro `Z'"},
        {"T()", "macro `T' used without args"},
        {"T(1)", "macro `T' used with just one arg"},
        {"R(1, 2)", "macro `R' used with only 2 args"},
        {"T(1, 2, 3)", "macro `T' used with too many (3) args"},
        {"T(1,", "unterminated macro call"},
    };
    for (const Case& c : cases) {
        RunResult r = run(std::string("#define Z() z\n#define T(a, b) a b\n#define R(a, b, c) c\n") + c.use + "\n");
        EXPECT_EQ(r.rc, 1) << c.use;
        // Only part of the message is compared, so the place and any leading words are left open.
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.use << ": " << r.errors;
    }
    // The variadic argument may be left out, and an empty () calls a macro without parameters.
    RunResult ok = run("#define V(a, rest...) a rest\n#define Z() z\nV(1) Z() Z( )\n");
    EXPECT_EQ(ok.rc, 0) << ok.errors;
    EXPECT_EQ(tokens_of(ok.out), "1 z z");
}

TEST_F(GcppMacros, BuiltinSymbols)
{
    // Read one level down, so the level is 1; __FILE__ names the header while __BASE_FILE__ still
    // names the main file.
    write("inc.h", "__INCLUDE_LEVEL__ __FILE__ __BASE_FILE__\n");
    RunResult r = run("__INCLUDE_LEVEL__ __LINE__\n#include \"inc.h\"\n__SIZE_TYPE__ __PTRDIFF_TYPE__ "
                      "__WCHAR_TYPE__ __USER_LABEL_PREFIX__ [__REGISTER_PREFIX__]\n"
                      "#line 100 \"other.c\"\n__LINE__ __FILE__\n");
    EXPECT_EQ(r.rc, 0) << r.errors;
    const std::string m = dir_ + "/m.c";
    EXPECT_EQ(tokens_of(r.out), "0 1 1\"" + dir_ + "/inc.h\"\"" + m +
                                    "\"long unsigned int long int int _[]100\"other.c\"");
    RunResult date = run("__DATE__ __TIME__\n");
    // The expected text is built from the preprocessor's own timestamp rather than from a clock
    // read in the test.
    const std::tm* t = gcpp_timestamp();
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char expect[64];
    // The day is padded with a blank, not a zero. tokens_of keeps blanks inside literals, so this
    // is compared too. tm_mon runs from 0 and indexes the table directly, while tm_year counts
    // from 1900.
    std::snprintf(expect, sizeof expect, "\"%s %2d %4d\"\"%02d:%02d:%02d\"", months[t->tm_mon], t->tm_mday,
                  t->tm_year + 1900, t->tm_hour, t->tm_min, t->tm_sec);
    EXPECT_EQ(tokens_of(date.out), expect);
}

TEST_F(GcppMacros, ConditionalsChooseTheirGroups)
{
    // Once a group has been taken, later #elif lines are passed over even when true, as the #elif
    // 1 row shows. Skipped text may hold an unbalanced quote, but comments in it are still
    // recognized, so an #endif inside one closes nothing. #unassert with an answer removes that
    // answer alone; without one it removes them all.
    const MacroCase cases[] = {
        {"#if 1\na\n#else\nb\n#endif\n", "a"},
        {"#if 0\na\n#elif 2 > 1\nb\n#elif 1\nc\n#else\nd\n#endif\n", "b"},
        {"#define D\n#ifdef D\na\n#endif\n#ifndef D\nb\n#endif\n#ifdef U\nc\n#else\nd\n#endif\n", "a d"},
        {"#define D 0\n#if defined D && defined(D) && !defined U\na\n#endif\n", "a"},
        {"#define V 3\n#if V * 2 == 6\na\n#endif\n", "a"},
        {"#if 0\n#if 1\nx\n#else\ny\n#endif\n#elif 0\nz\n#else\nw\n#endif\n", "w"},
        {"#if 0\n'unbalanced quote\n#endif\nok\n", "ok"},
        {"#if 0\n/* #endif */\n#endif\nok\n", "ok"},
        {"#assert machine(x86)\n#if #machine(x86) && #machine && !#machine(arm)\na\n#endif\n", "a"},
        {"#assert m(a b)\n#assert m(c)\n#unassert m(a b)\n#if #m(a b)\nx\n#elif #m(c)\ny\n#endif\n", "y"},
        {"#assert m(c)\n#unassert m\n#if #m\nx\n#else\nz\n#endif\n", "z"},
    };
    for (const MacroCase& c : cases) {
        RunResult r = run(c.source);
        EXPECT_EQ(r.rc, 0) << c.source << r.errors;
        EXPECT_EQ(tokens_of(r.out), c.tokens) << c.source;
    }
}

TEST_F(GcppMacros, ConditionalErrors)
{
    const std::string m = dir_ + "/m.c";
    struct Case {
        const char* source;
        std::string errors;
    } cases[] = {
        {"#if 1\n#else\n#else\n#endif\n", m + ":3: `#else' after `#else'\n (matches line 1)\n"},
        {"#if 0\n#else\n#elif 1\n#endif\n", m + ":3: `#elif' after `#else'\n (matches line 1)\n"},
        {"#endif\n", m + ":1: unbalanced `#endif'\n"},
        {"#else\n", m + ":1: `#else' not within a conditional\n"},
        {"#elif 1\n", m + ":1: `#elif' not within a conditional\n"},
        {"#if 0\n#if 1\n#else\n#elif 1\n#endif\n#endif\n", m + ":4: `#else' or `#elif' after `#else'\n"},
        {"#assert m\n", m + ":1: missing token-sequence in `#assert'\n"},
        {"#assert m()\n", m + ":1: empty token-sequence in `#assert'\n"},
        {"#assert m(a\n", m + ":1: unterminated token sequence in `#assert' or `#unassert'\n"},
        {"#unassert m()\n", m + ":1: empty token list in `#unassert'\n"},
        {"#line x\n", m + ":1: invalid format `#line' directive\n"},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.source);
        EXPECT_NE(r.rc, 0) << c.source;
        EXPECT_EQ(r.errors, c.errors) << c.source;
    }
}

// Directive and conditional lines of skipped groups count towards the file's end marker.
TEST_F(GcppMacros, SkippedGroupsCountTheirDirectives)
{
    RunResult r = run("#if 0\n#define Q\n#\n#if 1\n#endif\n#endif\n");
    EXPECT_EQ(r.rc, 0) << r.errors;
    // #if, #define, the null directive, #if, #endif, #endif; four of them conditionals.
    EXPECT_NE(r.out.find("\n#pragma fileend 6 4"), std::string::npos) << r.out;

    // Four directives, two of them conditionals, give the 4 2 at the end of the marker.
    write("h.h", "#define A\n#undef A\n#if 1\n#endif\n");
    RunResult inc = run("#include \"h.h\"\n");
    EXPECT_NE(inc.out.find("\n#pragma includefileend       0  0 4 2\n"), std::string::npos) << inc.out;
}

// A skipped group reads only its conditionals: a name no preprocessor knows, a number or any
// other character after the '#' gives no word, even with -pedantic.
TEST_F(GcppMacros, SkippedGroupsNameNoOtherDirective)
{
    // The inner #if and #endif are paired even while skipping, so the #else belongs to the #ifdef
    // on the first line. Unlike the #define and the null directive of the test above, the unknown
    // words and the number here add nothing to the count.
    RunResult r = run("#ifdef NOT_DEFINED\n#warn old compilers only\n# 12 \"x.c\"\n#!x\n#if 1\n#bogus\n#endif\n"
                      "#else\nkept\n#endif\n",
                      {"-pedantic", "-Wall"});
    EXPECT_EQ(r.rc, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(tokens_of(r.out), "kept");
    // #ifdef, #if, #endif, #else, #endif: all of them conditionals.
    EXPECT_NE(r.out.find("\n#pragma fileend 5 5"), std::string::npos) << r.out;
}

// C allows line numbers up to 2147483647: a larger one is refused with a warning and changes
// neither line nor name; the lines after the largest one count on without overflow.
TEST_F(GcppMacros, LineNumbersAtTheLimitOfC)
{
    const std::string m = dir_ + "/m.c";
    struct Case {
        const char* source;
        const char* tokens;
        std::string errors;
    };
    const std::string refused = m + ":2: warning: line number out of range in `#line' directive\n";
    // 4294967297 would become 1 if cut to 32 bits, so it shows that the range is checked on the
    // full number. In the last row the line after the directive is 2147483647. The #if then stands
    // at 2147483649, eight empty lines follow, the #endif is at 2147483658 and c at 2147483659.
    const Case cases[] = {
        {"a __LINE__\n#line 2147483648\nb __LINE__ __FILE__\n", "a 1 b 3", refused},
        {"a\n#line 99999999999 \"x.c\"\nb __LINE__ __FILE__\n", "a b 3", refused},
        {"a\n#line 4294967297\nb __LINE__\n", "a b 3", refused},
        {"#line 2147483647\na __LINE__\nb __LINE__\n#if 0\n\n\n\n\n\n\n\n\n#endif\nc __LINE__\n",
         "a 2147483647 b 2147483648 c 2147483659", ""},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.source);
        EXPECT_EQ(r.rc, 0) << c.source << r.errors;
        EXPECT_EQ(r.errors, c.errors) << c.source;
        std::string tokens = tokens_of(r.out);
        const std::string file = "\"" + m + "\"";
        // The expected strings are fixed, but the path of the main file is known only at run time,
        // so it is cut from the result. A name wrongly changed to x.c would remain and fail the
        // comparison.
        for (std::size_t at; (at = tokens.find(file)) != std::string::npos;) tokens.replace(at, file.size(), "");
        EXPECT_EQ(tokens, c.tokens) << c.source;
    }
    // After the skipped lines the marker names the line of the #endif, whose own line end follows.
    RunResult r = run(cases[3].source);
    EXPECT_NE(r.out.find("# 2147483658 \"" + m + "\"\n\nc 2147483659"), std::string::npos) << r.out;
}

TEST_F(GcppMacros, ErrorCountsButPreprocessingGoesOn)
{
    RunResult r = run("#error stop  here \nafter\n#warning careful\n");
    EXPECT_EQ(r.rc, 1);
    // The blank at the end of the #error line is dropped, the two inside it are kept. Only the
    // #error line lacks "warning: ", and the text after it is still output although the run
    // returns 1.
    EXPECT_EQ(r.errors, dir_ + "/m.c:1: #error stop  here\n" + dir_ + "/m.c:3: warning: #warning careful\n");
    EXPECT_EQ(tokens_of(r.out), "after");
}
