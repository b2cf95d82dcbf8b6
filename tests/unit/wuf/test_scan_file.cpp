// The per-file driver: counters booked in the file registry, sources scanned once, the
// assembler branch, files that cannot be opened and the per-file stop of an overlong token.
#include <string>

#include "wuf_fixture.h"

namespace {

using Driver = WufTest;

TEST_F(Driver, BooksTheCountersOfASource)
{
    scan("a.c",
         "/* head */\n"
         "#define X 1\n"
         "#ifdef X\n"
         "int f(void) { return X; }\n"
         "#endif\n"
         "\n"
         "int g(void) { return f(); }\n");
    FileRecord* r = filereg_lookup(path("a.c"));
    EXPECT_TRUE(r->FLAG & FILE_SCANNED);
    EXPECT_EQ(r->LINES, 8u);
    EXPECT_EQ(r->LOC, 2u);
    EXPECT_EQ(r->PP_LINES, 3u);
    EXPECT_EQ(r->PP_COND, 2u);
    EXPECT_EQ(r->CBYTES, 10u);
    EXPECT_EQ(r->CNT, 2u);
    EXPECT_EQ(r->SIZE, 94u);
}

TEST_F(Driver, SameSourceTwiceIsScannedOnce)
{
    write("a.c", "int f(void) { return 0; }\n");
    g_first_file = 1;
    ::testing::internal::CaptureStderr();
    scan_file(path("a.c"));
    scan_file(path("a.c"));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(filereg_lookup(path("a.c"))->CNT, 1u);
    std::size_t first = err.find("processing ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(err.find("processing ", first + 1), std::string::npos) << err;
    EXPECT_EQ(err.find("WUF analysis without preprocessing\n"), 0u) << err;
}

TEST_F(Driver, MissingFileIsReportedAndLeftUnscanned)
{
    ::testing::internal::CaptureStdout();
    scan_file(path("none.c"));
    std::string msg = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(msg.find("error opening " + path("none.c") + ": "), 0u) << msg;
    EXPECT_FALSE(filereg_lookup(path("none.c"))->FLAG & FILE_SCANNED);
}

TEST_F(Driver, AssemblerFilesGoToTheAssemblerScanner)
{
    // C text in an assembler file is not parsed as C.
    for (const char* name : {"x.s", "y.ASM", "z.S"}) {
        scan_err(name, "int f(void) { return 0; }\n");
        EXPECT_EQ(find("f"), nullptr) << name;
    }
    // A GNU-style global label is an assembler procedure.
    scan_err("p.S", ".globl g\ng:\n\tret\n");
    EXPECT_NE(find("g"), nullptr);
}

TEST_F(Driver, PreprocessedSourceAndAssemblerFileCountTheirOwnLines)
{
    // The lines that close the preprocessor's text are taken off the source that was
    // preprocessed, and never off an assembler file read after it, which the preprocessor does
    // not see: both count what a plain reading counts.
    const char* c_text = "int f(void)\n{\n    return 0;\n}\n";
    const char* asm_text = ".globl g\ng:\n\tret\n";
    std::uint32_t plain[2] = {};
    for (bool pp : {false, true}) {
        SCOPED_TRACE(pp ? "preprocessed" : "plain");
        TearDown();
        SetUp();
        g_cpp_out_dir = path("");
        if (pp)
            opt_set(opt_preprocess);
        scan_err("a.c", c_text);
        scan_err("p.S", asm_text);
        const std::uint32_t lines[2] = {filereg_lookup(path("a.c"))->LINES, filereg_lookup(path("p.S"))->LINES};
        if (!pp) {
            // The line reached at the end, as for every source.
            EXPECT_EQ(lines[0], 5u);
            EXPECT_EQ(lines[1], 4u);
            plain[0] = lines[0];
            plain[1] = lines[1];
        } else {
            EXPECT_EQ(lines[0], plain[0]);
            EXPECT_EQ(lines[1], plain[1]);
        }
        EXPECT_NE(find("g"), nullptr);
    }
}

TEST_F(Driver, OverlongTokenAbandonsOnlyThatSource)
{
    g_warn_mask = 0x3F;
    std::string err = scan_err("long.c", "int f(void) { return " + std::string(4200, 'x') + "; }\n");
    EXPECT_NE(err.find("internal buffer overflow"), std::string::npos) << err.substr(0, 400);
    EXPECT_FALSE(filereg_lookup(path("long.c"))->FLAG & FILE_SCANNED);
    EXPECT_EQ(g_context_stack, nullptr);
    EXPECT_EQ(g_include_level, 0u);
    scan("next.c", "int g(void) { return 0; }\n");
    EXPECT_TRUE(filereg_lookup(path("next.c"))->FLAG & FILE_SCANNED);
    EXPECT_NE(find("g"), nullptr);
}

TEST_F(Driver, ExpressionTooLongEndsTheFile)
{
    g_warn_mask = 1;
    std::string decl;
    for (int i = 0; i < 700; ++i)
        decl += "const ";
    std::string err = scan_err("t.c", decl + "int f(void);\n");
    EXPECT_NE(err.find("expression too long"), std::string::npos);
    EXPECT_EQ(find("f"), nullptr);
    EXPECT_TRUE(filereg_lookup(path("t.c"))->FLAG & FILE_SCANNED);
}

}  // namespace
