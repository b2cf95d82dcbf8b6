// The preprocessor invocation: the argument vector for option and compiler-type combinations,
// the .II name and its guards, loading the output into memory, and whole runs over small sources.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/filereg_internal.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "input/ctype.h"
#include "input/include.h"
#include "input/preprocess.h"
#include "input/preprocess_internal.h"
#include "platform/fs.h"
#include "vek/vek_state.h"

namespace {

using Args = std::vector<std::string>;

// The eleven alternative tokens of C++ in the order the builder emits them; the first two C++
// vectors below contain the list through join or minus one entry.
const Args kAltDefines = {"-Dand_eq=&=", "-Dand=&&",  "-Dbitand=&", "-Dbitor=|",
                          "-Dcompl=~",   "-Dnot_eq=!=", "-Dnot=!",  "-Dor_eq=|=",
                          "-Dor=||",     "-Dxor_eq=^=", "-Dxor=^"};

// Lets an expected vector be written as a fixed head, the shared list of defines and a fixed tail.
Args join(std::initializer_list<Args> parts)
{
    Args out;
    for (const Args& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Binary mode keeps the line ends as the test gives them, which the CR LF cases depend on.
void write_file(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

std::string read_file(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test starts from freshly initialised program state and works inside a temporary directory
// of its own, so relative names such as z.II can't collide between tests. run drives one source
// through the preprocessor, and mem_text shows what was loaded from it.
class Preprocess : public ::testing::Test {
protected:
    void SetUp() override
    {
        vek_init_state();
        old_ = current_directory();
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char tmpl[] = "/tmp/vwpp-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        ASSERT_EQ(change_directory(tmpl), 0);
        // Asked back from the system instead of copied from tmpl, because the expected messages
        // and markers contain the full path as the program sees it.
        dir_ = current_directory();
    }
    void TearDown() override
    {
        // The open contexts go first, while the state they belong to still exists. The old
        // directory is entered again before the temporary one is deleted.
        pop_all();
        vek_free_state();
        change_directory(old_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void pop_all()
    {
        while (g_context_stack) {
            // Walks to the end of the chain and closes that context before src_pop_file takes one
            // off, so a stream left open by a test is closed too. The loop ends once the stack is
            // empty; with nothing open only g_cur_file is cleared.
            FileContext* c = g_context_stack;
            while (c->next) c = c->next;
            src_close(c);
            src_pop_file();
        }
        g_cur_file = nullptr;
    }
    // Opens PATH as the driver does and preprocesses it; OUT receives what went to standard output.
    int run(const std::string& path, std::string* out = nullptr)
    {
        // Drops the contexts of an earlier call, so that one test can run several sources in turn.
        pop_all();
        FileContext* ctx = src_push_file(path);
        g_cur_file = ctx;
        ctx->stream = std::fopen((ctx->record->dir + ctx->record->name).c_str(), "rb");
        testing::internal::CaptureStdout();
        // Standard error is captured only to keep the test log quiet; its text is thrown away and
        // no test checks it.
        testing::internal::CaptureStderr();
        int r = cpp_run_preprocessor();
        std::string o = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        if (out) *out = o;
        return r;
    }
    std::string mem_text() const
    {
        FileContext* c = g_cur_file;
        // mem_end and not the buffer's size tells how much of the buffer is text.
        return std::string(c->mem_buffer.begin(), c->mem_buffer.begin() + static_cast<long>(c->mem_end));
    }
    std::string old_, dir_;
};

}  // namespace

TEST_F(Preprocess, ArgumentVectorForOptionsAndCompilerTypes)
{
    struct Case {
        const char* label;
        // A plain function pointer is enough, since the setups capture nothing and change only
        // global options and lists.
        void (*setup)();
        Args alt, gnu;
    };
    // Each case gives two vectors for the same options, alt for cpp_build_args(false) and gnu for
    // cpp_build_args(true). The -S arguments with the type sizes occur only in alt, while
    // -pedantic, -Wall and -Wcomments occur only in gnu. In both the -U arguments follow every -D,
    // and the input and output names come last.
    const std::vector<Case> cases = {
        {"C, -TMSC70,L, dirs, -D, -U",
         [] {
             std::string t = "MSC70,L";
             opt_compiler_type(t);
             // The first vector passes this directory with its backslash, the second with a slash.
             // The empty directory added next becomes a bare -I in the first and is left out of
             // the second.
             strlist_append("inc\\sub", &g_include_dirs);
             strlist_append("", &g_include_dirs);
             strlist_append("X=1", &g_defines);
             strlist_append("Y", &g_undefines);
         },
         {"RODOVI", "-P", "-Iinc\\sub", "-I", "-DX=1", "-C", "-D__PRAGMA_ONCE__", "-DMSDOS", "-DM_I86",
          "-D_MSC_VER=700", "-DM_I86LM", "-S0,1,2,2,4,4,8,10", "-S*4,4", "-UY", "in.c", "in.II"},
         {"RODOVI", "-lang-c", "-Iinc/sub", "-DX=1", "-DMSDOS", "-DM_I86", "-D_MSC_VER=700", "-DM_I86LM",
          "-pedantic", "-Wall", "-Wcomments", "-UY", "in.c", "in.II"}},
        {"C++, -NODIGRAPH, warning level 5",
         [] {
             opt_set(opt_cplusplus);
             opt_set(opt_no_digraph);
             g_warn_mask = 0x1F;
         },
         join({{"RODOVI", "-Q", "-P", "-D__cplusplus=201703L"}, kAltDefines,
               {"-W", "-C", "-D__PRAGMA_ONCE__", "in.c", "in.II"}}),
         join({{"RODOVI", "-lang-c++", "-D__cplusplus=201703L"}, kAltDefines,
               {"-pedantic", "-Wall", "-Wcomments", "in.c", "in.II"}})},
        {"C without //, level 3, -B alone, -I*, -I8.3, -inctrace, -NOUNSAFE",
         [] {
             opt_clear(opt_cpp_comments);
             g_warn_mask = 0x07;
             // The part after the star becomes an argument of its own: this text yields
             // -S0,1,2,4,4,4,8,8 and -S*4,4.
             std::string b = "0,1,2,4,4,4,8,8*4,4";
             opt_type_sizes(b);
             opt_set(opt_include_star);
             opt_set(opt_include_8_3);
             opt_set(opt_inc_trace);
             opt_set(opt_no_unsafe);
         },
         {"RODOVI", "-E", "-C", "-Y", "-M", "-D__8P3__", "-D__PRAGMA_ONCE__", "-Z", "-S0,1,2,4,4,4,8,8",
          "-S*4,4", "in.c", "in.II"},
         {"RODOVI", "-lang-c", "-M", "-D__8P3__", "-pedantic", "-Wall", "-Wcomments", "-w", "in.c", "in.II"}},
        {"C++ -NOREPLACE, -TBC31,S with -B",
         [] {
             opt_set(opt_cplusplus);
             // With this option a C++ run gets none of the alternative token defines, unlike the
             // other two C++ cases.
             opt_set(opt_no_replace);
             std::string t = "BC31,S";
             opt_compiler_type(t);
             std::string b = "1,1,2,2,4,4,8,8*2,2";
             opt_type_sizes(b);
         },
         {"RODOVI", "-P", "-D__cplusplus=201703L", "-C", "-D__PRAGMA_ONCE__", "-D__MSDOS__", "-D__BORLANDC__=0x0410",
          "-D__TURBOC__=0x0410", "-D__BCPLUSPLUS__=0x0310", "-D__TCPLUSPLUS__=0x0310", "-D__SMALL__",
          "-S1,1,2,2,4,4,8,8", "-S*2,2", "in.c", "in.II"},
         {"RODOVI", "-lang-c++", "-D__cplusplus=201703L", "-D__MSDOS__", "-D__BORLANDC__=0x0410",
          "-D__TURBOC__=0x0410", "-D__BCPLUSPLUS__=0x0310", "-D__TCPLUSPLUS__=0x0310", "-D__SMALL__",
          "-pedantic", "-Wall", "-Wcomments", "in.c", "in.II"}},
        {"-TGNUC281 (one model without macros)",
         [] {
             // The type name is accepted in lower case as well. The quotes in the expected
             // __VERSION__ value belong to the value itself, since every element is one whole
             // argument and no shell strips them.
             std::string t = "gnuc281";
             opt_compiler_type(t);
         },
         {"RODOVI", "-P", "-C", "-D__PRAGMA_ONCE__", "-D__GNUC__=2", "-D__GNUC_MINOR__=8",
          "-D__VERSION__=\"2.8.1\"", "-S1,1,2,4,4,4,8,12", "-S*4,4", "in.c", "in.II"},
         {"RODOVI", "-lang-c", "-D__GNUC__=2", "-D__GNUC_MINOR__=8", "-D__VERSION__=\"2.8.1\"",
          "-pedantic", "-Wall", "-Wcomments", "in.c", "in.II"}},
        // The run's own -D of a predefined name wins: the predefinition is left out (so no
        // "redefined"), and of two -D of one name the last; a -U comes last and removes one.
        {"C++ -TGNUC281 with -D__GNUC__=12, -D__cplusplus=201103L, -Dand(x)=x, -D__GNUC__=13, -U__GNUG__",
         [] {
             opt_set(opt_cplusplus);
             std::string t = "GNUC281";
             opt_compiler_type(t);
             // Superseded by the =13 added below: only the later define is passed on, at its own
             // place in the list, and the predefined __GNUC__=2 disappears as well.
             strlist_append("__GNUC__=12", &g_defines);
             strlist_append("__cplusplus=201103L", &g_defines);
             // The name of a function-like macro ends at the parenthesis, so this counts as a
             // definition of "and" and the builder omits -Dand=&&.
             strlist_append("and(x)=x", &g_defines);
             // A define without a value also replaces the predefined one, here __GNUC_MINOR__=8.
             strlist_append("__GNUC_MINOR__", &g_defines);
             strlist_append("__GNUC__=13", &g_defines);
             // An undefine doesn't suppress the predefinition: -D__GNUG__ is still passed, and the
             // later -U__GNUG__ cancels it.
             strlist_append("__GNUG__", &g_undefines);
         },
         {"RODOVI", "-P", "-Dand_eq=&=", "-Dbitand=&", "-Dbitor=|", "-Dcompl=~", "-Dnot_eq=!=",
          "-Dnot=!", "-Dor_eq=|=", "-Dor=||", "-Dxor_eq=^=", "-Dxor=^",
          "-D__cplusplus=201103L", "-Dand(x)=x", "-D__GNUC_MINOR__", "-D__GNUC__=13", "-C", "-D__PRAGMA_ONCE__",
          "-D__VERSION__=\"2.8.1\"", "-D__GNUG__", "-S1,1,2,4,4,4,8,12", "-S*4,4", "-U__GNUG__", "in.c",
          "in.II"},
         {"RODOVI", "-lang-c++", "-Dand_eq=&=", "-Dbitand=&", "-Dbitor=|", "-Dcompl=~", "-Dnot_eq=!=",
          "-Dnot=!", "-Dor_eq=|=", "-Dor=||", "-Dxor_eq=^=", "-Dxor=^",
          "-D__cplusplus=201103L", "-Dand(x)=x", "-D__GNUC_MINOR__", "-D__GNUC__=13", "-D__VERSION__=\"2.8.1\"",
          "-D__GNUG__", "-pedantic", "-Wall", "-Wcomments", "-U__GNUG__", "in.c", "in.II"}},
    };
    for (const Case& c : cases) {
        // Options and lists would otherwise pile up from one case to the next.
        vek_free_state();
        vek_init_state();
        testing::internal::CaptureStdout();
        c.setup();
        testing::internal::GetCapturedStdout();
        // Both vectors are built from the same state after a single setup, so building the first
        // must not alter what the second is built from.
        EXPECT_EQ(cpp_build_args(false, "in.c", "in.II"), c.alt) << c.label;
        EXPECT_EQ(cpp_build_args(true, "in.c", "in.II"), c.gnu) << c.label;
    }
    EXPECT_EQ(cpp_count_alt_tokens(), 11);
}

TEST_F(Preprocess, OutputNames)
{
    struct Case {
        const char* dir;
        const char* source;
        const char* expected;
    };
    // Only the last extension is replaced (a.b.cpp gives a.b.II), and a name without one gets .II
    // added. A source already called x.II maps to itself, a clash the name guards have to deal
    // with. A backslash in the output directory becomes a slash.
    const std::vector<Case> cases = {
        {"", "x.c", "x.II"},         {"", "x.II", "x.II"},          {"", "noext", "noext.II"},
        {"", "a.b.cpp", "a.b.II"},   {"out", "x.c", "out/x.II"},    {"o\\d", "y.h", "o/d/y.II"},
    };
    for (const Case& c : cases) {
        g_cpp_out_dir = c.dir;
        EXPECT_EQ(cpp_out_name_for(c.source), c.expected) << c.dir << " " << c.source;
    }
}

TEST_F(Preprocess, OutputNameGuards)
{
    write_file("src.c", "int a;\n");
    write_file("stale.II", "old");
    // A hard link has another name but is the same file as src.c, so comparing names alone would
    // miss it.
    ASSERT_EQ(link("src.c", "hard.II"), 0);
    ASSERT_EQ(mkdir("dir.II", 0755), 0);
    ASSERT_EQ(symlink("src.c", "tosrc.II"), 0);
    ASSERT_EQ(symlink("stale.II", "link.II"), 0);
    // Following this link leads to no file, so it can only be noticed by looking at the link
    // itself.
    ASSERT_EQ(symlink("missing", "dangling.II"), 0);
    ASSERT_EQ(symlink("dir.II", "todir.II"), 0);
    ASSERT_EQ(mkfifo("fifo.II", 0644), 0);
    ASSERT_EQ(symlink("/dev/null", "dev.II"), 0);
    const std::string src = dir_ + "/src.c";
    // Only -K asks for that very file: without it no existing name is refused (another is taken),
    // not even the source itself or a link to it.
    struct Case {
        const char* name;
        int result;
        std::string message;
    };
    const std::string equal = "error: equal names for source and temporary preprocessor file: " + src + "\n";
    const std::string pre = "error: temporary preprocessor ";
    // The order of the checks shows where two could apply. A link to the source is reported as
    // equal names and a link to a directory as a directory name, both ahead of the symbolic link
    // message; a link to a device is reported as a link. An ordinary old file such as stale.II may
    // be overwritten.
    const std::vector<Case> cases = {
        {"absent.II", 0, ""},
        {"stale.II", 0, ""},
        {"src.c", -3, equal},
        {"hard.II", -3, equal},
        {"tosrc.II", -3, equal},
        {"dir.II", -3, pre + "filename is also directory name: " + dir_ + "/dir.II\n"},
        {"todir.II", -3, pre + "filename is also directory name: " + dir_ + "/todir.II\n"},
        {"link.II", -3, pre + "file is a symbolic link: " + dir_ + "/link.II\n"},
        {"dangling.II", -3, pre + "file is a symbolic link: " + dir_ + "/dangling.II\n"},
        {"dev.II", -3, pre + "file is a symbolic link: " + dir_ + "/dev.II\n"},
        {"fifo.II", -3, pre + "file is a FIFO: " + dir_ + "/fifo.II\n"},
        {"/dev/null", -3, pre + "file is a device: /dev/null\n"},
    };
    for (bool keep : {true, false}) {
        if (keep)
            opt_set(opt_keep_cpp_output);
        else
            opt_clear(opt_keep_cpp_output);
        for (const Case& c : cases) {
            testing::internal::CaptureStdout();
            int r = cpp_check_out_name(src, c.name);
            // Without the option every row expects no message and a result of 0, whatever kind of
            // file the name stands for.
            EXPECT_EQ(testing::internal::GetCapturedStdout(), keep ? c.message : "") << c.name << " keep " << keep;
            EXPECT_EQ(r, keep ? c.result : 0) << c.name << " keep " << keep;
        }
    }
    opt_clear(opt_keep_cpp_output);
}

TEST_F(Preprocess, LoadingReadsTheWholeFileAsText)
{
    // Larger than one read chunk, with CR LF line ends and a backslash CR LF splice.
    std::string body;
    while (body.size() < 450000) body += "int x;\r\n";
    // The loop leaves exactly 450000 bytes, 56250 lines of 8. This tail adds the splice and a last
    // line without a line end.
    body += "#define A 1 \\\r\n 2\r\nlast";
    std::string expect;
    // Builds the expected text separately from the loader: a CR is dropped only when an LF follows
    // directly.
    for (std::size_t i = 0; i < body.size(); ++i)
        if (!(body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')) expect += body[i];
    write_file("big.II", body);
    write_file("empty.II", "");

    FileContext ctx;
    ctx.stream = std::fopen("big.II", "rb");
    ASSERT_NE(ctx.stream, nullptr);
    ASSERT_TRUE(cpp_load_output(&ctx));
    EXPECT_EQ(ctx.in_memory, 1);
    EXPECT_EQ(ctx.mem_pos, 0u);
    ASSERT_EQ(ctx.mem_end, expect.size());
    EXPECT_EQ(std::string(ctx.mem_buffer.begin(), ctx.mem_buffer.begin() + static_cast<long>(ctx.mem_end)),
              expect);
    src_close(&ctx);

    // The next file is read into the buffer the big one left: its text alone, no byte after it.
    write_file("small.II", "a\r\nb");
    FileContext small;
    small.stream = std::fopen("small.II", "rb");
    ASSERT_NE(small.stream, nullptr);
    ASSERT_TRUE(cpp_load_output(&small));
    // Four bytes in the file, three after CR LF has become LF.
    ASSERT_EQ(small.mem_end, 3u);
    // The buffer's size itself must shrink to the text, not just mem_end, or bytes of the big file
    // would still follow it.
    EXPECT_EQ(small.mem_buffer.size(), 3u);
    EXPECT_EQ(std::string(small.mem_buffer.begin(), small.mem_buffer.end()), "a\nb");
    EXPECT_EQ(src_getc(&small), 'a');
    src_close(&small);

    FileContext empty;
    empty.stream = std::fopen("empty.II", "rb");
    ASSERT_NE(empty.stream, nullptr);
    ASSERT_TRUE(cpp_load_output(&empty));
    // An empty file loads successfully but isn't switched to memory; the first read then reports
    // the end of input with -1.
    EXPECT_EQ(empty.in_memory, 0);
    EXPECT_EQ(src_getc(&empty), -1);
    src_close(&empty);
}

TEST_F(Preprocess, MainFileCommentBytesFromTheEndMarker)
{
    struct Case {
        std::string text;
        std::uint32_t bytes;
    };
    // The count is the third number of a fileend marker on the very last line. It is 0 when the
    // number is missing, isn't numeric or doesn't fit 32 bits (99999999999 exceeds 4294967295),
    // and also when more text follows the marker.
    const std::vector<Case> cases = {
        {"int a;\n\n#pragma fileend 1 0 21\n", 21},
        {"\n#pragma fileend 3 2 4000000\n", 4000000},
        {"int a;\n\n#pragma fileend 1 0\n", 0},
        {"int a;\n#pragma fileend 1 0 21\nint b;\n", 0},
        {"\n#pragma fileend 1 0 x\n", 0},
        {"\n#pragma fileend 1 0 99999999999\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SourceText buf(c.text.begin(), c.text.end());
        EXPECT_EQ(cpp_main_comment_bytes(buf, buf.size()), c.bytes) << c.text;
    }
}

TEST_F(Preprocess, RunLoadsOutputAndBooksMainComments)
{
    // Preprocessing is switched on here because the test checks the full path through it, from the
    // source to the .II file and the text in memory.
    opt_set(opt_preprocess);
    write_file("z.c", "/* abc */\n#include \"a.h\"\nstruct s { int x; /* c */ };\n// hi\n");
    write_file("a.h", "#define A 1\nstruct t { long y; };\n");
    std::string out;
    ASSERT_EQ(run("z.c", &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(g_cpp_out_name, "z.II");
    // The output is recorded as created by this run, as distinct from a file that merely happens
    // to have that name.
    EXPECT_TRUE(fs_created_by_run("z.II"));
    FileContext* ctx = g_cur_file;
    ASSERT_EQ(ctx->in_memory, 1);
    std::string text = mem_text();
    // What was loaded must be the whole .II file; the two can be compared byte for byte because
    // this output contains no CR LF.
    EXPECT_EQ(text, read_file("z.II"));
    EXPECT_NE(text.find("struct t { long y; };"), std::string::npos);
    EXPECT_NE(text.find("#pragma includefile \"" + dir_ + "/a.h\""), std::string::npos);
    // "/* abc */" 9, "/* c */" 7, "// hi" 5.
    EXPECT_EQ(ctx->comment_bytes, 21u);
    // The context is closed before its output file is removed.
    pop_all();
    cpp_remove_output();
    EXPECT_FALSE(fs_exists("z.II"));
}

TEST_F(Preprocess, RunIntoTheOutputDirectory)
{
    ASSERT_EQ(mkdir("out", 0755), 0);
    g_cpp_out_dir = "out";
    write_file("x.c", "int a;\n");
    ASSERT_EQ(run("x.c"), 0);
    EXPECT_EQ(g_cpp_out_name, "out/x.II");
    EXPECT_TRUE(fs_exists("out/x.II"));
    // The output directory replaces the place beside the source instead of adding a second copy
    // there.
    EXPECT_FALSE(fs_exists("x.II"));
}

TEST_F(Preprocess, EmptySourceGivesOnlyMarkers)
{
    write_file("e.c", "");
    ASSERT_EQ(run("e.c"), 0);
    EXPECT_EQ(mem_text(), read_file("e.II"));
    // Even with no source text the output isn't empty, since the end marker is still written. It
    // reports 0 lines and 0 errors only as bare fields, and without a third number the comment
    // count below stays 0.
    EXPECT_NE(mem_text().find("\n#pragma fileend 0 0"), std::string::npos);
    EXPECT_EQ(g_cur_file->comment_bytes, 0u);
}

TEST_F(Preprocess, PreprocessorErrorSkipsTheSource)
{
    write_file("bad.c", "#error stop here\nint a;\n");
    std::string out;
    int r = run("bad.c", &out);
    EXPECT_NE(r, 0);
    // -3 is kept for a refused output name, so a failure of the preprocessor itself has to be told
    // apart from it.
    EXPECT_NE(r, -3);
    EXPECT_EQ(out, "error while preprocessing " + dir_ + "/bad.c\n");
}

TEST_F(Preprocess, NeverWritesOverASourceOfTheRun)
{
    // sub/a.c would get ./a.II, which is itself a source of this run.
    ASSERT_EQ(mkdir("sub", 0755), 0);
    write_file("a.II", "struct keep { int k; };\n");
    write_file("sub/a.c", "int a;\n");
    std::string out;
    // With -K that name is refused, for the source itself and for the other source.
    opt_set(opt_keep_cpp_output);
    // This run comes first for a reason: it makes a.II known as a source before sub/a.c is tried,
    // whose output name would be the same file.
    EXPECT_EQ(run("a.II", &out), -3);
    EXPECT_EQ(out, "error: equal names for source and temporary preprocessor file: " + dir_ + "/a.II\n"
                   "error while preprocessing " + dir_ + "/a.II\n");
    EXPECT_EQ(run("sub/a.c", &out), -3);
    // The first line names the source that would be overwritten, a.II, and the second the source
    // being skipped, sub/a.c.
    EXPECT_EQ(out, "error: equal names for source and temporary preprocessor file: " + dir_ + "/a.II\n"
                   "error while preprocessing " + dir_ + "/sub/a.c\n");
    opt_clear(opt_keep_cpp_output);
    // Without -K both are preprocessed under the free name beside it.
    EXPECT_EQ(run("a.II", &out), 0);
    EXPECT_EQ(out, "");
    // The number is added before the extension, giving the first free name next to a.II.
    EXPECT_EQ(g_cpp_out_name, "a_1.II");
    pop_all();
    cpp_remove_output();
    EXPECT_EQ(run("sub/a.c", &out), 0);
    // The same name comes up again because the previous output was removed in between.
    EXPECT_EQ(g_cpp_out_name, "a_1.II");
    // The source still holds its own text after all four runs.
    EXPECT_EQ(read_file("a.II"), "struct keep { int k; };\n");
    pop_all();
    cpp_remove_output();
    EXPECT_TRUE(fs_exists("a.II"));
    EXPECT_FALSE(fs_exists("a_1.II"));
}

TEST_F(Preprocess, AlternativePreprocessorRunsThroughTheInvocation)
{
    // Clearing this option selects the other preprocessor, the one that the alt vectors above are
    // meant for.
    opt_clear(opt_gnu_cpp);
    write_file("x.c", "int a;\n");
    std::string out;
    EXPECT_EQ(run("x.c", &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(mem_text(), "\n#line 1 \"" + dir_ + "/x.c\"\nint a;\n\n#line 2\n#pragma fileend 0 0/* PEV-specific! */\n");

    write_file("e.c", "#error stop\nint b;\n");
    // The preprocessor's own message, with file and line, reaches standard output first; the line
    // about the skipped source follows it.
    EXPECT_EQ(run("e.c", &out), 1);
    EXPECT_EQ(out, dir_ + "/e.c(1): #error directive: stop\nerror while preprocessing " + dir_ + "/e.c\n");
}

TEST_F(Preprocess, BumpListCounts)
{
    write_file("m.c", "");
    write_file("h1.h", "");
    write_file("h2.h", "");
    FileRecord* m = filereg_lookup("m.c");
    // The list is chained by hand, r1 in front of r2, with counts 0 and 3. One call must raise
    // each entry by one, to 1 and 4.
    IncludeRef r2{nullptr, filereg_lookup("h2.h"), 3};
    IncludeRef r1{&r2, filereg_lookup("h1.h"), 0};
    m->includes = &r1;
    file_bump_list_counts(m);
    // A null record is accepted and changes nothing.
    file_bump_list_counts(nullptr);
    EXPECT_EQ(r1.count, 1u);
    EXPECT_EQ(r2.count, 4u);
    // The file record outlives this function but r1 and r2 don't, so the list is detached before
    // TearDown frees the state.
    m->includes = nullptr;
}

TEST_F(Preprocess, CommentFiguresMatchARunWithoutPreprocessing)
{
    write_file("c.c", "/* abc */\n#include \"c.h\"\nstruct s { int x; /* c */ };\n// hi\n");
    write_file("c.h", "struct t { long y; };\n");
    std::uint32_t plain = 0, pre = 0;
    for (bool pp : {false, true}) {
        // Both passes start from fresh state, so the second can't add its comment bytes to the
        // figures of the first.
        vek_free_state();
        vek_init_state();
        if (pp) opt_set(opt_preprocess);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        scan_file("c.c");
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        FileRecord* r = filereg_lookup("c.c");
        EXPECT_EQ(r->FLAG & FILE_SCANNED, FILE_SCANNED) << pp;
        (pp ? pre : plain) = r->CBYTES;
    }
    EXPECT_EQ(pre, plain);
    // The bytes of the three comments in c.c, 9 + 7 + 5. Checking the value as well rules out two
    // equal but wrong results.
    EXPECT_EQ(pre, 21u);
}

// A file's own line count: one more than its line ends, a CR LF one end and a lone CR one, also
// where a CR ends one piece of the text and its LF begins the next.
TEST(FileLines, LineEndsAsTheScannerCountsThem)
{
    struct Case {
        std::string text;
        std::uint32_t ends;
    };
    // In "\r\r\n\n" the ends are a lone CR, a CR LF pair and a lone LF, so 3. A line end behind a
    // backslash still counts, and neither a NUL nor the byte 0x1A stops the count.
    const Case cases[] = {
        {"", 0}, {"x", 0}, {"x\n", 1}, {"a\r\nb\r\n", 2}, {"a\rb\r", 2}, {"\r\r\n\n", 3}, {"a\\\nb\n", 2},
        {std::string("a\0\x1a\xff\n", 5), 1},
    };
    for (const Case& c : cases) {
        const auto* t = reinterpret_cast<const unsigned char*>(c.text.data());
        // Carries over from one piece to the next whether the text so far ended in a CR. For
        // "\r\n" split in the middle, the CR is counted in the first piece and the LF must then
        // add nothing.
        bool cr = false;
        EXPECT_EQ(cpp_count_line_ends(t, c.text.size(), &cr), c.ends) << c.text;
        // every split into two pieces counts the same
        for (std::size_t at = 0; at <= c.text.size(); ++at) {
            // Each split is a new text, so the flag of the previous one must not leak into it.
            cr = false;
            const std::uint32_t n = cpp_count_line_ends(t, at, &cr) + cpp_count_line_ends(t + at, c.text.size() - at, &cr);
            EXPECT_EQ(n, c.ends) << c.text << " split at " << at;
        }
    }
}

// Plain reading keeps an include file's text for the sources after it: a file changed between two
// reads is read again, whatever its length; a source is read from the file every time.
TEST_F(Preprocess, IncludeTextReadAgainOnceTheFileChanged)
{
    const int settle = g_fs_probe_settle_seconds;
    g_fs_probe_settle_seconds = -100000;  // every file counts as settled
    // Opens a file at a given include level and returns its whole text. Level 0 stands for a
    // source and higher levels for include files, and the level has to be set before
    // cpp_open_source is called.
    auto open_at = [&](std::uint32_t level, const std::string& name) {
        pop_all();
        g_include_level = level;
        FileContext* ctx = src_push_file(name);
        g_cur_file = ctx;
        EXPECT_TRUE(cpp_open_source(ctx, dir_ + "/" + name));
        // Brings the text into the context's memory buffer, where mem_text looks for it.
        src_load_whole(ctx);
        return mem_text();
    };
    write_file("k.h", "int one;\n");
    EXPECT_EQ(open_at(1, "k.h"), "int one;\n");
    // Opened again without a change, the file must give the same text.
    EXPECT_EQ(open_at(1, "k.h"), "int one;\n");
    write_file("k.h", "int two;\n");  // the same length
    // Both texts are 9 bytes long, so the file size alone couldn't reveal the change.
    EXPECT_EQ(open_at(1, "k.h"), "int two;\n");
    write_file("k.h", "int three;\n");
    EXPECT_EQ(open_at(2, "k.h"), "int three;\n");
    write_file("s.c", "int s;\n");
    EXPECT_EQ(open_at(0, "s.c"), "int s;\n");
    write_file("s.c", "int t;\n");
    EXPECT_EQ(open_at(0, "s.c"), "int t;\n");
    // The level and the settle time are globals that other tests use too, so both are put back.
    g_include_level = 0;
    g_fs_probe_settle_seconds = settle;
}
