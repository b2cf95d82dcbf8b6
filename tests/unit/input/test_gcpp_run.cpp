// Whole runs of the GNU-derived preprocessor in the process: the output with its line markers
// and end markers, include files and their counts, re-entrance, and the option errors.
#include "gcpp_run_fixture.h"
#include "input/gnucpp/xmem_internal.h"

namespace {

using GcppRun = GcppRunFixture;

TEST_F(GcppRun, MainFileTextMarkersAndCounts)
{
    // The blank that replaces the first comment joins the blank already before "int", which gives
    // two in the output. X is 1, so the #if keeps b. Six input lines give six output lines, so the
    // lines after a directive or comment keep their numbers.
    write("m.c", "/* abc */ int a;\n// hello\n#define X 1\n#if X\nint b;\n#endif\n");
    std::string err;
    ASSERT_EQ(run({"-pedantic", "-Wall", "-Wcomments"}, "m.c", "m.II", &err), 0) << err;
    EXPECT_EQ(err, "");
    // Comments become one blank; directive lines stay as empty lines; 3 directives, 2 of them
    // conditional; 9 + 8 comment characters.
    EXPECT_EQ(read("m.II"),
              "# 1 \"m.c\"\n"
              "  int a;\n"
              " \n"
              "\n"
              "\n"
              "int b;\n"
              "\n"
              "\n#pragma fileend 3 2 17\n");
}

TEST_F(GcppRun, EmptyMainFile)
{
    write("m.c", "");
    ASSERT_EQ(run({}, "m.c", "m.II"), 0);
    // The end marker brings a newline of its own in front, so an empty line stands before it even
    // when there was no text at all.
    EXPECT_EQ(read("m.II"), "# 1 \"m.c\"\n\n#pragma fileend 0 0 0\n");
}

TEST_F(GcppRun, MissingFinalNewlineIsAddedAndReported)
{
    write("m.c", "int a;");
    std::string err;
    ASSERT_EQ(run({"-pedantic"}, "m.c", "m.II", &err), 0);
    // The first newline completes the unfinished line; the second belongs to the end marker, as
    // after any other main file in these tests.
    EXPECT_EQ(read("m.II"), "# 1 \"m.c\"\nint a;\n\n#pragma fileend 0 0 0\n");
    EXPECT_EQ(err, "m.c:1: warning: file does not end in newline\n");
}

// An include file with a comment of 12 characters, two plain directives and an #if/#endif pair.
TEST_F(GcppRun, IncludeFileMarkers)
{
    write("a.h", "/*12345678*/\n#define A 1\n#undef A\n#if 1\n#endif\nint ah;\n");
    write("m.c", "int m1;\n#include \"a.h\"\nint m2;\n");
    std::string err;
    ASSERT_EQ(run({}, "m.c", "m.II", &err), 0) << err;
    // The markers name the header with the directory of the fixture in front, while the main file
    // appears just as it was passed.
    const std::string a = dir + "/a.h";
    // The two end markers order their counts differently. For the include file it is comment
    // characters, a zero, directives, conditional directives: 12, 0, 4, 2. For the main file it is
    // directives, conditional directives, comment characters. The header's counts are not added to
    // the main file's, which has just its one #include.
    EXPECT_EQ(read("m.II"),
              "# 1 \"m.c\"\n"
              "int m1;\n"
              "\n#pragma includefile \"" + a + "\"\n"
              "# 1 \"" + a + "\" 1\n"
              " \n\n\n\n\n"
              "int ah;\n"
              "\n"
              "#pragma includefileend      12  0 4 2\n"
              "# 2 \"m.c\" 2\n"
              "\n"
              "int m2;\n"
              "\n#pragma fileend 1 0 0\n");
}

// -P drops line markers and the includefile marker; the end markers and their counts stay.
TEST_F(GcppRun, NoLineMarkersKeepsEndMarkersAndCounts)
{
    write("a.h", "// four\nint ah;\n");
    write("m.c", "/*main*/\n#include \"a.h\"\nint m2;\n");
    std::string err;
    ASSERT_EQ(run({"-P"}, "m.c", "m.II", &err), 0) << err;
    // The first " \n" is the main file's comment of 8 characters, the second the header's of 7.
    // Without line markers they follow each other directly, so only the counts tell which file
    // each came from.
    EXPECT_EQ(read("m.II"),
              " \n"
              " \n"
              "int ah;\n"
              "\n"
              "#pragma includefileend       7  0 0 0\n"
              "\n"
              "int m2;\n"
              "\n#pragma fileend 1 0 8\n");
}

TEST_F(GcppRun, NestedIncludesCountPerFile)
{
    write("b.h", "#define B\n/*b*/\n");
    write("a.h", "#include \"b.h\"\n#ifdef B\n#endif\n");
    write("m.c", "#include \"a.h\"\n");
    std::string err;
    ASSERT_EQ(run({"-P"}, "m.c", "m.II", &err), 0) << err;
    // Only the end markers are searched for here, since -P output has nothing else that separates
    // the three files.
    std::string out = read("m.II");
    // b.h: 5 comment characters, 1 directive; a.h: 3 directives, 2 of them conditional.
    std::size_t b = out.find("#pragma includefileend       5  0 1 0\n");
    std::size_t a = out.find("#pragma includefileend       0  0 3 2\n");
    EXPECT_NE(b, std::string::npos) << out;
    EXPECT_NE(a, std::string::npos) << out;
    // The inner file ends while a.h is still being read, so its marker must come first.
    EXPECT_LT(b, a);
    EXPECT_EQ(last_line(out), "#pragma fileend 1 0 0");
}

// A count wider than the 7 columns of the marker is written whole.
TEST_F(GcppRun, LongCommentCountIsWrittenWhole)
{
    // 2 + 9999996 + 2 characters make 10000000, the smallest number with eight digits.
    write("a.h", "/*" + std::string(9999996, 'x') + "*/\n");
    write("m.c", "#include \"a.h\"\n");
    ASSERT_EQ(run({"-P"}, "m.c", "m.II"), 0);
    std::string out = read("m.II");
    EXPECT_NE(out.find("\n#pragma includefileend 10000000  0 0 0\n"), std::string::npos);
}

TEST_F(GcppRun, RunsDoNotLeakIntoEachOther)
{
    // The shell command and -Iinc both use relative names, so the test needs the working directory
    // to be the one that write() fills.
    ASSERT_EQ(system("mkdir inc"), 0);
    write("inc/h.h", "int from_h;\n");
    write("m.c", "#ifdef FOO\nint foo_seen;\n#endif\n#include <h.h>\n");
    std::string err;
    ASSERT_EQ(run({"-DFOO", "-Iinc"}, "m.c", "one.II", &err), 0) << err;
    // No block of the run may stay allocated once it has returned; the same is checked below for
    // the run that fails.
    EXPECT_EQ(xmem_live_count(), 0u);
    std::string one = read("one.II");
    EXPECT_NE(one.find("int foo_seen;"), std::string::npos);
    EXPECT_NE(one.find("int from_h;"), std::string::npos);

    // Neither the macro nor the directory of the first run is known to the second.
    ASSERT_NE(run({}, "m.c", "two.II", &err), 0);
    EXPECT_EQ(xmem_live_count(), 0u);
    std::string two = read("two.II");
    EXPECT_EQ(two.find("int foo_seen;"), std::string::npos);
    EXPECT_EQ(two.find("int from_h;"), std::string::npos);
    EXPECT_NE(err.find("h.h"), std::string::npos) << err;
    // The failed #include does not cut the output short: the end marker is still written, and
    // counts that #include along with #ifdef and #endif.
    EXPECT_EQ(last_line(two), "#pragma fileend 3 2 0");
}

TEST_F(GcppRun, JoinedEightThreeOptionDefinesNothing)
{
    write("m.c", "#ifdef __8P3__\nint defined_8p3;\n#endif\n");
    // Written as one word the option is accepted, with result 0, but the macro stays undefined. As
    // two words, in the second run, it is an ordinary definition.
    ASSERT_EQ(run({"-D__8P3__"}, "m.c", "a.II"), 0);
    EXPECT_EQ(read("a.II").find("defined_8p3"), std::string::npos);
    ASSERT_EQ(run({"-D", "__8P3__"}, "m.c", "b.II"), 0);
    EXPECT_NE(read("b.II").find("defined_8p3"), std::string::npos);
}

// Each case must stop with result 1 and exactly one message. Comparing the whole error text also
// proves that nothing further is reported after the first fault.
TEST_F(GcppRun, OptionErrorsAreFatal)
{
    write("m.c", "int a;\n");
    ASSERT_EQ(system("mkdir d"), 0);
    struct Case {
        // The full command line, whose first word is the program name that the messages begin
        // with.
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"RODOVI", "m.c", "o.II", "-D"}, "RODOVI: Macro name missing after -D option\n"},
        {{"RODOVI", "m.c", "o.II", "-U"}, "RODOVI: Macro name missing after -U option\n"},
        {{"RODOVI", "m.c", "o.II", "-A"}, "RODOVI: Assertion missing after -A option\n"},
        {{"RODOVI", "m.c", "-o"}, "RODOVI: Filename missing after -o option\n"},
        {{"RODOVI", "m.c", "-include"}, "RODOVI: Filename missing after `-include' option\n"},
        {{"RODOVI", "m.c", "-imacros"}, "RODOVI: Filename missing after `-imacros' option\n"},
        {{"RODOVI", "m.c", "-iprefix"}, "RODOVI: Filename missing after `-iprefix' option\n"},
        {{"RODOVI", "m.c", "-pcp"}, "RODOVI: Filename missing after -pcp option\n"},
        {{"RODOVI", "m.c", "o.II", "-iwithprefix"},
         "RODOVI: Directory name missing after command line option\n"},
        {{"RODOVI", "m.c", "o.II", "-idirafter"},
         "RODOVI: Directory name missing after command line option\n"},
        {{"RODOVI", "m.c", "o.II", "-I"}, "RODOVI: Directory name missing after command line option\n"},
        {{"RODOVI", "-x", "m.c", "o.II"}, "RODOVI: Invalid option `-x'\n"},
        {{"RODOVI", "-", "-", "-", "m.c"}, "RODOVI: Invalid option `-'\n"},
        {{"RODOVI", "m.c", "o.II", "third"}, "RODOVI: Usage: RODOVI [switches] input output\n"},
        {{"RODOVI", "-o", "x.II", "-o", "y.II", "m.c"}, "RODOVI: Output filename specified twice\n"},
        {{"RODOVI", "d", "o.II"}, "RODOVI: Input file `d' is a directory\n"},
        {{"RODOVI", "nofile.c", "o.II"}, "RODOVI: nofile.c: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(run_raw(c.args, &err), 1) << c.args.back();
        EXPECT_EQ(err, c.err) << c.args.back();
        // A fatal end leaves the run early, wherever the option was found, and must still release
        // all that was allocated by then.
        EXPECT_EQ(xmem_live_count(), 0u);
    }
}

TEST_F(GcppRun, MissingForcedIncludeReturns33)
{
    write("m.c", "int a;\n");
    std::string err;
    // A missing -include or -imacros file has its own result, 33, which differs from the 1 of the
    // option errors.
    EXPECT_EQ(run({"-include", "none.h"}, "m.c", "o.II", &err), 33);
    EXPECT_EQ(err, "RODOVI: none.h: No such file or directory\n");
    EXPECT_EQ(run({"-imacros", "none.h"}, "m.c", "o.II", &err), 33);
}

TEST_F(GcppRun, ErrorCountIsTheResult)
{
    write("m.c", "#error one\n#error two\nint a;\n");
    std::string err;
    // Two #error lines give result 2. They do not stop the run, so the text after them still
    // reaches the output.
    EXPECT_EQ(run({}, "m.c", "o.II", &err), 2);
    EXPECT_NE(read("o.II").find("int a;"), std::string::npos);
}

// The output file is never written through a symbolic link, nor onto the input.
TEST_F(GcppRun, OutputIsNeitherALinkNorTheInput)
{
    write("m.c", "int a;\n");
    write("victim", "keep\n");
    ASSERT_EQ(symlink("victim", "link.II"), 0);
    std::string err;
    EXPECT_EQ(run({}, "m.c", "link.II", &err), 1);
    // The old content shows that the refusal comes before the target is opened for writing, since
    // truncating it would already have lost the text. The same holds for the input file below.
    EXPECT_EQ(read("victim"), "keep\n");
    EXPECT_EQ(run({}, "m.c", "m.c", &err), 1);
    EXPECT_EQ(read("m.c"), "int a;\n");
}

}  // namespace
