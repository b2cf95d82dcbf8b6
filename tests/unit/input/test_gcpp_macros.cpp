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

#include "input/gnucpp/gcpp_internal.h"

namespace {

struct RunResult {
    int rc;
    std::string out;     // the output file
    std::string errors;  // standard error
};

class GcppMacros : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/gcppmacXXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }

    RunResult run(const std::string& source, std::vector<std::string> options = {})
    {
        write("m.c", source);
        std::vector<std::string> args = {"cpp"};
        for (auto& o : options) args.push_back(o);
        args.push_back(dir_ + "/m.c");
        args.push_back(dir_ + "/m.ii");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        RunResult r;
        r.rc = gcpp_run(static_cast<int>(argv.size()), argv.data());
        r.errors = ::testing::internal::GetCapturedStderr();
        std::ifstream in(dir_ + "/m.ii", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        r.out = ss.str();
        return r;
    }

    std::string dir_;
};

// The tokens of the output text (marker lines dropped): white space removed except one blank
// between two identifier or number characters; literals kept as they stand.
std::string tokens_of(const std::string& out)
{
    std::string lines, line;
    std::istringstream in(out);
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') continue;
        lines += line + "\n";
    }
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string norm;
    bool gap = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        char c = lines[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            gap = true;
            continue;
        }
        if (gap && !norm.empty() && word(norm.back()) && word(c)) norm += ' ';
        gap = false;
        if (c == '"' || c == '\'') {
            norm += c;
            for (++i; i < lines.size() && lines[i] != c; ++i) {
                if (lines[i] == '\\') norm += lines[i++];
                norm += lines[i];
            }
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

// The two examples of macro replacement of the C standard that need no C99 features.
TEST_F(GcppMacros, StandardExamplesOfRescanning)
{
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
