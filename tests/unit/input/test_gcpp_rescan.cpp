// The scanner and the directive dispatch of the GNU-derived preprocessor: comment counting,
// splices and text-mode line ends, line bridging, null and invalid directives, pass-through.
#include "gcpp_run_fixture.h"

namespace {

using GcppRescan = GcppRunFixture;

// Comment characters of the main file, as the end marker's third field carries them.
TEST_F(GcppRescan, CommentCharactersOfTheMainFile)
{
    struct Case {
        const char* text;
        const char* fileend;
    };
    const Case cases[] = {
        {"/*abc*/\n", "#pragma fileend 0 0 7"},
        {"//abc\n", "#pragma fileend 0 0 5"},
        {"#define X /* c */ 1\n", "#pragma fileend 1 0 0"},
        {"/* a\nb */\n", "#pragma fileend 0 0 9"},
        {"/\\\n* x */\n", "#pragma fileend 0 0 9"},
        {"a // x\\\ny\n", "#pragma fileend 0 0 7"},
        {"\"/* no */\" '/'\n", "#pragma fileend 0 0 0"},
        {"#if 0\n/* skipped */\n#endif\n", "#pragma fileend 2 2 0"},
        {"/**/ /**/\n", "#pragma fileend 0 0 8"},
    };
    for (const Case& c : cases) {
        write("m.c", c.text);
        std::string err;
        ASSERT_EQ(run({}, "m.c", "m.II", &err), 0) << c.text << err;
        EXPECT_EQ(last_line(read("m.II")), c.fileend) << c.text;
    }
}

// With -Wcomment every "/*" inside a comment is reported (at the line where the comment starts),
// also one joined by a backslash-newline; the text, its line numbers and the comment count are
// those of a run without the warning.
TEST_F(GcppRescan, NestedCommentWarningsLeaveTheTextAsItIs)
{
    struct Case {
        const char* text;
        const char* warnings;
    };
    const char* w1 = "m.c:1: warning: `/*' within comment\n";
    const Case cases[] = {
        {"/* a /* b */ int x;\n", w1},
        {"int y;\n/* a\n /* b\n /* c */\nint x;\n", "m.c:2: warning: `/*' within comment\n"
                                                  "m.c:2: warning: `/*' within comment\n"},
        {"/* x /\\\n* y */ z\n", w1},
        {"/* x /\\\n/ y */ z\n", ""},
        {"/* a *\\\n/ b\n", ""},
        {"/* a / b ** c */ d\n", ""},
        {"/* open /*\n", "m.c:1: warning: `/*' within comment\nm.c:1: unterminated comment\n"},
    };
    for (const Case& c : cases) {
        write("m.c", c.text);
        std::string quiet_err, warn_err;
        const int quiet = run({}, "m.c", "q.II", &quiet_err);
        const int warned = run({"-Wcomments"}, "m.c", "w.II", &warn_err);
        EXPECT_EQ(warned, quiet) << c.text;
        EXPECT_EQ(read("w.II"), read("q.II")) << c.text;
        EXPECT_EQ(warn_err, std::string(c.warnings)) << c.text;
        // Errors are the same in both runs.
        if (!quiet_err.empty()) {
            EXPECT_NE(warn_err.find(quiet_err), std::string::npos) << c.text;
        }
    }
}

// The lines of a comment are counted whatever its length and wherever its line ends fall.
TEST_F(GcppRescan, LinesAfterLongComments)
{
    for (int lines = 0; lines <= 20; ++lines) {
        for (const char* filler : {"", "abc", "0123456789abcdef"}) {
            std::string text = "/*";
            for (int i = 0; i < lines; ++i) text += std::string(filler) + "\n";
            text += "*/\n#error here\n";
            write("m.c", text);
            std::string err;
            run({}, "m.c", "m.II", &err);
            EXPECT_EQ(err, "m.c:" + std::to_string(lines + 2) + ": #error here\n") << lines << filler;
        }
    }
}

// A comment in a directive line counts its lines once, also where a backslash-newline follows
// one of its stars.
TEST_F(GcppRescan, LinesAfterCommentsInDirectives)
{
    struct Case {
        const char* directive;
        int line;  // of the text after it
    };
    const Case cases[] = {
        {"#define A 1 /* a */\n", 2},
        {"#define A 1 /* a\n b */\n", 3},
        {"#define A 1 /* a *\\\nb */\n", 3},
        {"#define A 1 /* a *\\\n/\n", 3},
        {"#define A 1 /* a *\\\n\\\n*/\n", 4},
        {"#define A 1 /* a ** b\n*/\n", 3},
    };
    for (const Case& c : cases) {
        write("m.c", std::string(c.directive) + "int x = __LINE__;\n");
        std::string err;
        ASSERT_EQ(run({}, "m.c", "m.II", &err), 0) << c.directive << err;
        EXPECT_NE(read("m.II").find("int x = " + std::to_string(c.line) + ";"), std::string::npos)
            << c.directive << read("m.II");
    }
}

// With -pedantic a '$' anywhere in a name is reported, also one joined by a backslash-newline.
TEST_F(GcppRescan, DollarsInNamesWithPedantic)
{
    const std::string warning = "m.c:1: warning: `$' in identifier\n";
    struct Case {
        const char* text;
        bool warned;
    };
    const Case cases[] = {
        {"int a$b;\n", true}, {"int $x;\n", true}, {"int x$;\n", true},
        {"int a\\\n$b;\n", true}, {"int ab;\n", false}, {"char *s = \"a$b\";\n", false},
    };
    for (const Case& c : cases) {
        write("m.c", c.text);
        std::string err;
        run({"-pedantic"}, "m.c", "m.II", &err);
        EXPECT_EQ(err, c.warned ? warning : "") << c.text;
        run({}, "m.c", "m.II", &err);
        EXPECT_EQ(err, "") << c.text;
    }
}

TEST_F(GcppRescan, UnterminatedCommentCountsTwo)
{
    write("m.c", "int a; /* open\nmore\n");
    std::string err;
    EXPECT_EQ(run({}, "m.c", "m.II", &err), 1);
    EXPECT_EQ(err, "m.c:1: unterminated comment\n");
    EXPECT_EQ(last_line(read("m.II")), "#pragma fileend 0 0 2");
}

// Whole outputs of small sources that preprocess without a message.
TEST_F(GcppRescan, WholeOutputs)
{
    struct Case {
        std::vector<std::string> opts;
        std::string name;
        std::string text;
        const char* out;
    };
    const Case cases[] = {
        {{"-C"}, "m.c", "a /* x */ b // y\n", "# 1 \"m.c\"\na /* x */ b // y\n\n#pragma fileend 0 0 11\n"},
        // Line comments only where they are accepted.
        {{"-lang-c89"}, "m.c", "a // b\n", "# 1 \"m.c\"\na // b\n\n#pragma fileend 0 0 0\n"},
        // The main input is read in text mode: CR LF is a newline (so backslash CR LF splices),
        // and so is a lone CR; a Ctrl-Z ends the text only as the last byte, any other one stays
        // for the scanner to warn of. Line 1 and its continuation are one output line; the next
        // newline bridges the gap.
        {{}, "m.c", "int a; \\\r\nint b;\r\nint c;\r\n\x1Aint kept;\n\x1A",
         "# 1 \"m.c\"\nint a; int b;\n\nint c;\n\x1Aint kept;\n\n#pragma fileend 0 0 0\n"},
        {{}, "m.c", "#define A 1\rA\rb\r", "# 1 \"m.c\"\n\n 1 \nb\n\n#pragma fileend 1 0 0\n"},
        // Spliced names and strings are joined; two splices: the next newline bridges two lines.
        {{}, "m.c", "in\\\nt a = \"x\\\ny\";\nz\n", "# 1 \"m.c\"\nint a = \"xy\";\n\n\nz\n\n#pragma fileend 0 0 0\n"},
        // Lines lost in the output are bridged with empty lines up to 7, with a line marker beyond.
        {{}, "m.c", "/*\n\n\n*/x\ny\n", "# 1 \"m.c\"\n x\n\n\n\ny\n\n#pragma fileend 0 0 7\n"},
        {{}, "m.c", "/*" + std::string(9, '\n') + "*/x\ny\n",
         "# 1 \"m.c\"\n x\n# 11 \"m.c\"\ny\n\n#pragma fileend 0 0 13\n"},
        // Marker names are escaped.
        {{}, "q\"\\.c", "x\n", "# 1 \"q\\\"\\\\.c\"\nx\n\n#pragma fileend 0 0 0\n"},
        // Numbers are copied whole: the exponent of 1e5 is no name to expand.
        {{}, "m.c", "#define e5 bad\n#define x1 bad\n1e5 0x1 1.e+5\n",
         "# 1 \"m.c\"\n\n\n1e5 0x1 1.e+5\n\n#pragma fileend 2 0 0\n"},
        // A function-like macro name without arguments is text; the newlines after it stay.
        {{}, "m.c", "#define f(x) x\nf\n\ny\n", "# 1 \"m.c\"\n\nf\n\ny\n\n#pragma fileend 1 0 0\n"},
    };
    for (const Case& c : cases) {
        write(c.name, c.text);
        std::string err;
        ASSERT_EQ(run(c.opts, c.name, "m.II", &err), 0) << c.text << err;
        EXPECT_EQ(read("m.II"), c.out) << c.text;
        EXPECT_EQ(err, "") << c.text;
    }
}

// A backslash-newline within a directive's name or before it joins the name, in read and in
// skipped groups; the lines it spans still count.
TEST_F(GcppRescan, SplicedDirectiveNames)
{
    struct Case {
        const char* directives;  // define X, when read right
        int line;                // of the text after them
    };
    const Case cases[] = {
        {"#def\\\nine X\n", 4},
        {"#\\\ndefine X\n", 4},
        {"#de\\\nfi\\\nne X\n", 5},
        {"#define X\n#if\\\ndef X\n#end\\\nif\n", 7},
        {"#if 0\n#\\\nendif\n#define X\n", 6},
        {"#if 0\n#el\\\nse\n#define X\n#endif\n", 7},
        // Skipped nested conditionals keep the group's end where it is.
        {"#if 0\n#if\\\ndef Y\n#end\\\nif\n#end\\\nif\n#define X\n", 10},
        {"#if 0\n#\\\nif Y\n#\\\nendif\n#\\\nendif\n#define X\n", 10},
        {"#if 0\n# /*\n*/ if Y\n#endif\n#endif\n#define X\n", 8},
    };
    for (const Case& c : cases) {
        write("m.c", std::string(c.directives) + "#ifdef X\nint x = __LINE__;\n#endif\n");
        std::string err;
        ASSERT_EQ(run({}, "m.c", "m.II", &err), 0) << c.directives << err;
        EXPECT_NE(read("m.II").find("int x = " + std::to_string(c.line) + ";"), std::string::npos)
            << c.directives << read("m.II");
        EXPECT_EQ(err, "") << c.directives;
    }
}

TEST_F(GcppRescan, NullAndInvalidDirectives)
{
    struct Case {
        std::vector<std::string> opts;
        const char* text;
        int rc;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        // A null directive is no directive line.
        {{}, "# \n#\nx\n", 0, "# 1 \"m.c\"\n\n\nx\n\n#pragma fileend 0 0 0\n", ""},
        {{}, "#foo bar\n", 1, "# 1 \"m.c\"\n#foo bar\n\n#pragma fileend 0 0 0\n",
         "m.c:1: invalid preprocessing directive name\n"},
        {{"-lang-asm"}, "#foo bar\n", 0, "# 1 \"m.c\"\n#foo bar\n\n#pragma fileend 0 0 0\n", ""},
        // #import is a directive only in Objective C.
        {{}, "#import \"x.h\"\n", 1, "# 1 \"m.c\"\n#import \"x.h\"\n\n#pragma fileend 0 0 0\n",
         "m.c:1: invalid preprocessing directive name\n"},
        // #pragma always reaches the output, cleaned of comments.
        {{}, "  #  pragma pack(1) /* c */\n", 0, "# 1 \"m.c\"\n#pragma pack(1)\n\n#pragma fileend 1 0 0\n",
         ""},
        // The digraph %: begins a directive too.
        {{}, "%:define X\ny\n", 0, "# 1 \"m.c\"\n\ny\n\n#pragma fileend 1 0 0\n", ""},
        // With -trigraphs ??= is a '#'; -Wtrigraphs counts them.
        {{"-trigraphs", "-Wtrigraphs"}, "?\?=define X\ny\n", 0, "# 1 \"m.c\"\n\ny\n\n#pragma fileend 1 0 0\n",
         "m.c: warning: 1 trigraph(s) encountered\n"},
        {{}, "?\?=define X\n", 0, "# 1 \"m.c\"\n?\?=define X\n\n#pragma fileend 0 0 0\n", ""},
        // A # within a line is text.
        {{}, "a # b\n", 0, "# 1 \"m.c\"\na # b\n\n#pragma fileend 0 0 0\n", ""},
    };
    for (const Case& c : cases) {
        write("m.c", c.text);
        std::string err;
        EXPECT_EQ(run(c.opts, "m.c", "m.II", &err), c.rc) << c.text;
        EXPECT_EQ(read("m.II"), c.out) << c.text;
        EXPECT_EQ(err, c.err) << c.text;
    }
}

TEST_F(GcppRescan, DefinitionsPassedWithDumpOptions)
{
    write("m.c", "#define F(a) a+1\nF(2)\n");
    ASSERT_EQ(run({"-dN"}, "m.c", "n.II"), 0);
    EXPECT_EQ(read("n.II").rfind("# 1 \"m.c\"\n#define F\n", 0), 0u) << read("n.II");
    ASSERT_EQ(run({"-dD"}, "m.c", "d.II"), 0);
    EXPECT_EQ(read("d.II").rfind("# 1 \"m.c\"\n#define F(a) a+1\n", 0), 0u) << read("d.II");
}

TEST_F(GcppRescan, UnterminatedConditionalAtEndOfFile)
{
    // The frame of #ifdef is an #if frame; #else changes it.
    write("m.c", "#ifdef X\nint a;\n");
    std::string err;
    EXPECT_EQ(run({}, "m.c", "m.II", &err), 1);
    EXPECT_EQ(err, "m.c:1: unterminated `#if' conditional\n");
    write("m.c", "\n#if 1\n#else\n");
    EXPECT_EQ(run({}, "m.c", "m.II", &err), 1);
    EXPECT_EQ(err, "m.c:2: unterminated `#else' conditional\n");
}

TEST_F(GcppRescan, UnterminatedLiterals)
{
    write("m.c", "char c = 'x;\nint a;\n");
    std::string err;
    EXPECT_EQ(run({}, "m.c", "m.II", &err), 1);
    EXPECT_EQ(err, "m.c:1: unterminated character constant\n");
    EXPECT_NE(read("m.II").find("int a;"), std::string::npos);

    write("m.c", "char *s = \"x;\nint a;\n");
    EXPECT_EQ(run({}, "m.c", "m.II", &err), 2);
    EXPECT_EQ(err, "m.c:1: unterminated string or character constant\n"
                   "m.c:1: possible real start of unterminated constant\n");
}

}  // namespace

namespace {

std::string without_blanks(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

// The look-ahead for '(' leaves the expansion that produced the name: the name is still
// written, and a name marked as not to be expanded again stays unexpanded.
TEST_F(GcppRescan, NamesFromFinishedExpansions)
{
    write("m.c", "#define f(x) x\n#define g f\ng + 1;\n#define z z[0]\n#define h(a) (a)\nh(h(z));\n");
    ASSERT_EQ(run({"-P"}, "m.c", "m.II"), 0);
    EXPECT_EQ(without_blanks(read("m.II")), "f+1;((z[0]));#pragmafileend400");
}

}  // namespace
