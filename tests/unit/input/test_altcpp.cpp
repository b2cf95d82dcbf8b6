// The alternative preprocessor: #if arithmetic, macro definitions and expansions, the character
// reader (trigraphs, digraphs, splices, comments), directives, markers and include searches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <regex>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/paths.h"
#include "input/altcpp/altcpp.h"
#include "input/altcpp/pp_internal.h"

namespace {

using Args = std::vector<std::string>;

// Checks the preprocessor by exact text: what a source expands to, which messages are printed and
// which line markers the output carries. The fixture moves into a new directory under /tmp; run
// writes the source there, calls pp_run in the test process with standard output captured, and
// hands back messages, output and result. text_of builds on run and strips the markers, while
// line_of reads those markers to find the source line of a word. Expressions need no files, so
// eval goes straight to pp_eval_string and its tests do without the fixture.
class AltCpp : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = current_directory();
        char tmpl[] = "/tmp/vwalt-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        ASSERT_EQ(change_directory(tmpl), 0);
        // dir_ is asked for after the move rather than copied from tmpl, because expected messages
        // and markers are compared with it character by character and need the spelling that
        // current_directory gives.
        dir_ = current_directory();
    }
    void TearDown() override
    {
        // The old directory is restored first, since later tests share this process and would
        // otherwise start in a directory that has been removed.
        change_directory(old_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void write(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string read(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Preprocesses SOURCE (written as m.c) with ARGS; the .II text goes to OUT, the messages to
    // MESSAGES.
    int run(const std::string& source, const Args& args = {}, std::string* messages = nullptr,
            std::string* out = nullptr)
    {
        write("m.c", source);
        Args all = {"RODOVI"};
        all.insert(all.end(), args.begin(), args.end());
        // The source goes in by its full path, which is why messages, markers and __FILE__ are
        // expected to show dir_ + "/m.c". The output name stays relative to the working directory.
        all.push_back(dir_ + "/m.c");
        all.push_back("m.II");
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Messages are taken from standard output. The capture is ended straight after the call,
        // whether or not the caller wants the text, so that the next run can start its own.
        testing::internal::CaptureStdout();
        int r = pp_run(static_cast<int>(all.size()), argv.data());
        std::string m = testing::internal::GetCapturedStdout();
        if (messages) *messages = m;
        if (out) *out = read("m.II");
        return r;
    }
    // The text lines of a run: marker lines and empty lines dropped, and the blank that follows
    // every expansion at the end of a line.
    std::string text_of(const std::string& source, const Args& args = {}, std::string* messages = nullptr)
    {
        std::string out;
        // The result of the run is dropped here, so a test that cares about success or failure has
        // to call run itself.
        run(source, args, messages, &out);
        std::istringstream in(out);
        std::string line, text;
        while (std::getline(in, line)) {
            if (line.empty() || line.rfind("#line", 0) == 0 || line.rfind("#pragma includefile", 0) == 0 ||
                line.rfind("#pragma fileend", 0) == 0)
                continue;
            while (!line.empty() && line.back() == ' ') line.pop_back();
            // The separator goes in front of a line once there is text before it, so the result
            // has no newline at its end and expected strings are written without one.
            if (!text.empty()) text += '\n';
            text += line;
        }
        return text;
    }
    // Gives the start of a message about a line of m.c, up to the blank before "warning:" or
    // "error:". It holds for the file that run writes, not for an included header.
    std::string where(int line) const { return "preprocessor: " + dir_ + "/m.c(" + std::to_string(line) + "): "; }
    // The line of the file that the .II text OUT gives to its first output line holding WORD,
    // counted as a reader of the markers counts: "#line N" makes the next line N, a marker
    // pragma takes no line, every other line one.
    static std::uint32_t line_of(const std::string& out, const std::string& word)
    {
        std::istringstream in(out);
        std::string line;
        std::uint32_t n = 1;
        while (std::getline(in, line)) {
            if (line.rfind("#line ", 0) == 0) {
                n = static_cast<std::uint32_t>(std::stoul(line.substr(6)));
                continue;
            }
            if (line.rfind("#pragma ", 0) == 0) continue;
            // The word is looked for after the marker checks, so a file name inside a marker
            // cannot match.
            if (line.find(word) != std::string::npos) return n;
            ++n;
        }
        // 0 means that the word was not found, which cannot be mistaken for a line because
        // counting starts at 1.
        return 0;
    }
    std::string old_, dir_;
};

// Evaluates EXPR as an #if line; MESSAGES receives what was printed.
std::int32_t eval(const std::string& expr, const Args& options = {}, std::string* messages = nullptr)
{
    testing::internal::CaptureStdout();
    std::int32_t v = pp_eval_string(expr, options);
    std::string m = testing::internal::GetCapturedStdout();
    if (messages) *messages = m;
    return v;
}

}  // namespace

// Pins the evaluator to 32-bit signed arithmetic: 0xFFFFFFFF reads as -1 and 0x7fffffff + 1 wraps
// to INT32_MIN. INT32_MIN divided by -1 must give INT32_MIN with remainder 0; a plain C++ division
// would be undefined there and may stop the process. Both the value and the printed text are
// checked, as a right value with a stray warning is also a failure.
TEST(AltCppEval, ExpressionValues)
{
    struct Case {
        const char* expr;
        // Rows with an error expect 1, and rows with a fatal option error expect -99999. A warning
        // goes with a value of its own, such as 0 for 1 / 0 or 4 for sizeof(unsigned).
        std::int32_t value;
        const char* message;  // part of what is printed; "" when nothing may be printed
        // Options change the outcome of the same expression. With -S0,1,2,2,4,4,8,10 a long double
        // has size 10 instead of 8, -S*2,4 makes char * 2 instead of 4, and -W silences the
        // warning about an undefined name.
        Args options;
    };
    // Some values need a second look. Shift counts act modulo 32, so 1 << 33 is 1 << 1 = 2 and 1
    // >> 32 stays 1. 'ab' is 0x61 * 256 + 0x62 = 0x6162. Macros are replaced as text, so X * 2
    // with X as 3+4 is 3 + 4 * 2 = 11, and (X) * 2 is 14. An operand that && , || or ?: does not
    // choose must stay silent, hence 0 && 1 / 0 prints no divide warning.
    const std::vector<Case> cases = {
        {"1 | 1 ^ 1", 1, "", {}},
        {"2 + 3 * 4 == 14", 1, "", {}},
        {"-1 >> 1", -1, "", {}},
        {"1 << 33", 2, "", {}},
        {"1 >> 32", 1, "", {}},
        {"'ab'", 0x6162, "warning: multi-byte constant 'b' isn't portable", {}},
        {"'\\n'", 10, "", {}},
        {"'\\x41' + '\\101' + '\\q'", 65 + 65 + 'q', "", {}},
        {"L'\\0' - 1 > 0 || u'a' != 97 || U'b' != 98", 0, "", {}},
        {"1 / 0", 0, "warning: divide by zero in #if, zero result assumed", {}},
        {"5 % 0", 0, "warning: mod by zero in #if, zero result assumed", {}},
        {"0 && 1 / 0", 0, "", {}},
        {"1 || 1 / 0", 1, "", {}},
        {"0 ? 1 / 0 : 7", 7, "", {}},
        {"1 ? 0 ? 5 : 6 : 7", 6, "", {}},
        {"(-2147483647-1)/-1", INT32_MIN, "", {}},
        {"(-2147483647-1)%-1", 0, "", {}},
        {"0x7fffffff + 1", INT32_MIN, "", {}},
        {"0xFFFFFFFF", -1, "", {}},
        {"-7 / 2 == -3 && -7 % 2 == -1", 1, "", {}},
        {"010 + 0x10 + 10UL + 3lu", 8 + 16 + 10 + 3, "", {}},
        {"~0 == -1 && !5 == 0 && -(-3) == +3", 1, "", {}},
        {"sizeof(int) == 4", 1, "", {}},
        {"sizeof(long double)", 8, "", {}},
        {"sizeof(long double)", 10, "", {"-S0,1,2,2,4,4,8,10"}},
        {"sizeof(char *)", 4, "", {}},
        {"sizeof(char *)", 2, "", {"-S*2,4"}},
        {"sizeof(void (*)())", 4, "", {}},
        {"sizeof(short int) + sizeof(unsigned long)", 2 + 4, "", {}},
        {"sizeof(unsigned)", 4, "warning: #if...sizeof(): basic type missing, assumed 'int'", {}},
        {"sizeof(void)", 0, "warning: sizeof(void) returns 0", {}},
        {"sizeof(signed unsigned int)", 1, "error: #if...sizeof(): illegal type combination", {}},
        {"sizeof(struct)", 1, "error: #if sizeof, unknown type 'struct'", {}},
        {"sizeof int", 1, "error: #if...sizeof() syntax error", {}},
        {"UNDEFINED_NAME", 0, "warning: zero used for undefined preprocessing identifier 'UNDEFINED_NAME'", {}},
        {"UNDEFINED_NAME", 0, "", {"-W"}},
        {"defined(X) || defined Y", 1, "", {"-DY"}},
        {"defined(X) || defined Y", 0, "", {}},
        {"defined", 1, "error: bad #if ... defined() syntax", {}},
        {"X * 2", 11, "", {"-DX=3+4"}},
        {"(X) * 2", 14, "", {"-DX=3+4"}},
        {"(1", 1, "error: unbalanced paren's, op is 'end of expression'", {}},
        {"1)", 1, "", {}},
        {"1 2", 1, "error: misplaced constant in #if", {}},
        {"1 :", 1, "error: misplaced '?' or ':', previous operator is (none)", {}},
        {"1 +", 1, "error: operator end of expression in incorrect context", {}},
        {"\"s\"", 1, "error: can't use a string in an #if", {}},
        {"1 = 1", 1, "error: = not allowed in #if", {}},
        {"1 , 2", 1, "error: illegal character ',' in #if", {}},
        {"1", -99999, "fatal error: type sizes, too few values specified in -B: -S1,2", {"-S1,2"}},
        {"1", -99999, "fatal error: type sizes, too many values for -B: -S*1,2,3", {"-S*1,2,3"}},
    };
    for (const Case& c : cases) {
        std::string messages;
        EXPECT_EQ(eval(c.expr, c.options, &messages), c.value) << c.expr;
        if (*c.message) EXPECT_NE(messages.find(c.message), std::string::npos) << c.expr << "\n" << messages;
        else EXPECT_EQ(messages, "") << c.expr;
    }
}

TEST_F(AltCpp, IfGroupsAndFunctionLikeMacrosInConditions)
{
    // The macro call is expanded before the comparison: F(2, 3) becomes ((2) * (3)), which is 6.
    EXPECT_EQ(text_of("#define F(a, b) ((a) * (b))\n#if F(2, 3) == 6\nsix\n#else\nother\n#endif\n"), "six");
    EXPECT_EQ(text_of("#if 0\n#elif 2 > 1\nelif\n#else\nelse\n#endif\n"), "elif");
    EXPECT_EQ(text_of("#ifdef A\na\n#else\nnot a\n#endif\n"), "not a");
    EXPECT_EQ(text_of("#ifndef A\nno A\n#endif\n#ifdef A\nyes\n#endif\n", {"-DA"}), "yes");
    // The #else at the inner level belongs to the skipped inner #if. If nesting were not counted
    // inside a skipped part, "inner else" would appear.
    EXPECT_EQ(text_of("#if 0\n#if 1\ninner\n#else\ninner else\n#endif\n#else\nouter else\n#endif\n"),
              "outer else");
    std::string messages;
    // A second #else is reported, but reading goes on: the #endif still closes the group and "end"
    // comes through.
    EXPECT_EQ(text_of("#ifdef A\n#else\n#else\n#endif\nend\n", {}, &messages), "end");
    EXPECT_EQ(messages, where(3) + "error: #else may not follow #else\n  #else\n");
    EXPECT_EQ(text_of("#endif\n", {}, &messages), "");
    EXPECT_EQ(messages, where(1) + "error: #endif must be in an #if\n  #endif\n");
    std::string out;
    EXPECT_EQ(run("#if 1\n#ifdef X\nx\n", {}, &messages, &out), 1);
    EXPECT_EQ(messages, "preprocessor: " + dir_ + "/m.c: error: inside #if, #ifdef or #ifndef block at end of "
                        "input, depth = 2\n-> 2. block starts at " + dir_ + "/m.c(2)\n-> 1. block starts at " +
                        dir_ + "/m.c(1)\n");
    EXPECT_EQ(run("#assert 1 == 2\n", {}, &messages), 1);
    EXPECT_EQ(messages, where(1) + "error: preprocessor assertion failure\n  #assert 1 == 2\n");
    // Extra text after #endif gives a warning and leaves the result at 0, unlike the failed
    // #assert above, which makes it 1.
    EXPECT_EQ(run("#if 1\n#endif junk\n", {}, &messages), 0);
    EXPECT_EQ(messages, where(2) + "warning: unexpected text in # control line ignored\n  #endif junk\n");
}

TEST_F(AltCpp, MacroExpansions)
{
    struct Case {
        const char* source;
        const char* text;
        // The rows with args... , __VA_ARGS__ and __INCLUDE_LEVEL__ run with __GNUC__ defined.
        // Options act in their order: -UY after -DY leaves Y undefined, so it is printed as it
        // stands.
        Args options;
    };
    // The rows fix where expansion stops and what spacing it leaves. A macro's own name is not
    // expanded again, so f(f) ends as f(1). An argument list may begin on the next line, but a
    // directive in between leaves F as a plain name. The operand of # is taken as spelled, with
    // runs of blanks cut to one and quotes escaped. The blank after an expansion shows inside a
    // line: a b, where the two names lead back to themselves, gives two blanks, and [E] with E
    // empty gives "[ ]".
    const std::vector<Case> cases = {
        {"#define A A\nA\n", "A", {}},
        {"#define F(x) #x\nF(a  \"b\")\n", "\"a \\\"b\\\"\"", {}},
        {"#define F(x) #x\nF(\"a\\n\" '\\'')\n", "\"\\\"a\\\\n\\\" '\\\\''\"", {}},
        {"#define F(x) #x\nF(*t == '\"')\n", "\"*t == '\\\"'\"", {}},
        {"#define J(a,b) a##b\nJ(x,1)\n", "x1", {}},
        {"#define J(a,b) a ## b\nJ( x , y )\n", "xy", {}},
        {"#define C(a) a##_t\nC(foo) C(foo)x\n", "foo_t foo_t x", {}},
        {"#define F(x) [x]\nint F;\n", "int F;", {}},
        {"#define F(x) [x]\nF\n(1)\n", "[1]", {}},
        {"#define F(x) x\nint F\n#define Y 2\nY\n", "int F\n2", {}},
        {"#define F(a,b) b a\nF((1,2),3)\n", "3 (1,2)", {}},
        {"#define max(a,b) ((a)>(b)?(a):(b))\nmax(max(1,2),3)\n", "((((1)>(2)?(1):(2)))>(3)?(((1)>(2)?(1):(2))):(3))", {}},
        {"#define f(x) x(1)\nf(f)\n", "f(1)", {}},
        {"#define a b\n#define b a\na b\n", "a  b", {}},
        {"#define str(x) #x\n#define s str(s)\ns\n", "\"s\"", {}},
        {"#define __LINE__ 5\n__LINE__\n", "2", {}},
        {"#define L __LINE__\n\nL\n", "3", {}},
        {"#define S \"\xC3\xA9\" \xC3\xA9\nS\n", "\"\xC3\xA9\" \xC3\xA9", {}},
        {"#define G(x) x \x85\x9D\x7F\xFF\nG(1)\n", "1 \x85\x9D\x7F\xFF", {}},
        {"#define H #\nH\n", "#", {}},
        {"#define E\n[E]\n", "[ ]", {}},
        {"X Y\n", "2 Y", {"-DX=2", "-DY", "-UY"}},
        {"#define V(fmt, args...) p(fmt, args)\n#define W(...) q(__VA_ARGS__)\nV(1, 2, 3) W(a, b)\n",
         "p(1, 2, 3) q(a, b)", {"-D__GNUC__"}},
        {"__INCLUDE_LEVEL__\n", "0", {"-D__GNUC__"}},
    };
    for (const Case& c : cases) EXPECT_EQ(text_of(c.source, c.options), c.text) << c.source;

    // A chain of distinct macros expands to its end however deep; an expansion that runs away
    // stops at the guard and writes the outermost macro's name.
    auto chain = [](int n) {
        // Builds N macros, each naming the next, and then a use of the first. chain(2) defines A1
        // as (A2 + 1) and A2 as (A3 + 1), so A1 expands to ((A3 + 1) + 1).
        std::string s;
        for (int i = 1; i <= n; ++i) s += "#define A" + std::to_string(i) + " (A" + std::to_string(i + 1) + " + 1)\n";
        return s + "A1\n";
    };
    EXPECT_EQ(text_of(chain(40)), std::string(40, '(') + "A41" + [] {
        std::string t;
        for (int i = 0; i < 40; ++i) t += " + 1)";
        return t;
    }());
    // At the guard the output already written stays: 1023 opening parentheses, then the outermost
    // name A1, and none of the " + 1)" endings that were still to come.
    EXPECT_EQ(text_of(chain(1100)), std::string(1023, '(') + "A1");

    std::string file_text = text_of("__FILE__\n");
    EXPECT_EQ(file_text, "\"" + dir_ + "/m.c\"");
}

TEST_F(AltCpp, DefinitionMessages)
{
    std::string messages;
    // The three definitions differ only in blanks, which does not count as a redefinition, so
    // nothing may be printed.
    text_of("#define A 1\n#define A 1\n#define A  1 \n", {}, &messages);
    EXPECT_EQ(messages, "");
    text_of("#define A 1\n\n#define A 2\n", {}, &messages);
    EXPECT_EQ(messages, where(3) + "warning: redefining defined macro 'A'\n  #define A 2\n"
                        "previously defined in '" + dir_ + "/m.c' (1)\n");
    text_of("#define F(x) x\nF()\n", {}, &messages);
    EXPECT_EQ(messages, where(2) + "warning: 1. argument for macro 'F' missing\n  F()\n");
    // The undefinition comes from the command line, before a file is being read, so the message
    // has an empty place between its two colons. It is a warning and the run succeeds.
    EXPECT_EQ(run("X\n", {"-UQ"}, &messages), 0);
    EXPECT_EQ(messages, "preprocessor: : warning: 'Q' wasn't defined, can't undefine\n");

    std::string params, args;
    // Builds 32 parameters p0 to p31 and 32 arguments of 1. The test shows that 32 is refused both
    // in a definition and in a call; it does not show where the limit lies.
    for (int i = 0; i < 32; ++i) {
        params += (i ? ",p" : "p") + std::to_string(i);
        args += i ? ",1" : "1";
    }
    EXPECT_EQ(run("#define F(" + params + ") x\n", {}, &messages), 1);
    EXPECT_EQ(messages, where(1) + "fatal error: too many arguments for macro\n  #define F(" + params + ") x\n");
    // The newline belongs to the string because the message repeats the source line with its line
    // end. The macro takes one parameter, but the count of arguments is what stops the run.
    std::string line = "F(" + args + ")\n";
    EXPECT_EQ(run("#define F(a) a\n" + line, {}, &messages), 1);
    EXPECT_EQ(messages, where(2) + "fatal error: too many arguments in macro 'F' expansion\n  " + line);
    EXPECT_EQ(run("#define P ## x\n", {}, &messages), 1);
    EXPECT_NE(messages.find("fatal error: ## operator at start of macro definition 'P'"), std::string::npos);
    // With -Y a ## at the end of a definition is a warning and the run returns 0.
    EXPECT_EQ(run("#define P(x) x ##\n", {"-Y"}, &messages), 0);
    EXPECT_NE(messages.find("warning: ## operator at end of macro definition 'P'"), std::string::npos);
    EXPECT_EQ(run("#define S(x) #y\n", {}, &messages), 1);
    EXPECT_NE(messages.find("fatal error: error in macro 'S', stringizing # on nonformal argument"),
              std::string::npos);
    EXPECT_EQ(run("#define F(x) x\nF(1\n", {}, &messages), 1);
    EXPECT_NE(messages.find("error: end of file within argument of macro 'F'"), std::string::npos);
    // Names given with -D are checked like names in the source: a leading digit and a '-' inside
    // the name are both fatal, and the message quotes the option's text.
    EXPECT_EQ(run("x\n", {"-D1x"}, &messages), 1);
    EXPECT_NE(messages.find("fatal error: identifier needed for -D in \"1x\""), std::string::npos);
    EXPECT_EQ(run("x\n", {"-Da-b=1"}, &messages), 1);
    EXPECT_NE(messages.find("fatal error: incorrect identifier for -D in \"a-b=1\""), std::string::npos);
}

TEST_F(AltCpp, ReaderCases)
{
    struct Case {
        const char* source;
        const char* text;
        Args options;
    };
    const std::vector<Case> cases = {
        {"?\?=define X 1\nX\n", "1", {"-W"}},
        {"a ?\?( ?\?) ?\?< ?\?> ?\?! ?\?' ?\?- ?\?/\nb\n", "a [ ] { } | ^ ~ b", {"-W"}},
        {"\"?\?\?=\" \"?\\?=\"\n", "\"?#\" \"?\?=\"", {"-W"}},
        {"<% %> <: :> %:%: x\n", "{ } [ ] ## x", {"-W", "-D__cplusplus"}},
        {"<% %>\n", "<% %>", {"-W"}},
        {"<% %>\n", "<% %>", {"-W", "-D__cplusplus", "-Q"}},
        {"s = \"<%\" '<:';\n", "s = \"<%\" '<:';", {"-W", "-D__cplusplus"}},
        {"std::vector<::std::string> v; a<::> b<:::x:>\n", "std::vector<::std::string> v; a[] b[::x]",
         {"-W", "-D__cplusplus"}},
        {"/* \" */ <%\n", "{", {"-W", "-D__cplusplus"}},
        {"int \\\r\na;\r\n", "int a;", {}},
        {"#define M 1 \\\r\n + 2\r\nM\r\n", "1 + 2", {}},
        {"a/**/b\n", "a b", {}},
        {"a /* c */ b\n", "a b", {}},
        {"a /* c \n d */ b\n", "a b", {}},
        {"a // c\nb\n", "a\nb", {"-P"}},
        {"a // c\nb\n", "a // c\nb", {}},
        {"a /* c */ b\n", "a /* c */b", {"-C"}},
        {"x \"/* no comment\" y\n", "x \"/* no comment\" y", {}},
        {"#if 0\n\"/*\"\n#endif\nkept\n", "kept", {}},
        {"a\rb\n", "a\nb", {}},
        {"int a;", "int a;", {"-E"}},
    };
    for (const Case& c : cases) EXPECT_EQ(text_of(c.source, c.options), c.text) << c.source;

    std::string messages;
    text_of("?\?=define X 1\n", {}, &messages);
    EXPECT_EQ(messages, "preprocessor: " + dir_ + "/m.c(1): trigraph sequence '?\?=' recognized\n");
    text_of("<%\n", {"-D__cplusplus"}, &messages);
    EXPECT_EQ(messages, "preprocessor: " + dir_ + "/m.c(1): digraph sequence '<%' recognized\n");
    text_of("int a;", {}, &messages);
    EXPECT_EQ(messages, where(1) + "warning: <newline> missing at end of last line\n  int a;\n");
    // The length is passed because the string would otherwise end at its zero byte. That byte is
    // read as a blank, with a warning, and the rest of the line is kept.
    EXPECT_EQ(text_of(std::string("a\0b\n", 4), {}, &messages), "a b");
    EXPECT_EQ(messages, where(1) + "warning: unexpected character '0x00' (EOS) found\n  a b\n");
    std::string out;
    EXPECT_EQ(run("int a;\n/* open\n\n", {}, &messages, &out), 1);
    EXPECT_EQ(messages, where(4) + "error: unexpected EOF - unterminated comment (starting at line 2)\n  \n");
    text_of("/* a /* b */\n", {}, &messages);
    EXPECT_EQ(messages, where(1) + "warning: nested comment (starting at line 1)\n  /* a /* b */\n");

    // A line far longer than the line buffer is read whole.
    std::string name(30000, 'n');
    EXPECT_EQ(text_of("int " + name + ";\n"), "int " + name + ";");
}

// C joins a line that ends in a backslash to the next before anything else: every form reads
// as the file with its splices removed, and the line after it keeps its number as stored.
TEST_F(AltCpp, SplicedLinesReadJoined)
{
    struct Case {
        const char* source;
        const char* text;
        Args options;
    };
    // In the #if 0 row the splice makes the first #endif part of the line before it, so the second
    // one closes the group. If the skipped part ignored splices, the second #endif would be
    // reported as stray.
    const std::vector<Case> cases = {
        {"int f /* d *\\\n/ (int a) { return g(a); }\n", "int f (int a) { return g(a); }", {}},
        {"int /\\\n* c */ f1(int a);\n", "int f1(int a);", {}},
        {"a = b /\\\n\\\n\\\n* c *\\\n\\\n/ + d;\n", "a = b + d;", {}},
        {"a; /\\\n/ line comment\n", "a;", {"-P"}},
        {"a; /\\\n/ no comment\n", "a; // no comment", {}},
        {"a; // comment \\\n goes on\n", "a;", {"-P"}},
        {"a/**/\\\nb\n", "a b", {}},
        {"std:\\\n:vector<int> v;\n", "std::vector<int> v;", {}},
        {"p -\\\n> q;\n", "p -> q;", {}},
        {"[\\\n[deprecated]] int a;\n", "[[deprecated]] int a;", {}},
        {"int ab\\\ncd = 1\\\n2 + 0x\\\n1f;\n", "int abcd = 12 + 0x1f;", {}},
        {"#def\\\nine X 1\nX\n", "1", {}},
        {"#\\\n  define X 1\nX\n", "1", {}},
        {"#define ab 1\nx = ab\\\n+ c;\n", "x = 1 + c;", {}},
        {"int ab\\\n\n", "int ab", {}},
        {"s = \"ab\\\ncd\";\n", "s = \"abcd\";", {}},
        // The second backslash and the newline are the splice: the literal is "a\n".
        {"s = \"a\\\\\nn\";\n", "s = \"a\\n\";", {}},
        {"c = '\\\n\\\nx';\n", "c = 'x';", {}},
        {"#if 0\nx \\\n#endif\n#endif\ny\n", "y", {}},
        {"<\\\n% x %\\\n> a<\\\n:\\\n:b:\\\n>\n", "{ x } a<::b]", {"-W", "-D__cplusplus"}},
        {"/* *\\\n/ <% %>\n", "{ }", {"-W", "-D__cplusplus"}},
        {"s = \"<%\\\n\" <%\n", "s = \"<%\" {", {"-W", "-D__cplusplus"}},
        {"a ?\?/\nb\n", "a b", {"-W"}},
    };
    for (const Case& c : cases) {
        // A known word is put behind the source so that its line number can be looked up after the
        // splices have gone.
        const std::string source = std::string(c.source) + "last\n";
        std::string out;
        run(source, c.options, nullptr, &out);
        EXPECT_EQ(text_of(source, c.options), std::string(c.text) + "\nlast") << c.source;
        const auto stored = static_cast<std::uint32_t>(std::count(source.begin(), source.end(), '\n'));
        EXPECT_EQ(line_of(out, "last"), stored) << c.source << out;
    }

    // Kept comments keep their splices, so the lines stay in step.
    for (const char* source : {"a /* x *\\\n/ b\nlast\n", "a // x \\\n y\nlast\n", "a /\\\n* x */ b\nlast\n"}) {
        std::string out;
        ASSERT_EQ(run(source, {"-C", "-P"}, nullptr, &out), 0) << source;
        EXPECT_EQ(line_of(out, "last"), 3u) << source << out;
    }

    // A message shows the stored line where reading stands, with its number.
    std::string messages;
    run("#if 1 \\\n + UNDEF\n#endif\n", {}, &messages);
    EXPECT_EQ(messages, where(2) + "warning: zero used for undefined preprocessing identifier 'UNDEF'\n   + UNDEF\n");
    EXPECT_EQ(text_of(std::string("a \\\nb\0c\n", 8), {}, &messages), "a b c");
    EXPECT_EQ(messages, where(2) + "warning: unexpected character '0x00' (EOS) found\n  b c\n");

    // A long run of splices is read in one pass.
    const std::string run_of(400000, '\n');
    std::string many = "a";
    for (char ch : run_of) many += std::string("\\") + ch;
    std::string out;
    ASSERT_EQ(run(many + "b;\nlast\n", {}, nullptr, &out), 0);
    EXPECT_NE(out.find("ab;"), std::string::npos);
    EXPECT_EQ(line_of(out, "last"), 400002u);

    // A splice at the end of a header ends its last line there, not in the includer; its
    // comment characters count the splices of a split comment mark.
    write("h.h", "/\\\n* ab *\\\n/\n#define X 1 \\\n");
    ASSERT_EQ(run("#include \"h.h\"\nint f(void) { return X; }\nlast\n", {"-W"}, nullptr, &out), 0);
    EXPECT_NE(out.find("#pragma includefileend 12 "), std::string::npos) << out;
    EXPECT_NE(out.find("int f(void) { return 1 ; }"), std::string::npos) << out;
    EXPECT_EQ(line_of(out, "last"), 3u) << out;
}

// A kept line comment ends its output line: a comment that begins the next line stays a comment
// there, and every line keeps its number.
TEST_F(AltCpp, KeptLineCommentEndsItsOutputLine)
{
    const std::string m = dir_ + "/m.c";
    const std::string end = "\n#line 5\n#pragma fileend 0 0/* PEV-specific! */\n";
    struct Case {
        const char* source;
        std::string out;
    };
    const Case cases[] = {
        {"// one\n/* two\n */\nint f(void) { return h(); }\n",
         "// one\n/* two\n */\nint f(void) { return h(); }\n" + end},
        {"// one\n// two\n/* three */\nint f(void);\n", "// one\n// two\n/* three */\nint f(void);\n" + end},
        {"int a; // x\n// y\n/* z\n */ int f(void);\n", "int a; // x\n// y\n/* z\n */int f(void);\n" + end},
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_EQ(run(c.source, {"-C", "-P"}, nullptr, &out), 0) << c.source;
        // The whole output is compared, including the empty line that comes before the first
        // marker when -C is given.
        EXPECT_EQ(out, "\n#line 1 \"" + m + "\"\n" + c.out) << c.source;
    }
}

TEST_F(AltCpp, MarkersAndCounts)
{
    write("a.h", "/* ab */ int x; // c\n#define Q 1\nint y;\n");
    std::string out;
    ASSERT_EQ(run("one\n#include \"a.h\"\nthree\n", {"-W", "-P"}, nullptr, &out), 0);
    std::string m = dir_ + "/m.c", a = dir_ + "/a.h";
    EXPECT_EQ(out, "#line 1 \"" + m + "\"\none\n"
                   "\n#line 1 \"" + a + "\"\n#pragma includefile \"" + a + "\" /* PEV-specific! */\n"
                   "int x; \n\nint y;\n"
                   "\n#line 4\n#pragma includefileend 13 2 1 0/* PEV-specific! */\n"
                   "\n#line 3 \"" + m + "\"\nthree\n"
                   "\n#line 4\n#pragma fileend 1 0/* PEV-specific! */\n");

    // Conditional and directive lines; a skipped part puts the output out of step.
    ASSERT_EQ(run("#if 0\n#define X\n#endif\nint x;\n", {}, nullptr, &out), 0);
    EXPECT_EQ(out, "#line 1 \"" + m + "\"\n\n#line 4\nint x;\n\n#line 5\n#pragma fileend 3 2/* PEV-specific! */\n");

    // Four empty lines are kept, six give a marker.
    ASSERT_EQ(run("a\n\n\n\n\nb\n\n\n\n\n\n\nc\n", {"-C"}, nullptr, &out), 0);
    EXPECT_EQ(out, "\n#line 1 \"" + m + "\"\na\n\n\n\n\nb\n\n#line 13\nc\n\n#line 14\n#pragma fileend 0 0/* PEV-specific! */\n");

    // #line names a new file once; the extra marker keeps the old position.
    ASSERT_EQ(run("a\n#line 100 \"x.c\"\nb\n#line 7 \"x.c\"\nc\n", {"-C"}, nullptr, &out), 0);
    EXPECT_EQ(out, "\n#line 1 \"" + m + "\"\na\n\n#line 2 \"" + m + "\"\n#line 99 \"x.c\"\n\n#line 100\nb\n"
                   "\n#line 7\nc\n\n#line 8\n#pragma fileend 2 0/* PEV-specific! */\n");

    // A name with a quote and a line break cannot forge a marker.
    std::string odd = dir_ + "/q\"\n#line 1.c";
    // The file name itself contains a quote, a newline and text that looks like a marker. run
    // always writes m.c, so pp_run is called directly here. In the output the quote is escaped and
    // the newline is written as \012, which keeps the name on one line.
    write(odd, "int q;\n");
    std::string in = odd, ii = "q.II";
    char prog[] = "RODOVI";
    char* argv[] = {prog, in.data(), ii.data(), nullptr};
    ASSERT_EQ(pp_run(3, argv), 0);
    EXPECT_EQ(read("q.II"), "#line 1 \"" + dir_ + "/q\\\"\\012#line 1.c\"\nint q;\n\n#line 2\n"
                            "#pragma fileend 0 0/* PEV-specific! */\n");
}

TEST_F(AltCpp, IncludeSearch)
{
    ASSERT_EQ(system("mkdir -p inc/sub lib other"), 0);
    // s.h includes t.h by its bare name, and inc/sub is not among the -I directories, so t.h can
    // be found only through the directory of the file that includes it.
    write("inc/sub/s.h", "#include \"t.h\"\nint s;\n");
    write("inc/sub/t.h", "int t_in_sub;\n");
    write("other/u.h", "int u;\n");
    // The two names differ in case alone and their contents differ, which shows which file was
    // opened. This needs a file system that tells upper from lower case; elsewhere the second
    // write would replace the first. LONGNAME.H matches neither exactly and is expected to open
    // LongName.h.
    write("lib/LongName.h", "int longname;\n");
    write("lib/longname.h", "int lower;\n");
    write("lib/abcdefgh.hpp", "int short83;\n");
    write(dir_ + "/abs.h", "int absolute;\n");
    // The includer's directory first, then -I directories, absolute names as they are.
    EXPECT_EQ(text_of("#include <sub/s.h>\n#include \"u.h\"\n#include \"" + dir_ + "/abs.h\"\n",
                      {"-W", "-Iinc", "-Iother/"}),
              "int t_in_sub;\nint s;\nint u;\nint absolute;");
    // Exact spelling first; another spelling finds the file ignoring case.
    EXPECT_EQ(text_of("#include <LongName.h>\n#include <LONGNAME.H>\n", {"-W", "-Ilib"}), "int longname;\nint longname;");
    // The 8.3 retry cuts the file name and the extension.
    EXPECT_EQ(text_of("#include <abcdefghij.hppx>\n", {"-W", "-Ilib", "-D__8P3__"}), "int short83;");
    std::string messages;
    // Without __8P3__ the shortened name abcdefgh.hpp is not tried, and the missing header ends
    // the run with a fatal error.
    EXPECT_EQ(run("#include <abcdefghij.hppx>\n", {"-W", "-Ilib"}, &messages), 1);
    EXPECT_NE(messages.find("fatal error: can't open include file 'abcdefghij.hppx: No such file or directory'"),
              std::string::npos);
    // A macro gives the operand.
    EXPECT_EQ(text_of("#define H <u.h>\n#include H\n", {"-W", "-Iother"}), "int u;");
    // Once-only: the pragma needs the permission of __GNUC__ or _MSC_VER above 1000.
    write("o.h", "#pragma once\nint o;\n");
    EXPECT_EQ(text_of("#include \"o.h\"\n#include \"o.h\"\n", {"-W", "-D__PRAGMA_ONCE__", "-D_MSC_VER=1000"}),
              "#pragma once\nint o;\n#pragma once\nint o;");
    std::string out;
    run("#include \"o.h\"\n#include \"o.h\"\n", {"-W", "-D__PRAGMA_ONCE__", "-D__GNUC__"}, nullptr, &out);
    EXPECT_NE(out.find("\n#pragma includefileonce \"" + dir_ + "/o.h\" /* PEV-specific! */\n"), std::string::npos);
    // Equal first and last positions mean there is no second copy of the declaration.
    EXPECT_EQ(out.find("int o;"), out.rfind("int o;"));
    // Repeats are reported.
    write("r.h", "int r;\n");
    run("#include \"r.h\"\n#include \"r.h\"\n", {}, &messages);
    EXPECT_EQ(messages, where(2) + "warning: include file '" + dir_ + "/r.h' frequently called\n  #include \"r.h\"\n");
}

TEST_F(AltCpp, DirectiveMessages)
{
    struct Case {
        const char* source;
        Args options;
        std::string messages;  // after the file name prefix of line 1
    };
    const std::vector<Case> cases = {
        {"#line\n", {}, "error: #line syntax error at or near line 0\n  #line\n"},
        {"#line x\n", {}, "error: #line expects number, found 'identifier' x\n  #line x\n"},
        {"#line 5 x\n", {}, "error: #line expects filenname string, found 'identifier' x\n  #line 5 x\n"},
        {"#include foo\n", {}, "error: #include syntax error\n  #include foo\n"},
        {"#include\n", {}, "error: #include syntax error at or near line 1\n  #include\n"},
        {"#foo\n", {}, "warning: undefined # command 'foo'\n  #foo\n"},
        {"#define\n", {}, "error: #define syntax error at or near line 1\n  #define\n"},
        {"#undef 1\n", {}, "error: illegal/missing #undef argument\n  #undef 1\n"},
        {"#if\n#endif\n", {}, "error: #if, #ifdef, #ifndef or #elif without an argument\n  #if\n"},
        {"\"abc\n", {}, "error: unterminated string\n  \"abc\n"},
        {"#define S \"abc\n", {}, "error: unterminated string constant in macro body\n  #define S \"abc\n"},
        {"int 09;\n", {}, "warning: illegal digit in octal number\n  int 09;\n"},
    };
    for (const Case& c : cases) {
        std::string messages;
        run(c.source, c.options, &messages);
        EXPECT_EQ(messages, where(1) + c.messages) << c.source;
    }
    // A skipped part reads only its conditionals: no name of another line is looked at.
    std::string messages;
    // Skipping still has to count the inner #if and #endif. Otherwise the inner #endif would close
    // the outer group, and the #else after it would be reported.
    run("#if 0\n#foo\n#warn old compilers only\n#if 1\n#bar\n#endif\n#else\n#endif\n", {}, &messages);
    EXPECT_EQ(messages, "");
    run("#warning careful\n", {}, &messages);
    EXPECT_EQ(messages, "");
    // #warning speaks only with __GNUC__ defined, and its text has the file and line but not the
    // "preprocessor:" prefix that where adds.
    run("#warning careful\n", {"-D__GNUC__"}, &messages);
    EXPECT_EQ(messages, dir_ + "/m.c(1): #warning directive: careful\n");
    run("#define A 1\n#define A 2\n", {"-E"}, &messages);
    EXPECT_EQ(messages, "");

    write("a.h", "int a;\n");
    run("#include \"a.h\"\n", {"-Z", "-W"}, &messages);
    EXPECT_EQ(messages, "preprocessor: " + dir_ + "/m.c(1): including file '" + dir_ + "/a.h' [enter include level 1]\n"
                        "preprocessor: " + dir_ + "/a.h(2): [leaving include level 1]\n"
                        "preprocessor: " + dir_ + "/m.c(2): [leaving include level 0]\n");

    std::string date = text_of("__DATE__ __TIME__ __TIMESTAMP__\n");
    // The values change from run to run, so only their shape is checked. __DATE__ may pad a day of
    // one digit with a blank, while the pattern for __TIMESTAMP__ takes two digits there.
    EXPECT_TRUE(std::regex_match(date, std::regex("\"[A-Z][a-z][a-z] [ 0-9][0-9] [0-9]{4}\" \"[0-9]{2}:[0-9]{2}:[0-9]{2}\" "
                                                  "\"[A-Z][a-z][a-z] [A-Z][a-z][a-z] [0-9]{2} [0-9:]{8} [0-9]{4}\"")))
        << date;
}
