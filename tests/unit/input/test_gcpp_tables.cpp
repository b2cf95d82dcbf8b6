// Tables and support of the GNU-derived preprocessor: the macro table, diagnostics with their
// "In file included from" lines, character classes, built-ins, command-line definitions,
// search directories, file names, output-buffer growth, the macro dump and dependency text.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "input/gnucpp/gcpp_internal.h"
#include "input/gnucpp/xmem_internal.h"

namespace {

// Lets string literals go to functions that take bytes. Nothing is copied, so the result lives
// only as long as the text passed in.
const GcppUchar* U(const char* s) { return reinterpret_cast<const GcppUchar*>(s); }

// Gives each test empty tables and default options. Cleaning up on both sides matters because the
// preprocessor keeps its state in globals: a test neither inherits entries nor leaves any behind.
class GcppTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Memory is released first and the state reset after it; tests that start over half-way
        // keep the same order.
        xmem_cleanup();
        gcpp_reset_run_state();
    }
    void TearDown() override
    {
        // Some tests install macros whose definitions are local variables of the test body. These
        // are gone by now, so the clean-up must not look into the definitions that the nodes point
        // to.
        xmem_cleanup();
        gcpp_reset_run_state();
    }
    // Level 0 main.c at line 3 includes a.h, which at line 5 includes b.h (now at line 7).
    void nested_includes()
    {
        g_gcpp_instack[0].fname = g_gcpp_instack[0].nominal_fname = "main.c";
        g_gcpp_instack[0].lineno = 3;
        g_gcpp_instack[1].fname = g_gcpp_instack[1].nominal_fname = "a.h";
        g_gcpp_instack[1].lineno = 5;
        g_gcpp_instack[2].fname = g_gcpp_instack[2].nominal_fname = "b.h";
        g_gcpp_instack[2].lineno = 7;
        // The depth is the index of the innermost level, so 2 means three open files.
        g_gcpp_indepth = 2;
        // One tick for each file entered. The tick now differs from the one of the last
        // diagnostic, which makes the next message list the includers.
        g_gcpp_input_file_stack_tick += 2;
    }
};

// Takes a plain function pointer, so the lambdas passed in cannot capture anything and use
// literals and globals. If f threw, the capture would stay open; tests that expect GcppExit
// therefore start and end the capture themselves.
std::string captured(void (*f)())
{
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

}  // namespace

// Each step multiplies by 4 and adds the next byte; the sum is cut to 31 bits before the remainder
// is taken. The last case depends on that cut: the remainder of the full 0xFFFFFFAB by 37 would be
// 33, not 11.
TEST_F(GcppTables, HashIsShiftAndAddOverUnsignedBytes)
{
    EXPECT_EQ(gcpp_hashf(U("A"), 1, 1403), 65u);
    EXPECT_EQ(gcpp_hashf(U("AB"), 2, 1403), 326u);   // 65*4 + 66
    EXPECT_EQ(gcpp_hashf(U("abc"), 3, 1403), 640u);  // (97*4 + 98)*4 + 99 = 2043
    EXPECT_EQ(gcpp_hashf(U("\xff"), 1, 61), 11u);    // 255, not -1
    // 16 bytes 0xFF: 255 * (4^16 - 1) / 3 = 85 * (2^32 - 1), which is -85 = 0xFFFFFFAB on 32 bits;
    // its low 31 bits are 2147483563 = 37 * 58040096 + 11.
    EXPECT_EQ(gcpp_hashf(U("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"), 16, 37),
              11u);
}

TEST_F(GcppTables, InstallLookupAndDeleteKeepTheChainNewestFirst)
{
    // Length -1 lets the function measure the name itself, up to the first character that cannot
    // belong to an identifier, so "FOO rest" is stored as FOO. Hash -1 lets it compute the chain
    // from the name.
    GcppHashNode* a1 = gcpp_install(U("FOO rest"), -1, GCPP_T_CONST, GcppHashValue{.cpval = "1"}, -1);
    EXPECT_EQ(a1->length, 3);
    EXPECT_STREQ(reinterpret_cast<char*>(a1->name), "FOO");
    GcppHashNode* a2 = gcpp_install(U("FOO"), 3, GCPP_T_CONST, GcppHashValue{.cpval = "2"}, -1);
    // The newer of two equal names hides the older. The look-up text is measured like an installed
    // name, so "+1" does not matter, while FO and FOOD differ from FOO in length.
    EXPECT_EQ(gcpp_lookup(U("FOO+1"), -1, -1), a2);
    EXPECT_EQ(gcpp_lookup(U("FO"), -1, -1), nullptr);
    EXPECT_EQ(gcpp_lookup(U("FOOD"), -1, -1), nullptr);

    // Three names of one chain: each new one becomes the head.
    const int h = static_cast<int>(gcpp_hashf(U("FOO"), 3, GCPP_HASHSIZE));
    // A hash that is passed in is used as it is. This puts BAR into FOO's chain, and the look-up
    // of BAR below has to pass the same h.
    GcppHashNode* b = gcpp_install(U("BAR"), 3, GCPP_T_CONST, GcppHashValue{.cpval = "3"}, h);
    EXPECT_EQ(g_gcpp_hashtab[h], b);
    EXPECT_EQ(b->next, a2);
    EXPECT_EQ(a2->next, a1);
    EXPECT_EQ(a1->prev, a2);
    EXPECT_EQ(gcpp_lookup(U("BAR"), 3, h), b);

    // With the newer FOO gone, the older one becomes visible again.
    gcpp_delete_macro(a2);  // from the middle
    EXPECT_EQ(b->next, a1);
    EXPECT_EQ(a1->prev, b);
    EXPECT_EQ(gcpp_lookup(U("FOO"), -1, -1), a1);
    gcpp_delete_macro(b);   // the head: the chain header moves on
    EXPECT_EQ(g_gcpp_hashtab[h], a1);
    EXPECT_EQ(a1->prev, nullptr);
    gcpp_delete_macro(a1);
    EXPECT_EQ(g_gcpp_hashtab[h], nullptr);
    EXPECT_EQ(gcpp_lookup(U("FOO"), -1, -1), nullptr);
}

TEST_F(GcppTables, DiagnosticsNameTheIncludersOnceAfterEachStackChange)
{
    nested_includes();
    // Includers are listed from the inside out, each with the line it had reached, and the message
    // takes the file and line of the innermost level.
    EXPECT_EQ(captured([] { gcpp_error("bad %s", "thing"); }),
              "In file included from a.h:5,\n"
              "                 from main.c:3:\n"
              "b.h:7: bad thing\n");
    // The tick has not moved since the last message, so the listing is left out.
    EXPECT_EQ(captured([] { gcpp_error("again"); }), "b.h:7: again\n");
    EXPECT_EQ(g_gcpp_errors, 2);

    // A macro level above the file: the position stays the file's.
    g_gcpp_instack[3] = GcppFileBuffer{};
    g_gcpp_instack[3].lineno = 1;
    g_gcpp_indepth = 3;
    // On a macro level the line passed in is ignored and that of the nearest file below, 7, is
    // returned. With a file on top, as further down, the argument 99 comes back unchanged.
    EXPECT_EQ(gcpp_line_for_error(99), 7);
    EXPECT_EQ(captured([] { gcpp_warning("w %d%%", 1); }), "b.h:7: warning: w 1%\n");
    g_gcpp_indepth = 2;
    EXPECT_EQ(gcpp_line_for_error(99), 99);

    // Changing the depth by hand does not count as a change of the stack, so the tick is moved
    // here as well.
    ++g_gcpp_input_file_stack_tick;  // the stack changed: the listing comes again
    g_gcpp_indepth = 1;
    EXPECT_EQ(captured([] { gcpp_error_with_line(2, "x"); }),
              "In file included from main.c:3:\na.h:2: x\n");
}

TEST_F(GcppTables, WarningFormsAndTheirCounting)
{
    nested_includes();
    // Marks the includers as already listed, so each text below is the bare message.
    g_gcpp_last_error_tick = g_gcpp_input_file_stack_tick;
    EXPECT_EQ(captured([] { gcpp_warning_with_line(0, "m"); }), "b.h: warning: m\n");
    EXPECT_EQ(captured([] { gcpp_warning_with_line(9, "m"); }), "b.h:9: warning: m\n");
    EXPECT_EQ(captured([] { gcpp_pedwarn("p"); }), "b.h:7: warning: p\n");
    EXPECT_EQ(captured([] { gcpp_pedwarn_with_file_and_line("x.c", 4, "f"); }), "x.c:4: warning: f\n");
    EXPECT_EQ(captured([] { gcpp_pedwarn_with_file_and_line(nullptr, 4, "f"); }), "warning: f\n");
    EXPECT_EQ(g_gcpp_errors, 0);

    // A warning now adds to the error count.
    g_gcpp_opt.warnings_are_errors = 1;
    captured([] { gcpp_warning("m"); });
    EXPECT_EQ(g_gcpp_errors, 1);

    // Suppression is decided before counting: although warnings still count as errors here, the
    // total stays at 1.
    g_gcpp_opt.inhibit_warnings = 1;
    EXPECT_EQ(captured([] { gcpp_warning("m"); }), "");
    EXPECT_EQ(captured([] { gcpp_pedwarn("m"); }), "");
    EXPECT_EQ(g_gcpp_errors, 1);

    g_gcpp_opt.pedantic_errors = 1;  // pedantic warnings become errors, even with -w
    EXPECT_EQ(captured([] { gcpp_pedwarn("p"); }), "b.h:7: p\n");
    EXPECT_EQ(captured([] { gcpp_pedwarn_with_line(2, "p"); }), "b.h:2: p\n");
    EXPECT_EQ(captured([] { gcpp_pedwarn_with_file_and_line("x.c", 4, "f"); }), "x.c:4: f\n");
    // The three pedantic messages each counted as an error, taking the total from 1 to 4.
    EXPECT_EQ(g_gcpp_errors, 4);
}

TEST_F(GcppTables, SystemErrorTextsAndRunEnds)
{
    nested_includes();
    g_gcpp_last_error_tick = g_gcpp_input_file_stack_tick;
    EXPECT_EQ(captured([] {
                  errno = ENOENT;
                  gcpp_error_from_errno("foo.h");
              }),
              "b.h:7: foo.h: No such file or directory\n");
    // Numbers outside the system's table, above or below it, get a fixed text, so the caller has
    // something to print in either case.
    EXPECT_STREQ(gcpp_my_strerror(99999), "undocumented I/O error");
    EXPECT_STREQ(gcpp_my_strerror(-1), "undocumented I/O error");

    g_gcpp_progname = "RODOVI";
    ::testing::internal::CaptureStderr();
    // A fatal message carries the program name and not the position b.h:7, although files are
    // open. It is written before the exception ends the run.
    EXPECT_THROW(gcpp_fatal("Usage: %s [switches] input output", "RODOVI"), GcppExit);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "RODOVI: Usage: RODOVI [switches] input output\n");
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(gcpp_memory_full(), GcppExit);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "RODOVI: Memory exhausted.\n");
    errno = EACCES;
    EXPECT_EQ(captured([] { gcpp_perror_with_name("out.II"); }), "RODOVI: out.II: Permission denied\n");
}

TEST_F(GcppTables, NoPositionWithoutAFileLevel)
{
    EXPECT_EQ(captured([] { gcpp_error("e"); }), "e\n");
    EXPECT_EQ(captured([] { gcpp_warning("w"); }), "warning: w\n");
    // Without an open file there is no line to report, so the answer is 0 and not the 5 passed in.
    EXPECT_EQ(gcpp_line_for_error(5), 0);
}

TEST_F(GcppTables, CharacterClassesAreCLocaleOverUnsignedBytes)
{
    for (int c = 0; c < 256; ++c) {
        // The expected classes are spelled out as ranges, because the <cctype> functions would
        // follow the locale. The dollar sign counts as a letter by default.
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        bool digit = c >= '0' && c <= '9';
        bool hor = c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
        EXPECT_EQ(g_gcpp_is_idstart[c] != 0, letter) << c;
        EXPECT_EQ(g_gcpp_is_idchar[c] != 0, letter || digit) << c;
        EXPECT_EQ(g_gcpp_is_hor_space[c] != 0, hor) << c;
        // Newline is the one character that is white space but not horizontal white space.
        EXPECT_EQ(g_gcpp_is_space[c] != 0, hor || c == '\n') << c;
    }
    EXPECT_STREQ(g_gcpp_char_name['\v'], "vertical tab");
    EXPECT_STREQ(g_gcpp_char_name['\f'], "formfeed");
    EXPECT_STREQ(g_gcpp_char_name['\r'], "carriage return");
    g_gcpp_opt.dollars_in_ident = 0;
    // The option alone changes nothing; the tables must be built again, and this has to clear the
    // entries for '$' that an earlier build set.
    gcpp_initialize_char_syntax();
    EXPECT_FALSE(g_gcpp_is_idchar['$']);
    EXPECT_FALSE(g_gcpp_is_idstart['$']);
}

TEST_F(GcppTables, BuiltinsAreInstalledWithTheirTypes)
{
    // Some of these names get a type of their own in place of a stored text; those of type
    // GCPP_T_CONST carry their text in cpval.
    gcpp_initialize_builtins(&g_gcpp_instack[0], &g_gcpp_outbuf);
    const struct {
        const char* name;
        int type;
    } expected[] = {{"__LINE__", GCPP_T_SPECLINE},         {"__DATE__", GCPP_T_DATE},
                    {"__FILE__", GCPP_T_FILE},             {"__BASE_FILE__", GCPP_T_BASE_FILE},
                    {"__INCLUDE_LEVEL__", GCPP_T_INCLUDE_LEVEL},
                    {"__SIZE_TYPE__", GCPP_T_SIZE_TYPE},   {"__PTRDIFF_TYPE__", GCPP_T_PTRDIFF_TYPE},
                    {"__WCHAR_TYPE__", GCPP_T_WCHAR_TYPE},
                    {"__USER_LABEL_PREFIX__", GCPP_T_USER_LABEL_PREFIX_TYPE},
                    {"__REGISTER_PREFIX__", GCPP_T_REGISTER_PREFIX_TYPE},
                    {"__IMMEDIATE_PREFIX__", GCPP_T_IMMEDIATE_PREFIX_TYPE},
                    {"__TIME__", GCPP_T_TIME},             {"__HAVE_BUILTIN_SETJMP__", GCPP_T_CONST}};
    for (const auto& e : expected) {
        GcppHashNode* hp = gcpp_lookup(U(e.name), -1, -1);
        ASSERT_NE(hp, nullptr) << e.name;
        EXPECT_EQ(hp->type, e.type) << e.name;
    }
    EXPECT_STREQ(gcpp_lookup(U("__HAVE_BUILTIN_SETJMP__"), -1, -1)->value.cpval, "1");
    // These names are not part of the built-in table. __OBJC__ joins it only when the option is
    // set, as the second half shows.
    for (const char* absent : {"__OBJC__", "__STDC__", "__GNUC__", "__VERSION__"})
        EXPECT_EQ(gcpp_lookup(U(absent), -1, -1), nullptr) << absent;

    xmem_cleanup();
    gcpp_reset_run_state();
    // Set after the reset, which would otherwise put the option back to its default.
    g_gcpp_opt.objc = 1;
    gcpp_initialize_builtins(&g_gcpp_instack[0], &g_gcpp_outbuf);
    ASSERT_NE(gcpp_lookup(U("__OBJC__"), -1, -1), nullptr);
    EXPECT_EQ(gcpp_lookup(U("__OBJC__"), -1, -1)->type, GCPP_T_CONST);
}

TEST_F(GcppTables, TimestampKeepsItsOwnCopy)
{
    const std::tm* t = gcpp_timestamp();
    // A copy by value, to compare with after the library has been made to convert another time.
    const std::tm saved = *t;
    std::time_t epoch = 0;
    // The standard lets gmtime and localtime return the same static object and overwrite it on
    // each call. A time stamp that merely kept the library's pointer would now read as 1970.
    std::tm* shared = std::gmtime(&epoch);  // the library's shared conversion result
    (void)std::localtime(&epoch);
    ASSERT_NE(shared, t);
    EXPECT_EQ(gcpp_timestamp(), t);
    EXPECT_EQ(t->tm_year, saved.tm_year);
    EXPECT_EQ(t->tm_yday, saved.tm_yday);
    // The seconds must agree as well, so the second call may not read the clock again.
    EXPECT_EQ(t->tm_sec, saved.tm_sec);
    // tm_year counts from 1900, so 100 stands for the year 2000.
    EXPECT_GE(t->tm_year, 100);  // not the epoch
}

TEST_F(GcppTables, MalformedCommandLineDefinitionsAreRefused)
{
    g_gcpp_instack[0].fname = g_gcpp_instack[0].nominal_fname = "m.c";
    // Opens level 0 as the main file with line still 0, which is where the "m.c:0:" in the
    // messages comes from.
    g_gcpp_indepth = 0;
    const struct {
        const char* text;
        // The refused texts have no name, a name that starts with a digit, a stray character after
        // the name, and a parameter list that is not closed. An empty value and an equals sign
        // inside a string are both accepted.
        const char* messages;
    } defs[] = {
        {"=1", "m.c:0: malformed option `-D =1'\n"},
        {"1X", "m.c:0: malformed option `-D 1X'\n"},
        {"X-1", "m.c:0: malformed option `-D X-1'\n"},
        {"F(a", "m.c:0: malformed option `-D F(a'\n"},
        {"X", ""},
        {"Y=", ""},
        {"F(a, b)=a+b", ""},
        {"S=\"a=b\"", ""},
    };
    for (const auto& d : defs) {
        const auto live = xmem_live_count();
        ::testing::internal::CaptureStderr();
        gcpp_make_definition(d.text);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), d.messages) << d.text;
        // A definition is processed on a temporary level above the main file, which must be gone
        // again whether or not the text was accepted.
        EXPECT_EQ(g_gcpp_indepth, 0) << d.text;
        // A refused option releases its temporary texts; an accepted one stays in the table.
        if (*d.messages) {
            EXPECT_EQ(xmem_live_count(), live) << d.text;
        }
    }
    const struct {
        const char* text;
        // A bare "machine" is a valid name, so it passes the check of the option and fails only
        // when processed as an #assert. Its message therefore names the temporary level
        // *Initialization*, while the two others are refused earlier, at m.c:0.
        const char* messages;
    } asserts[] = {
        {"machine(x86)", ""},
        {"machine (x86)", ""},
        {"machine", "*Initialization*:1: missing token-sequence in `#assert'\n"},
        {"1m(x)", "m.c:0: malformed option `-A 1m(x)'\n"},
        {"m x", "m.c:0: malformed option `-A m x'\n"},
    };
    for (const auto& a : asserts) {
        const auto live = xmem_live_count();
        ::testing::internal::CaptureStderr();
        gcpp_make_assertion("-A", a.text);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), a.messages) << a.text;
        EXPECT_EQ(g_gcpp_indepth, 0) << a.text;
        if (*a.messages) {
            EXPECT_EQ(xmem_live_count(), live) << a.text;
        }
    }
    // Four refused definitions and three refused assertions.
    EXPECT_EQ(g_gcpp_errors, 7);
}

TEST_F(GcppTables, SimplifiedFileNames)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a//b", "a/b"},  {"//a", "//a"},     {"///a", "/a"},   {"./a", "a"},
        {"a/./b", "a/b"}, {"a/.", "a"},       {"a/", "a"},      {"a///", "a"},
        {"/", "/"},       {".", "."},         {"/.", "/"},      {"./", ""},
        {"a/../b", "a/../b"}, {"././x/./", "x"}, {"", ""},      {"dir/.hidden", "dir/.hidden"},
    };
    for (const auto& c : cases) {
        std::string buf = c.in;
        // The name is rewritten in place and can only get shorter. The string object still has its
        // old size afterwards, so the result is read up to its terminator.
        std::size_t n = gcpp_simplify_filename(buf.data());
        EXPECT_STREQ(buf.c_str(), c.out) << c.in;
        EXPECT_EQ(n, std::strlen(c.out)) << c.in;
    }
    // Slash, backslash and the colon of a drive all end the directory part, and the last one found
    // decides.
    EXPECT_STREQ(gcpp_base_name("c:x.c"), "x.c");
    EXPECT_STREQ(gcpp_base_name("a/b\\c.h"), "c.h");
    EXPECT_STREQ(gcpp_base_name("a\\b/c.h"), "c.h");
    EXPECT_STREQ(gcpp_base_name("plain"), "plain");
    EXPECT_TRUE(gcpp_absolute_filename("/x"));
    EXPECT_TRUE(gcpp_absolute_filename("\\x"));
    EXPECT_TRUE(gcpp_absolute_filename("c:/x"));
    // A drive letter alone is not enough: without a slash after the colon, the name depends on the
    // current directory of that drive.
    EXPECT_FALSE(gcpp_absolute_filename("c:x"));
    EXPECT_FALSE(gcpp_absolute_filename("x/y"));
}

TEST_F(GcppTables, SearchDirectoriesFromOptions)
{
    char tmpl[] = "/tmp/gcpp_dirs_XXXXXX";
    // Real directories are needed, since one that does not exist is not turned into an entry.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string root = tmpl;
    ASSERT_EQ(mkdir((root + "/sub").c_str(), 0700), 0);

    GcppIncludeDir* d1 = gcpp_new_include_prefix(nullptr, "", (root + "//sub/./").c_str());
    ASSERT_NE(d1, nullptr);
    // The name is simplified and then given a single slash at the end, so that a file name can be
    // appended directly.
    EXPECT_EQ(std::string(d1->fname), root + "/sub/");
    EXPECT_EQ(d1->c_system_include_path, 0);
    EXPECT_EQ(d1->next, nullptr);
    GcppIncludeDir* dot = gcpp_new_include_prefix(nullptr, nullptr, ".");
    ASSERT_NE(dot, nullptr);
    // The current directory becomes an empty prefix, so files found there are named without "./".
    EXPECT_STREQ(dot->fname, "");
    // The prefix is put before the name without a separator; the slash has to be part of the
    // prefix.
    GcppIncludeDir* pre = gcpp_new_include_prefix(nullptr, (root + "/").c_str(), "sub");
    ASSERT_NE(pre, nullptr);
    EXPECT_EQ(std::string(pre->fname), root + "/sub/");

    EXPECT_EQ(gcpp_new_include_prefix(nullptr, "", ""), nullptr);
    // A missing directory is skipped without a message.
    EXPECT_EQ(captured([] { (void)gcpp_new_include_prefix(nullptr, "", "/nonexistent/dir/x"); }), "");
    EXPECT_EQ(gcpp_new_include_prefix(nullptr, "", "/nonexistent/dir/x"), nullptr);
    // The same directory right after itself is dropped, and becomes the bracket start.
    EXPECT_EQ(gcpp_new_include_prefix(d1, "", (root + "/sub").c_str()), nullptr);
    EXPECT_EQ(g_gcpp_first_bracket_include, d1);
    // Cleared so that the check after the appends shows a value set by them and not the one left
    // from here.
    g_gcpp_first_bracket_include = nullptr;

    ::testing::internal::CaptureStderr();
    EXPECT_THROW(gcpp_new_include_prefix(nullptr, "", nullptr), GcppExit);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Directory name missing after command line option"),
              std::string::npos);

    // Links a chain of two by hand, as the append expects: it takes the first and the last entry
    // of a chain that is already connected.
    d1->next = dot;
    g_gcpp_max_include_len = 0;
    gcpp_append_include_chain(d1, dot);
    // An empty chain changes nothing, so the next append still continues after dot.
    gcpp_append_include_chain(nullptr, nullptr);
    gcpp_append_include_chain(pre, pre);
    EXPECT_EQ(g_gcpp_include, d1);
    EXPECT_EQ(g_gcpp_first_bracket_include, d1);
    EXPECT_EQ(g_gcpp_last_include, pre);
    EXPECT_EQ(dot->next, pre);
    EXPECT_EQ(pre->next, nullptr);
    // The longest prefix is the root followed by "/sub/", five characters more.
    EXPECT_EQ(g_gcpp_max_include_len, static_cast<int>(root.size() + 5));

    // The inner directory goes first, because rmdir removes only empty ones.
    rmdir((root + "/sub").c_str());
    rmdir(root.c_str());
}

TEST_F(GcppTables, OutputBufferGrowth)
{
    GcppFileBuffer ob{};
    ob.length = 10;
    // The buffer must come from xmem_malloc, since growing it resizes the block and the last check
    // looks up its recorded size.
    ob.buf = ob.bufp = static_cast<GcppUchar*>(xmem_malloc(10));
    std::memcpy(ob.buf, "abcdefgh", 8);
    ob.bufp = ob.buf + 8;
    gcpp_grow_outbuf(&ob, 1);  // 2 bytes free, more than 1: nothing to do
    EXPECT_EQ(ob.length, 10);
    // Room equal to the request is not enough: 2 bytes are free and 2 are wanted, so it grows. The
    // new size is the larger of twice the old one and the used part plus one and a half times the
    // request.
    gcpp_grow_outbuf(&ob, 2);  // twice the size (20) beats 8 + 3
    EXPECT_EQ(ob.length, 20);
    // The block may have moved, so the write position is checked as an offset from its new start.
    EXPECT_EQ(ob.bufp - ob.buf, 8);
    EXPECT_EQ(std::memcmp(ob.buf, "abcdefgh", 8), 0);
    gcpp_grow_outbuf(&ob, 100);  // 8 + 150 beats 40
    EXPECT_EQ(ob.length, 158);
    EXPECT_EQ(std::memcmp(ob.buf, "abcdefgh", 8), 0);
    EXPECT_EQ(xmem_find(ob.buf)->size, 158u);
}

namespace {

// The text and its size are reliable only after the stream is flushed or closed, so fclose comes
// before the string is built. The stream's buffer comes from malloc and is released with free,
// outside the xmem blocks.
std::string dump(GcppHashNode* hp)
{
    char* text = nullptr;
    std::size_t size = 0;
    FILE* f = open_memstream(&text, &size);
    gcpp_dump_single_macro(hp, f);
    std::fclose(f);
    std::string out(text, size);
    std::free(text);
    return out;
}

// The node points to the caller's definition, so that must outlive each use of the macro.
GcppHashNode* macro(const char* name, GcppDefinition* d)
{
    return gcpp_install(U(name), -1, GCPP_T_MACRO, GcppHashValue{.defn = d}, -1);
}

}  // namespace

TEST_F(GcppTables, MacroDumpRestoresTheSpellingOfTheOperators)
{
    // #define F(a, b) a##b + #a
    GcppReflist r3{nullptr, GCPP_SHARP_TOKEN, 0, 0, 0, 3, 0};
    // Built from last to first, since each reference points to the next. A reference holds the
    // number of body characters written before it and the index of its parameter: a, then b right
    // after it, then the three characters " + " and a again.
    GcppReflist r2{&r3, 0, GCPP_SHARP_TOKEN, 0, 0, 0, 1};
    GcppReflist r1{&r2, 0, 0, GCPP_SHARP_TOKEN, 0, 0, 0};
    GcppUchar body1[] = " + ";
    GcppUchar names[] = "a, b";
    GcppDefinition f{2, 3, 0, body1, 1, "x.c", 0, &r1, names};
    // The paste is recorded on both of its sides, after a and before b, yet is written once.
    EXPECT_EQ(dump(macro("F", &f)), "#define F(a, b) a##b + #a\n");

    // The spellings with white space: "a ## b", "# a", and %: forms.
    r1.raw_after = GCPP_WHITE_SHARP_TOKEN;
    r2.raw_before = GCPP_WHITE_SHARP_TOKEN;
    r3.stringify = GCPP_WHITE_SHARP_TOKEN;
    EXPECT_EQ(dump(macro("F", &f)), "#define F(a, b) a ## b + # a\n");
    r1.raw_after = GCPP_PERCENT_COLON_TOKEN;
    r2.raw_before = GCPP_PERCENT_COLON_TOKEN;
    r3.stringify = GCPP_WHITE_PERCENT_COLON_TOKEN;
    EXPECT_EQ(dump(macro("F", &f)), "#define F(a, b) a%:%:b + %: a\n");

    // A paste before a name that does not follow a paste is written in full.
    GcppReflist p1{nullptr, 0, GCPP_WHITE_SHARP_TOKEN, 0, 0, 1, 0};
    GcppUchar body2[] = "x+";
    GcppUchar one[] = "v";
    GcppDefinition g{1, 2, 0, body2, 1, "x.c", 0, &p1, one};
    // One body character, "x", goes before the parameter; what is left of the body, "+", follows
    // the last reference. The recorded white space comes out as the blank after ##.
    EXPECT_EQ(dump(macro("G", &g)), "#define G(v) x## v+\n");

    // Object-like: newline marks are left out, literals are written as they stand.
    GcppUchar body3[] = "(1\n +\n-'\\n' \"a\nb\")";
    // An argument count of -1 means object-like, so no parentheses are written; the count 0
    // further down gives empty ones. The length leaves out the terminator of the array.
    GcppDefinition o{-1, static_cast<std::int32_t>(sizeof body3 - 1), 0, body3, 1, "x.c", 0, nullptr, nullptr};
    // The newline inside the string literal is part of its text and stays, while the two outside
    // literals disappear.
    EXPECT_EQ(dump(macro("O", &o)), "#define O (1 +-'\\n' \"a\nb\")\n");

    GcppDefinition e{0, 0, 0, body1, 1, "x.c", 0, nullptr, nullptr};
    // The length is 0, so nothing of body1 is written, but the blank after the name remains.
    EXPECT_EQ(dump(macro("E", &e)), "#define E() \n");
}

TEST_F(GcppTables, DumpAllWritesOnlyMacrosChainByChain)
{
    GcppUchar b1[] = "1";
    GcppDefinition d{-1, 1, 0, b1, 1, "x.c", 0, nullptr, nullptr};
    gcpp_initialize_builtins(&g_gcpp_instack[0], &g_gcpp_outbuf);
    macro("B", &d);  // chain 66
    macro("A", &d);  // chain 65
    const int h = static_cast<int>(gcpp_hashf(U("A"), 1, GCPP_HASHSIZE));
    // The hash passed in places Z1 in front of A in the same chain.
    gcpp_install(U("Z1"), 2, GCPP_T_MACRO, GcppHashValue{.defn = &d}, h);  // head of chain 65
    char* text = nullptr;
    std::size_t size = 0;
    g_gcpp_out_file = open_memstream(&text, &size);
    gcpp_dump_all_macros();
    std::fclose(g_gcpp_out_file);
    g_gcpp_out_file = stdout;
    // Chains are written by rising index and each from its head, so the result is not the order of
    // installation, which was B, A, Z1. The built-ins sit in the same table but are not of the
    // macro type and are left out.
    EXPECT_EQ(std::string(text, size), "#define Z1 1\n#define A 1\n#define B 1\n");
    std::free(text);
}

TEST_F(GcppTables, DependencyTextBreaksLongLines)
{
    const std::string a50(50, 'a');
    const std::string a_h = a50 + ".h";
    gcpp_deps_output("", ' ');
    // An empty name adds nothing, not even its separator.
    EXPECT_EQ(g_gcpp_deps_size, 0);
    gcpp_deps_output("main.o", ':');
    gcpp_deps_output("main.c", ' ');
    // A colon goes after its name, a blank in front of it. That makes 14 characters: "main.o:", a
    // blank and "main.c".
    EXPECT_STREQ(g_gcpp_deps_buffer, "main.o: main.c");
    EXPECT_EQ(g_gcpp_deps_column, 14);
    gcpp_deps_output(a_h.c_str(), ' ');  // column 14 + 52 = 66: still fits
    EXPECT_EQ(g_gcpp_deps_column, 67);
    gcpp_deps_output("b.h", ' ');        // 67 + 3 = 70 > 69: a new line, the blank dropped
    EXPECT_EQ(std::string(g_gcpp_deps_buffer), "main.o: main.c " + a_h + " \\\n b.h");
    // The new line begins with a blank, so b.h ends in column 4.
    EXPECT_EQ(g_gcpp_deps_column, 4);
    EXPECT_EQ(g_gcpp_deps_size, static_cast<int>(std::strlen(g_gcpp_deps_buffer)));
    // Forces the buffer to grow many times. The size counts the text without its terminator and
    // must stay below the allocated size, so that the terminator has room.
    for (int i = 0; i < 200; ++i) gcpp_deps_output(a_h.c_str(), ' ');
    EXPECT_EQ(g_gcpp_deps_size, static_cast<int>(std::strlen(g_gcpp_deps_buffer)));
    EXPECT_LT(g_gcpp_deps_size, g_gcpp_deps_allocated_size);
}

TEST_F(GcppTables, ResetLeavesNothingOfTheLastRun)
{
    gcpp_install(U("LEFT"), -1, GCPP_T_CONST, GcppHashValue{.cpval = "1"}, -1);
    g_gcpp_opt.pedantic = 1;
    g_gcpp_opt.dollars_in_ident = 0;
    gcpp_initialize_char_syntax();
    g_gcpp_errors = 3;
    // Leaves the tick two ahead of the last diagnostic. The reset has to bring both together
    // again, or the message below would list m.c as an includer.
    nested_includes();  // the stack changed after the last listing
    xmem_cleanup();
    gcpp_reset_run_state();
    // A command-line definition's level above the main file at start-up: no include listing.
    g_gcpp_instack[0].fname = g_gcpp_instack[0].nominal_fname = "m.c";
    g_gcpp_instack[1].fname = g_gcpp_instack[1].nominal_fname = "*Initialization*";
    g_gcpp_instack[1].lineno = 1;
    g_gcpp_indepth = 1;
    EXPECT_EQ(captured([] { gcpp_error("e"); }), "*Initialization*:1: e\n");
    g_gcpp_indepth = -1;
    g_gcpp_errors = 0;
    EXPECT_EQ(gcpp_lookup(U("LEFT"), -1, -1), nullptr);
    EXPECT_EQ(g_gcpp_errors, 0);
    EXPECT_EQ(g_gcpp_indepth, -1);
    EXPECT_EQ(g_gcpp_opt.pedantic, 0);
    // These defaults are not zero, so clearing the options would not be enough for a reset.
    EXPECT_EQ(g_gcpp_opt.no_precomp, 1);
    EXPECT_EQ(g_gcpp_opt.warn_import, 1);
    EXPECT_EQ(g_gcpp_opt.cplusplus_comments, 1);
    EXPECT_EQ(g_gcpp_opt.no_trigraphs, 1);
    // The tables were built without '$' above, so the reset must rebuild them and not only restore
    // the option.
    EXPECT_TRUE(g_gcpp_is_idchar['$']);
    EXPECT_EQ(g_gcpp_out_file, stdout);
    EXPECT_STREQ(g_gcpp_wchar_type, "int");
}

TEST_F(GcppTables, LookupsAgreeWithTheChainAfterManyInstallsAndDeletes)
{
    // 301 names installed twice into one chain, then every second node deleted (one of each
    // name's two nodes): each look-up must
    // give the first node of that name in chain order, as a walk of the chain would.
    const int h = 7;
    std::vector<GcppHashNode*> nodes;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 301; ++i) {
            std::string name = "N" + std::to_string(i);
            // The name ends with each pass of the loop, so a node must hold its own copy. The
            // fixed h gathers all 602 nodes in one chain, whatever their names would hash to.
            nodes.push_back(gcpp_install(U(name.c_str()), -1, GCPP_T_CONST, GcppHashValue{.cpval = "1"}, h));
        }
    // The two nodes of name i sit at i and 301 + i. As 301 is odd, exactly one of them has an even
    // index: names with an even number lose their older node, those with an odd number the newer
    // one.
    for (std::size_t i = 0; i < nodes.size(); i += 2) gcpp_delete_macro(nodes[i]);
    for (int i = 0; i < 301; ++i) {
        std::string name = "N" + std::to_string(i);
        GcppHashNode* walk = nullptr;
        for (GcppHashNode* hp = g_gcpp_hashtab[h]; hp && !walk; hp = hp->next)
            if (std::string(reinterpret_cast<char*>(hp->name)) == name) walk = hp;
        EXPECT_EQ(gcpp_lookup(U(name.c_str()), -1, h), walk) << name;
        EXPECT_NE(walk, nullptr) << name;
        // The chain is part of the question: a name installed under h must not be found under
        // another hash.
        EXPECT_EQ(gcpp_lookup(U(name.c_str()), -1, h + 1), nullptr) << name;
    }
}
