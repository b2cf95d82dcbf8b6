// The lexical scanner: token classes, counters, literals, comments, odd bytes, the token limit,
// the include operand and the keyword table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "input/scan.h"
#include "input/scan_internal.h"

namespace {

struct Tok {
    std::string text;
    std::uint32_t cls;
    bool operator==(const Tok& o) const { return text == o.text && cls == o.cls; }
};

std::ostream& operator<<(std::ostream& os, const Tok& t)
{
    std::string shown;
    for (char c : t.text) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    return os << "{\"" << shown << "\", " << t.cls << "}";
}

// Reads a text through an in-memory context (as preprocessed text is read) or through a stream
// (as a plain source is read).
class Scan : public ::testing::Test {
protected:
    FileContext ctx;
    FILE* stream = nullptr;
    std::uint32_t a = 0, b = 0, c = 0, warn = 0;
    std::string charset;

    void SetUp() override
    {
        a = g_option_flags_a;
        b = g_option_flags_b;
        c = g_option_flags_c;
        warn = g_warn_mask;
        charset = g_ident_charset;
        g_cur_file_name.clear();
        g_literal_lenient = 0;
    }
    void TearDown() override
    {
        g_option_flags_a = a;
        g_option_flags_b = b;
        g_option_flags_c = c;
        g_warn_mask = warn;
        g_ident_charset = charset;
        g_cur_file = nullptr;
        if (stream) std::fclose(stream);
        stream = nullptr;
    }

    void load(const std::string& text, bool from_stream = false)
    {
        ctx_init(&ctx);
        if (stream) std::fclose(stream);
        stream = nullptr;
        if (from_stream) {
            stream = std::tmpfile();
            ASSERT_NE(stream, nullptr);
            std::fwrite(text.data(), 1, text.size(), stream);
            std::rewind(stream);
            ctx.stream = stream;
        } else {
            ctx.in_memory = 1;
            ctx.mem_buffer.assign(text.begin(), text.end());
            ctx.mem_end = text.size();
            ctx.mem_pos = 0;
        }
        g_cur_file = &ctx;
    }

    // Every token up to the end; a newline ends a directive, as the token streams do.
    std::vector<Tok> tokens()
    {
        std::vector<Tok> out;
        for (int guard = 0; guard < 10000; ++guard) {
            if (scan_token() == -1) break;
            out.push_back({g_token.str(), g_token_class});
            if (g_token == "\n") ctx.in_directive = 0;
        }
        return out;
    }

    std::vector<Tok> scan_all(const std::string& text, bool from_stream = false)
    {
        load(text, from_stream);
        return tokens();
    }
};

std::string capture(const std::function<void()>& f)
{
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

constexpr std::uint32_t O = TC_OPERATOR, I = TC_IDENT, N = TC_NUMBER, K = TC_KEYWORD,
                        S = TC_STRING, C = TC_CHAR, B = TC_BRACE, X = TC_ILLEGAL;

}  // namespace

TEST_F(Scan, TokensAndClassesInBothReadModes)
{
    struct Case {
        const char* text;
        std::vector<Tok> want;
    };
    const Case cases[] = {
        {"a+=b", {{"a", I}, {"+=", O}, {"b", I}}},
        {"a + = b", {{"a", I}, {"+=", O}, {"b", I}}},
        {"a< <b", {{"a", I}, {"<", O}, {"<", O}, {"b", I}}},
        {"x->*p", {{"x", I}, {"->*", O}, {"p", I}}},
        {"A::~A", {{"A", I}, {"::~", O}, {"A", I}}},
        {"p**q", {{"p", I}, {"**", O}, {"q", I}}},
        {"p***=q", {{"p", I}, {"***", O}, {"=", O}, {"q", I}}},
        {"1.5", {{"1", N}, {".", O}, {"5", N}}},
        {"0x1F", {{"0x1F", N}}},
        {"1e+5", {{"1e", N}, {"+", O}, {"5", N}}},
        {"a<<=b>>c<=d>=e", {{"a", I}, {"<<=", O}, {"b", I}, {">>", O}, {"c", I}, {"<=", O},
                            {"d", I}, {">=", O}, {"e", I}}},
        {"a << = b", {{"a", I}, {"<<", O}, {"=", O}, {"b", I}}},
        {"f(...);a.*b::*c:>", {{"f", I}, {"(", O}, {"...", O}, {")", O}, {";", O}, {"a", I},
                               {".*", O}, {"b", I}, {"::*", O}, {"c", I}, {":>", O}}},
        {"--a-=b->c", {{"--", O}, {"a", I}, {"-=", O}, {"b", I}, {"->", O}, {"c", I}}},
        {"&&&=||!=%===^=~=", {{"&&", O}, {"&=", O}, {"||", O}, {"!=", O}, {"%=", O}, {"==", O},
                              {"^=", O}, {"~=", O}}},
        {"a?b,c[d]", {{"a", I}, {"?", O}, {"b", I}, {",", O}, {"c", I}, {"[", O}, {"d", I},
                      {"]", O}}},
        {"{x}", {{"{", B}, {"x", I}, {"}", B}}},
        {"x##y", {{"x", I}, {"##", O}, {"y", I}}},
        {"$a_1 b", {{"$a_1", I}, {"b", I}}},
        // the calling-convention words never reach the parser; stdcall is a plain name
        {"int __cdecl f(void)", {{"int", K}, {"f", I}, {"(", O}, {"void", K}, {")", O}}},
        {"_stdcall __fastcall _fastcall cdecl _cdecl __stdcall stdcall fastcall",
         {{"stdcall", I}, {"fastcall", I}}},
        // literals hold their text as written, without the quotes
        {"\"abc\"", {{"abc", S}}},
        {"''x", {{"", C}, {"x", I}}},
        {"'\\\\'x", {{"\\\\", C}, {"x", I}}},
        {"\"a\\\"b\"", {{"a\\\"b", S}}},
        {"\"ab\\\ncd\"", {{"abcd", S}}},
        // comments, splices and line ends
        {"/* a */ /* b */x", {{"x", I}}},
        {"/* a *//x", {{"/", O}, {"x", I}}},
        {"/* a */\nx", {{"\n", O}, {"x", I}}},
        {"a/b", {{"a", I}, {"/", O}, {"b", I}}},
        {"ab\\\ncd", {{"abcd", I}}},
        {"ab\\\n\\\ncd", {{"abcd", I}}},
        {"ab\\\n+c", {{"ab", I}, {"+", O}, {"c", I}}},
        {"ab\\\n\nc", {{"ab", I}, {"\n", O}, {"c", I}}},
        {"a\\b", {{"a", I}, {"\\", O}, {"b", I}}},
        {"\\\nx", {{"x", I}}},
        // lines are spliced before anything else: inside comment marks, operators and literals
        {"/* d *\\\n/x", {{"x", I}}},
        {"/* d *\\\r\n/x", {{"x", I}}},
        {"/\\\n* c */x", {{"x", I}}},
        {"a/\\\n*b*/c", {{"a", I}, {"c", I}}},
        {"std:\\\n:v", {{"std", I}, {"::", O}, {"v", I}}},
        {"a-\\\n>b", {{"a", I}, {"->", O}, {"b", I}}},
        {"a - \\\n > b", {{"a", I}, {"->", O}, {"b", I}}},
        {"a-\\\n\\\r=b", {{"a", I}, {"-=", O}, {"b", I}}},
        {"a<\\\n<=b", {{"a", I}, {"<<=", O}, {"b", I}}},
        {"#\\\n#", {{"##", O}}},
        {"[\\\n[x]\\\n]", {{"[", O}, {"[", O}, {"x", I}, {"]", O}, {"]", O}}},
        {"'\\\n'", {{"", C}}},
        {"'\\\\\n''", {{"\\'", C}}},
        {"a\r\nb", {{"a", I}, {"\n", O}, {"b", I}}},
        {"a\rb", {{"a", I}, {"\n", O}, {"b", I}}},
        {"a\r", {{"a", I}, {"\n", O}}},
        // odd bytes read as blanks; ^Z at the very end ends the text
        {"a\x1a", {{"a", I}}},
        {"a\x1a" "b", {{"a", I}, {"b", I}}},
        {"a\xff" "b", {{"a", I}, {"b", I}}},
        {"a\x80" "b", {{"a", I}, {"", X}, {"b", I}}},
        {"a@b", {{"a", I}, {"", X}, {"b", I}}},
    };
    g_warn_mask = 0;
    opt_clear(opt_cplusplus);
    for (bool from_stream : {false, true})
        for (const Case& cs : cases)
            EXPECT_EQ(scan_all(cs.text, from_stream), cs.want)
                << "text: " << cs.text << (from_stream ? " (stream)" : " (memory)");

    // NUL inside the text, with its warning at level 2
    g_warn_mask = 0x3F;
    std::string out = capture([&] {
        EXPECT_EQ(scan_all(std::string("a\0b", 3)), (std::vector<Tok>{{"a", I}, {"b", I}}));
    });
    EXPECT_EQ(out, "(1): warning: unexpected character '0x00' (EOS) found\n");
}

TEST_F(Scan, OddBytesWarnAtLevelTwoAndNeverEndTheTextEarly)
{
    g_warn_mask = 0x3F;
    std::string out = capture([&] {
        EXPECT_EQ(scan_all("a\xff" "b\x1a" "c\n\x1a"),
                  (std::vector<Tok>{{"a", I}, {"b", I}, {"c", I}, {"\n", O}}));
    });
    EXPECT_EQ(out,
              "(1): warning: unknown/illegal character '0xff' (-1, not at EOF)\n"
              "(1): warning: unexpected character '0x1a' (^Z) not at EOF\n");
    g_warn_mask = 1;
    out = capture([&] { scan_all(std::string("a\xff\0\x1a" "b", 5)); });
    EXPECT_EQ(out, "");
    // a long run of lone CRs, NULs and 0xFF bytes is read to its end
    std::string odd;
    for (int i = 0; i < 1000; ++i) odd += std::string("\r\0\xff", 3);
    odd += "z";
    g_warn_mask = 0;
    std::vector<Tok> toks = scan_all(odd);
    ASSERT_FALSE(toks.empty());
    EXPECT_EQ(toks.back(), (Tok{"z", I}));
    EXPECT_EQ(ctx.line, 1001u);
}

// A byte that reads as a blank with a warning right after a backslash in a word, or after a
// backslash-newline that splices the word, ends the word and is warned of once, read from memory
// or from a pipe (byte by byte); the tokens and the line count are those of a blank there.
TEST_F(Scan, OddByteAfterABackslashInAWordIsWarnedOfOnce)
{
    const std::string ff = "warning: unknown/illegal character '0xff' (-1, not at EOF)\n";
    const std::string nul = "warning: unexpected character '0x00' (EOS) found\n";
    const std::string eof = "warning: unexpected character '0x1a' (^Z) not at EOF\n";
    const std::string tab = "warning: tabulator character '0x09' found\n";
    const std::vector<Tok> split = {{"int", K}, {"g", I}, {"x", I}, {";", O}};
    const std::vector<Tok> kept = {{"int", K}, {"g", I}, {"\\", O}, {"x", I}, {";", O}};
    const std::vector<Tok> line = {{"int", K}, {"g", I}, {"\n", O}, {"x", I}, {";", O}};
    struct Case {
        std::string text;
        bool tab_warn;
        std::vector<Tok> want;
        std::string messages;
        std::uint32_t lines;
    };
    const Case cases[] = {
        {"int g\\\n\xff x;", false, split, "(2): " + ff, 2},
        {std::string("int g\\\n\0 x;", 11), false, split, "(2): " + nul, 2},
        {"int g\\\n\x1a x;", false, split, "(2): " + eof, 2},
        {"int g\\\n\t x;", true, split, "(2): " + tab, 2},
        {"int g\\\r\n\xff x;", false, split, "(2): " + ff, 2},
        {"int g\\\n\\\n\xff x;", false, split, "(3): " + ff, 3},
        // a line end after the splice is given back and counted once, a lone CR too
        {"int g\\\n\nx;", false, line, "", 3},
        {"int g\\\n\rx;", false, line, "", 3},
        {"int g\\\n\r\nx;", false, line, "", 3},
        {"int g\\\xff x;", false, kept, "(1): " + ff, 1},
        {"int g\\\n\\\xff x;", false, kept, "(2): " + ff, 2},
        {"int g\\\n\\\t x;", true, kept, "(2): " + tab, 2},
    };
    g_warn_mask = 0x3F;
    for (const Case& cs : cases)
        for (bool piped : {false, true}) {
            SCOPED_TRACE(cs.text + (piped ? " (pipe)" : " (memory)"));
            cs.tab_warn ? opt_set(opt_tab_warn) : opt_clear(opt_tab_warn);
            FILE* in = nullptr;
            if (piped) {
                ctx_init(&ctx);
                int fds[2];
                ASSERT_EQ(pipe(fds), 0);
                ASSERT_EQ(write(fds[1], cs.text.data(), cs.text.size()), static_cast<ssize_t>(cs.text.size()));
                close(fds[1]);
                in = fdopen(fds[0], "rb");
                ASSERT_NE(in, nullptr);
                ctx.stream = in;
                g_cur_file = &ctx;
            } else {
                load(cs.text);
            }
            std::vector<Tok> got;
            const std::string out = capture([&] { got = tokens(); });
            EXPECT_EQ(got, cs.want);
            EXPECT_EQ(out, cs.messages);
            EXPECT_EQ(ctx.line, cs.lines);
            if (in) {
                ctx.stream = nullptr;
                std::fclose(in);
            }
        }
}

TEST_F(Scan, KeywordsDependOnTheLanguageMode)
{
    opt_clear(opt_cplusplus);
    opt_clear(opt_no_replace);
    EXPECT_EQ(scan_all("class a and b"),
              (std::vector<Tok>{{"class", I}, {"a", I}, {"and", I}, {"b", I}}));
    opt_set(opt_cplusplus);
    EXPECT_EQ(scan_all("class a and b not_eq c"),
              (std::vector<Tok>{{"class", K}, {"a", I}, {"&&", O}, {"b", I}, {"!=", O}, {"c", I}}));
    opt_set(opt_no_replace);
    EXPECT_EQ(scan_all("a and b"), (std::vector<Tok>{{"a", I}, {"and", K}, {"b", I}}));

    opt_clear(opt_cplusplus);
    opt_set(opt_cpp_warn);
    g_warn_mask = 1;
    std::string out = capture([&] { scan_all("int class;"); });
    EXPECT_EQ(out, "(1): warning: C++ keyword 'class' used in C source code\n");
}

TEST_F(Scan, IdentifierCharactersOfTheJOption)
{
    g_warn_mask = 0;
    g_ident_charset = "@";
    opt_set(opt_ident_charset);
    EXPECT_EQ(scan_all("@x x@y"), (std::vector<Tok>{{"@x", I}, {"x", I}, {"@y", I}}));
    EXPECT_EQ(scan_is_ident_char('@'), 1);
    opt_clear(opt_ident_charset);
    EXPECT_EQ(scan_is_ident_char('@'), 0);
    EXPECT_EQ(scan_is_ident_char('_'), 1);
    EXPECT_EQ(scan_is_ident_char(0xE9), 0);
}

TEST_F(Scan, LinesCodeLinesAndCommentBytes)
{
    struct Case {
        const char* text;
        bool cplusplus;
        std::uint32_t line, code_lines, comment_bytes;
    };
    const Case cases[] = {
        {"x;\n", false, 2, 1, 0},
        {"x;", false, 1, 0, 0},  // the last line is counted when the driver ends the file
        {"/* c */\nx;\n", false, 3, 1, 7},
        {"/* a */ /* b */x\n", false, 2, 1, 14},
        {"/*a\r\nb*/\n", false, 3, 0, 8},
        {"#define X 1\nx;\n", false, 3, 1, 0},
        {"# 12\n", false, 2, 0, 0},
        {"a\r\nb\r\n", false, 3, 2, 0},
        {"a\rb\r", false, 3, 2, 0},
        {"''\n", false, 2, 0, 0},
        {"'a'\n", false, 2, 1, 0},
        {"\"a\\\nb\"\n", false, 3, 1, 0},
        {"// xy\nz\n", true, 3, 1, 5},
        {"// a\\\nb\nz\n", true, 4, 1, 7},
        // a splice in a comment counts its bytes (a // comment's carriage return aside)
        {"/* a *\\\n/x;\n", false, 3, 1, 9},
        {"/*a\\\r\nb*/\n", false, 3, 0, 9},
        {"// a\\\r\nb\nz\n", true, 4, 1, 7},
        // a token that ends before a splice holds code on its own line, not on the line the
        // look-ahead past the splice reached
        {"a +\\\n/* c */\\\nb;\n", false, 4, 2, 7},
        {"int a\\\n /* c */\n;\n", false, 4, 2, 7},
        {"a\\\nb /* c */\n", false, 3, 1, 7},
        {"a\n\n\nb\n", false, 5, 2, 0},
        {"x\\\ny;\n", false, 3, 1, 0},
    };
    g_warn_mask = 0;
    for (const Case& cs : cases) {
        if (cs.cplusplus) opt_set(opt_cplusplus);
        else opt_clear(opt_cplusplus);
        scan_all(cs.text);
        EXPECT_EQ(ctx.line, cs.line) << cs.text;
        EXPECT_EQ(ctx.phys_lines, cs.line) << cs.text;
        EXPECT_EQ(ctx.code_lines, cs.code_lines) << cs.text;
        EXPECT_EQ(ctx.comment_bytes, cs.comment_bytes) << cs.text;
    }
}

TEST_F(Scan, PushedBackNewlineGivesBackItsCounts)
{
    load("x\ny");
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(scan_getc(), '\n');
    EXPECT_EQ(ctx.line, 2u);
    EXPECT_EQ(ctx.code_lines, 1u);
    scan_ungetc('\n');
    EXPECT_EQ(ctx.line, 1u);
    EXPECT_EQ(ctx.code_lines, 0u);
    EXPECT_EQ(ctx.code_on_line, 1);
    EXPECT_EQ(scan_getc(), '\n');
    EXPECT_EQ(ctx.code_lines, 1u);
    EXPECT_EQ(scan_getc(), 'y');
    EXPECT_EQ(scan_getc(), SCAN_END);
    EXPECT_EQ(scan_getc(), SCAN_END);

    // nothing is counted while a parser replays text
    load("a\n/* c */b\n");
    ctx.replay = 1;
    tokens();
    EXPECT_EQ(ctx.line, 1u);
    EXPECT_EQ(ctx.code_lines, 0u);
    EXPECT_EQ(ctx.comment_bytes, 0u);
}

// A parser may put back a character other than the one read last: the next token begins with
// it, in both read modes, and a blank put back is passed.
TEST_F(Scan, ACharacterPutBackBeginsTheNextToken)
{
    struct Case {
        const char* text;
        int put_back;
        std::vector<Tok> want;
    };
    const Case cases[] = {
        {"bc d", 'a', {{"abc", I}, {"d", I}}},
        {"x)", '(', {{"(", O}, {"x", I}, {")", O}}},
        {"= b", '=', {{"==", O}, {"b", I}}},
        {"> b", '-', {{"->", O}, {"b", I}}},
        {"} x", '{', {{"{", B}, {"}", B}, {"x", I}}},
        {"  y", ' ', {{"y", I}}},
        {"2 z", '1', {{"12", N}, {"z", I}}},
    };
    g_warn_mask = 0;
    opt_clear(opt_cplusplus);
    for (bool from_stream : {false, true})
        for (const Case& cs : cases) {
            load(cs.text, from_stream);
            scan_ungetc(cs.put_back);
            EXPECT_EQ(tokens(), cs.want) << "text: " << cs.text << (from_stream ? " (stream)" : " (memory)");
        }
    // After a token the pushback holds the character that ended it; a character put back then
    // takes its place, so the blank after "x" is gone and 'a' begins the word that follows,
    // though the text before the word holds no 'a'.
    for (bool from_stream : {false, true}) {
        load("x bc d", from_stream);
        ASSERT_EQ(scan_token(), 1);
        scan_ungetc('a');
        EXPECT_EQ(tokens(), (std::vector<Tok>{{"abc", I}, {"d", I}})) << (from_stream ? "stream" : "memory");
        load("x bcdefghijklmnopqrstuvwxyz0123456789 d", from_stream);
        ASSERT_EQ(scan_token(), 1);
        scan_ungetc('a');
        EXPECT_EQ(tokens(), (std::vector<Tok>{{"abcdefghijklmnopqrstuvwxyz0123456789", I}, {"d", I}}))
            << (from_stream ? "stream" : "memory");
    }
}

TEST_F(Scan, OffsetOfTheLastWord)
{
    load("  foo(bar)");
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_ident_offset, 2u);
    scan_token();
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_token, "bar");
    EXPECT_EQ(g_ident_offset, 6u);
}

TEST_F(Scan, CommentDiagnostics)
{
    g_warn_mask = 0x3F;
    opt_clear(opt_cplusplus);
    opt_clear(opt_cpp_comments);
    std::string out = capture([&] {
        EXPECT_EQ(scan_all("a // b"), (std::vector<Tok>{{"a", I}, {"/", O}, {"/", O}, {"b", I}}));
    });
    EXPECT_EQ(out, "(1): warning: probably use of C++ style comment '//' (use -C++ or -// option "
                   "for correct processing)\n");
    opt_set(opt_cpp_comments);
    EXPECT_EQ(scan_all("a // b\nc"), (std::vector<Tok>{{"a", I}, {"\n", O}, {"c", I}}));

    out = capture([&] { EXPECT_EQ(scan_all("\n/* a /* b */x"), (std::vector<Tok>{{"\n", O}, {"x", I}})); });
    EXPECT_EQ(out, "(2): warning: nested comment (starting at line 2)\n");
    out = capture([&] { EXPECT_EQ(scan_all("x\n/* abc\n\n"), (std::vector<Tok>{{"x", I}, {"\n", O}})); });
    EXPECT_EQ(out, "(4): warning: unexpected EOF - unterminated comment (starting at line 2)\n");
    EXPECT_EQ(g_token, "\xff");
    EXPECT_EQ(g_in_comment, 0);
    g_warn_mask = 0;
    out = capture([&] { scan_all("/* a /* b"); });
    EXPECT_EQ(out, "");
}

TEST_F(Scan, UnclosedLiteralsStopTheFileAndAreAlwaysReported)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"x \"abc\ny", "(2): error: unexpected newline - file scan stopped\n"},
        {"x 'a\ny", "(2): error: no closing single quote - file scan stopped\n"},
        {"x \"abc", "(1): error: unexpected end of file - file scan stopped\n"},
    };
    for (std::uint32_t mask : {0u, 0x3Fu}) {
        g_warn_mask = mask;
        for (const Case& cs : cases) {
            std::string out = capture([&] {
                load(cs.text);
                ASSERT_EQ(scan_token(), 1);
                EXPECT_EQ(scan_token(), -1);
                EXPECT_EQ(g_token_class, TC_ILLEGAL);
            });
            EXPECT_EQ(out, cs.message) << cs.text;
        }
    }
    // inside a skipped parenthesised group a newline is a blank
    g_literal_lenient = 1;
    EXPECT_EQ(scan_all("\"a\nb\""), (std::vector<Tok>{{"a b", S}}));
}

TEST_F(Scan, RawStringsAndEncodingPrefixesInCpp)
{
    struct Case {
        const char* text;
        std::vector<Tok> want;
    };
    // In C++ a raw string is one string token holding the text between its parentheses; quotes,
    // braces, comment marks, backslashes and line ends inside change nothing around it.
    const Case cpp[] = {
        {R"T(R"("\"")";x)T", {{R"E("\"")E", S}, {";", O}, {"x", I}}},
        {R"T(R"xy(a)"b)x"c)xy"d)T", {{R"E(a)"b)x"c)E", S}, {"d", I}}},
        {R"T(R"x(a))x" R"x(a)x)x")T", {{"a)", S}, {"a)x", S}}},
        {"R\"(a{\n} // c /* d\n*/ \\)\" e", {{"a{\n} // c /* d\n*/ \\", S}, {"e", I}}},
        // its text keeps its backslash-newlines; those after it are spliced again
        {"R\"(a\\\nb)\" c\\\nd", {{"a\\\nb", S}, {"cd", I}}},
        {R"T(u8R"(a)" uR"(b)" UR"(c)" LR"-(d)-")T", {{"a", S}, {"b", S}, {"c", S}, {"d", S}}},
        {R"T(R"0123456789abcdef(x)0123456789abcdef")T", {{"x", S}}},
        {R"T(R""x)T", {{"", S}, {"x", I}}},
        // a delimiter that cannot be one makes an ordinary string
        {R"T(R"a b" c)T", {{"a b", S}, {"c", I}}},
        {R"T(R"abc)")T", {{"abc)", S}}},
        {R"T(R"0123456789abcdefg(x)")T", {{"0123456789abcdefg(x)", S}}},
        // no raw string without its prefix right before the quote
        {R"T(R "(a)" xR"(b)")T", {{"R", I}, {"(a)", S}, {"xR", I}, {"(b)", S}}},
        {R"T(R'x')T", {{"R", I}, {"x", C}}},
        // the encoding prefixes belong to their literals
        {R"T(u8"a" u"b" U"c" L"d{")T", {{"a", S}, {"b", S}, {"c", S}, {"d{", S}}},
        {R"T(L'x' u8'y' u'z' U'w')T", {{"x", C}, {"y", C}, {"z", C}, {"w", C}}},
        {R"T(L"cdecl" u8 x)T", {{"cdecl", S}, {"u8", I}, {"x", I}}},
    };
    g_warn_mask = 0;
    opt_set(opt_cplusplus);
    for (bool from_stream : {false, true})
        for (const Case& cs : cpp)
            EXPECT_EQ(scan_all(cs.text, from_stream), cs.want)
                << "text: " << cs.text << (from_stream ? " (stream)" : " (memory)");

    // the lines inside count, and each of them holds code
    load("x = R\"(a\n\n// b\n)\";\ny");
    tokens();
    EXPECT_EQ(ctx.line, 5u);
    EXPECT_EQ(ctx.code_lines, 4u);
    EXPECT_EQ(ctx.comment_bytes, 0u);

    // a prefixed literal leaves the offset of the last word where the word before put it
    load("foo L\"x\" R\"(y)\"");
    scan_token();
    scan_token();
    scan_token();
    EXPECT_EQ(g_token, "y");
    EXPECT_EQ(g_ident_offset, 0u);

    // an unclosed raw string stops the file scan at the end of input
    std::string out = capture([&] {
        load("x R\"(a)\n\"");
        ASSERT_EQ(scan_token(), 1);
        EXPECT_EQ(scan_token(), -1);
        EXPECT_EQ(g_token_class, TC_ILLEGAL);
    });
    EXPECT_EQ(out, "(2): error: unexpected end of file - file scan stopped\n");

    // the token limit holds for raw strings too; the cut token still finds its end
    opt_set(opt_ignore_overflow);
    std::vector<Tok> toks;
    capture([&] { toks = scan_all("R\"x(" + std::string(4001, 'r') + ")x\" b"); });
    ASSERT_EQ(toks.size(), 2u);
    EXPECT_EQ(toks[0], (Tok{std::string(3999, 'r'), S}));
    EXPECT_EQ(toks[1], (Tok{"b", I}));
    opt_clear(opt_ignore_overflow);

    // C reads the words and ordinary literals as before
    opt_clear(opt_cplusplus);
    EXPECT_EQ(scan_all(R"T(R"(a)" L"b" u8'c')T"),
              (std::vector<Tok>{{"R", I}, {"(a)", S}, {"L", I}, {"b", S}, {"u8", I}, {"c", C}}));
    out = capture([&] { EXPECT_EQ(scan_all("R\"(a\nb)\""), (std::vector<Tok>{{"R", I}})); });
    EXPECT_EQ(out, "(2): error: unexpected newline - file scan stopped\n");
}

TEST_F(Scan, IllegalCharactersAndTabsWarnOnRequest)
{
    g_warn_mask = 0x3F;
    opt_set(opt_char_warn);
    opt_set(opt_tab_warn);
    std::string out = capture([&] {
        EXPECT_EQ(scan_all("a\t`"), (std::vector<Tok>{{"a", I}, {"", X}}));
    });
    EXPECT_EQ(out,
              "(1): warning: tabulator character '0x09' found\n"
              "(1): warning: unknown/illegal character '0x60'\n");
    // an illegal character marks no code
    opt_clear(opt_char_warn);
    opt_clear(opt_tab_warn);
    scan_all("`\n");
    EXPECT_EQ(ctx.code_lines, 0u);
}

// Tabs are blanks wherever they stand: between tokens and in comments the in-memory copy passes
// them in runs, a stream one by one, with the same tokens and counts; with
// -tabwarn each tab is warned of once, on its own line.
TEST_F(Scan, TabsAreBlanksAndEachIsWarnedOfOnRequest)
{
    const std::string text = "\ta\t\tb\n\t\n/*\tc\t*/\tx\n";
    const std::vector<Tok> want = {{"a", I}, {"b", I}, {"\n", O}, {"\n", O}, {"x", I}, {"\n", O}};
    g_warn_mask = 0x3F;
    for (bool from_stream : {false, true}) {
        SCOPED_TRACE(from_stream ? "stream" : "in memory");
        opt_clear(opt_tab_warn);
        std::string out = capture([&] { EXPECT_EQ(scan_all(text, from_stream), want); });
        EXPECT_EQ(out, "");
        EXPECT_EQ(ctx.line, 4u);
        EXPECT_EQ(ctx.code_lines, 2u);
        EXPECT_EQ(ctx.comment_bytes, 7u);
        opt_set(opt_tab_warn);
        out = capture([&] { EXPECT_EQ(scan_all(text, from_stream), want); });
        const std::string w = "warning: tabulator character '0x09' found\n";
        EXPECT_EQ(out, "(1): " + w + "(1): " + w + "(1): " + w + "(2): " + w + "(3): " + w + "(3): " + w + "(3): " + w);
        EXPECT_EQ(ctx.comment_bytes, 7u);
    }
}

TEST_F(Scan, TokenLimit)
{
    g_warn_mask = 0;
    std::string word(4000, 'a');
    word += " b";
    opt_clear(opt_ignore_overflow);
    std::string out = capture([&] {
        load(word);
        EXPECT_THROW(scan_token(), FileStop);
    });
    EXPECT_EQ(out, "(1): error: internal buffer overflow\n");

    opt_set(opt_ignore_overflow);
    std::vector<Tok> toks;
    out = capture([&] { toks = scan_all(std::string(4001, 'q') + " b"); });
    ASSERT_EQ(toks.size(), 2u);
    EXPECT_EQ(toks[0].text, std::string(3999, 'q'));
    EXPECT_EQ(toks[1], (Tok{"b", I}));
    EXPECT_EQ(out, "(1): warning: internal buffer overflow\n(1): warning: internal buffer overflow\n");

    // a literal of exactly 3999 characters fits
    opt_clear(opt_ignore_overflow);
    toks = scan_all("\"" + std::string(3999, 's') + "\"");
    ASSERT_EQ(toks.size(), 1u);
    EXPECT_EQ(toks[0].text.size(), 3999u);
}

namespace {

// What a reading of a text leaves after each token: the result, the token and its class, the
// offset of the last word, the read position and the pushback, the counters, and at the end
// the messages and whether the file was stopped.
std::string transcript(FileContext& ctx)
{
    std::string t;
    char line[160];
    g_ident_offset = 0;
    testing::internal::CaptureStdout();
    try {
        for (int guard = 0; guard < 20000; ++guard) {
            int r = scan_token();
            std::snprintf(line, sizeof line, "%d c%u o%u p%lld b%d%c l%u/%u k%u m%u s%d d%d |", r,
                          g_token_class, g_ident_offset, static_cast<long long>(src_tell(&ctx)),
                          ctx.has_pushback, ctx.has_pushback ? ctx.pushback : '.', ctx.line,
                          ctx.phys_lines, ctx.code_lines, ctx.comment_bytes, ctx.token_on_line,
                          ctx.in_directive);
            t += line;
            t += g_token;
            t += "|\n";
            if (r == -1) break;
            if (g_token == "\n") ctx.in_directive = 0;
        }
    } catch (const FileStop&) {
        t += "stopped\n";
    }
    std::fflush(stdout);
    return t + testing::internal::GetCapturedStdout();
}

// A transcript with its offsets blanked ("o" and "p" fields).
std::string without_offsets(const std::string& t)
{
    std::string out;
    std::size_t i = 0;
    while (i < t.size()) {
        const bool field = (t[i] == 'o' || t[i] == 'p') && i > 0 && t[i - 1] == ' ' && i + 1 < t.size() &&
                           (t[i + 1] == '-' || (t[i + 1] >= '0' && t[i + 1] <= '9'));
        out += t[i++];
        if (!field) continue;
        while (i < t.size() && (t[i] == '-' || (t[i] >= '0' && t[i] <= '9'))) ++i;
        out += '#';
    }
    return out;
}

}  // namespace

// The in-memory copy is read in runs straight from the text. A file stream is read whole into
// the context's buffer when the scan meets it at its start; a pipe cannot be, so it is read byte
// by byte through a buffer of a few bytes, and every token, comment and literal also meets the
// buffer's ends. All three readings must leave the same tokens, counters and messages, and the
// two that know their read position the same offsets (a pipe's are unknown, so they are blanked).
TEST_F(Scan, RunsOfTheInMemoryCopyReadAsAStreamByteByByte)
{
    const std::string ident(3999, 'i'), over(4001, 'o'), lit(3999, 's');
    const std::string texts[] = {
        "int x = a+b; /* c */ y->z(q, r);\n\tstatic long f(void) { return x ? 1 : 2; }\n",
        "a /* one\n two */ b // three\nc /* x **/ d /*/ e */ f /* a /* nested */ g\n",
        "/**\n * doc\n */\n/* a */ /* b */x/* c *//y //\n// z\\\n w\nq",
        "ab\\\ncd \"s\\\nt\" x\\\n+y \\\n z a\\\\b c\\\n\\\nd e\\\n\n",
        "a\r\nb /* c\r\nd */ e // f\r\ng\rh\r",
        std::string("a\0b /*\0*/ c // \0\nd \"\0\"", 22),
        "a\x1a b /* \x1a */ \"\x1a\" c\x1a",
        "a\xff" "b /* \xff */ c \x80 d",
        "\ta\t\tb\n\t\n/*\tc\t*/\tx //\ty\n",
        "#define X(a) a ## b\n  # include <x.h>\nx # y\n#error no\n",
        "u8\"a\" L'b' R\"d(x)\" y)d\" uR\"(z)\" U\"\\\"\" u'\\\\' q\"r\" 'c'",
        "class a and b or_eq c not d; int __cdecl f(); _stdcall g; x.*y ->* z",
        "@x x@y $z 0x1F 1.5e+3 a<<=b>>c :: ::~ ->* ... **p",
        ident + " x\n\"" + lit + "\"\n",
        over + " x",
        "x \"" + over + "\" y",
        "a /* b\n c",
        "a // b",
        "a \"bc",
        "a \"b\\\n",
        "a 'x",
        "a \"b\nc\"",
        "a\\",
        "f(x)/",
        // comments passed sixteen bytes a step: their marks and odd bytes at every place of a
        // step, line ends, splices and bytes from 0x80 inside them
        "/*0123456789abc*/x /*0123456789abcd*/y /*0123456789ab**/z /*0123456789abcdef/*/w\n",
        "/* 0123456789 abcdef\n 0123456789 abcdef\r\n\t0123456789\tabcdef\x01\x19 **** / // */ q\n",
        std::string("/* 0123456789abcdef\0 0123456789abcdef\x1a\xff 0123456789abcdef \x80\xe9\xfe */ r\n", 66),
        "// 0123456789abcdef 0123456789abcdef \\\n 0123456789abcdef \\ x \t\x01\x80\r\ns\n",
        std::string("// 0123456789abcdef\0 \x1a 0123456789abcdef \xff\n t // 0123456789abcdef", 64),
        "/* 0123456789abcdef 0123456789abcdef 0123456789abcdef",
        // operators before line ends, blanks and the end; words before them
        "a =\nb = \n= c -\n> d - > e - >* f < \n g <\n= h\n# \n  #\ni # \nj\n",
        "k:\n: l . . . m .\n* n ! = o\tp\n\nq\n\n \n",
        "x =", "x -", "x <", "x #", "x",
        // a dropped calling-convention word leaves the line without a token
        "__cdecl\t# x\n_stdcall\\\n# y\n__cde\\\ncl\x01# z\n",
        "if (a && b) { c = d->e[f] + g++; }\n\tother_name_of_more_than_sixteen_bytes(1, 2);\n",
        "",
    };
    struct Mode {
        const char* name;
        bool cplusplus, tab_warn, ignore_overflow, charset, replay;
    };
    const Mode modes[] = {
        {"C", false, false, false, false, false},
        {"C++", true, false, false, false, false},
        {"C, -tabwarn", false, true, false, false, false},
        {"C++, -ignoflow, -J@", true, false, true, true, false},
        {"C, a look-ahead read again", false, false, false, false, true},
    };
    g_warn_mask = 0x3F;
    g_ident_charset = "@";
    opt_set(opt_cpp_comments);
    opt_set(opt_cpp_warn);
    opt_set(opt_char_warn);
    for (const Mode& m : modes) {
        m.cplusplus ? opt_set(opt_cplusplus) : opt_clear(opt_cplusplus);
        m.tab_warn ? opt_set(opt_tab_warn) : opt_clear(opt_tab_warn);
        m.ignore_overflow ? opt_set(opt_ignore_overflow) : opt_clear(opt_ignore_overflow);
        m.charset ? opt_set(opt_ident_charset) : opt_clear(opt_ident_charset);
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(m.name) + ": " + text.substr(0, 60));
            load(text);
            ctx.replay = m.replay;
            const std::string from_memory = transcript(ctx);
            ctx_init(&ctx);
            ctx.replay = m.replay;
            char path[] = "/tmp/scan_test_XXXXXX";
            int fd = mkstemp(path);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
            close(fd);
            FILE* in = std::fopen(path, "rb");
            std::remove(path);
            ASSERT_NE(in, nullptr);
            char buf[5];
            std::setvbuf(in, buf, _IOFBF, sizeof buf);
            ctx.stream = in;
            g_cur_file = &ctx;
            const std::string from_stream = transcript(ctx);
            EXPECT_TRUE(ctx.in_memory) << "a file stream read from its start is read whole";
            src_close(&ctx);
            EXPECT_EQ(from_memory, from_stream);

            ctx_init(&ctx);
            ctx.replay = m.replay;
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
            close(fds[1]);
            FILE* piped = fdopen(fds[0], "rb");
            ASSERT_NE(piped, nullptr);
            std::setvbuf(piped, buf, _IOFBF, sizeof buf);
            ctx.stream = piped;
            g_cur_file = &ctx;
            const std::string from_pipe = transcript(ctx);
            EXPECT_FALSE(ctx.in_memory);
            ctx.stream = nullptr;
            std::fclose(piped);
            EXPECT_EQ(without_offsets(from_memory), without_offsets(from_pipe));
        }
    }
}

// Hand-worked readings of the cases above that end in the middle of something, from memory and
// from a stream: the tokens, the lines and comment bytes, and the message.
TEST_F(Scan, TextsEndingInsideACommentOrALiteral)
{
    struct Case {
        const char* text;
        std::vector<Tok> want;
        std::uint32_t line, comment_bytes;
        const char* out;
    };
    const Case cases[] = {
        {"a /* b\n c", {{"a", I}}, 2, 7,
         "(2): warning: unexpected EOF - unterminated comment (starting at line 1)\n"},
        {"a // b", {{"a", I}}, 1, 4, ""},
        {"a \"bc", {{"a", I}}, 1, 0, "(1): error: unexpected end of file - file scan stopped\n"},
        {"a 'x\n", {{"a", I}}, 2, 0, "(2): error: no closing single quote - file scan stopped\n"},
        {"a \"b\nc\"", {{"a", I}}, 2, 0, "(2): error: unexpected newline - file scan stopped\n"},
        {"x /**/", {{"x", I}}, 1, 4, ""},
        {"x /*", {{"x", I}}, 1, 2,
         "(1): warning: unexpected EOF - unterminated comment (starting at line 1)\n"},
    };
    g_warn_mask = 0x3F;
    opt_set(opt_cpp_comments);
    for (bool from_stream : {false, true})
        for (const Case& cs : cases) {
            SCOPED_TRACE(std::string(cs.text) + (from_stream ? " (stream)" : " (memory)"));
            std::vector<Tok> toks;
            std::string out = capture([&] { toks = scan_all(cs.text, from_stream); });
            EXPECT_EQ(toks, cs.want);
            EXPECT_EQ(ctx.line, cs.line);
            EXPECT_EQ(ctx.comment_bytes, cs.comment_bytes);
            EXPECT_EQ(out, cs.out);
        }
}

// A '#' begins a directive only as the first token of its line: blanks and comments may stand
// before it, but no token, and no comment that began after a token on an earlier line. Each
// row gives, for every '#' token in order, whether it began a directive.
TEST_F(Scan, OnlyTheFirstTokenOfALineBeginsADirective)
{
    struct Case {
        const char* text;
        std::vector<bool> begins;
    };
    const Case cases[] = {
        {"# 12 \"f\"\nx", {true}},
        {"#line 12\n", {true}},
        {"see ChangeLog #4 when\n# 5\n", {false, true}},
        {"a = b #1;", {false}},
        {"  \t/* c */ #define X", {true}},
        {"/* a\n b */ # 3", {true}},
        {"x; /* a\n b */ # 3", {false}},
        {"x \\\n# 3", {false}},
        {"#define S(a) #a\n#define T(a) a ## #a\n", {true, false, true, false}},
        {"\"#4\" # 4\n", {false}},
        {"## 1\n#", {true}},
    };
    g_warn_mask = 0;
    for (bool from_stream : {false, true})
        for (const Case& cs : cases) {
            load(cs.text, from_stream);
            std::vector<bool> got;
            for (int guard = 0; guard < 1000; ++guard) {
                const bool before = ctx.in_directive;
                if (scan_token() == -1) break;
                if (g_token == "#") got.push_back(!before && ctx.in_directive);
                if (g_token == "\n") ctx.in_directive = 0;
            }
            EXPECT_EQ(got, cs.begins) << "text: " << cs.text << (from_stream ? " (stream)" : " (memory)");
        }
    // The raw rest of a line and the blank lines passed at once end the line too.
    load("#error x # 1\n# 2\n");
    ASSERT_EQ(scan_token(), 1);
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(scan_rest_of_line(), '\n');
    ctx.in_directive = 0;
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_token, "#");
    EXPECT_EQ(ctx.in_directive, 1);
    load("x;\n\n  \n# 2\n");
    ASSERT_EQ(scan_token(), 1);
    ASSERT_EQ(scan_token(), 1);
    scan_pass_blank_lines();
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_token, "#");
    EXPECT_EQ(ctx.in_directive, 1);
}

// The parsers pass the blank lines before each token at once; the tokens, the counts and the
// warnings of tabs stay those of reading them as tokens.
TEST_F(Scan, BlankLinesPassedAtOnceCountAsTheTokensWould)
{
    const std::string text = "a;\n\n\t\n  \tb\n\v\f\n c";
    const std::vector<Tok> want = {{"a", I}, {";", O}, {"b", I}, {"c", I}};
    const std::string tab_warnings = "(3): warning: tabulator character '0x09' found\n"
                                     "(4): warning: tabulator character '0x09' found\n";
    g_warn_mask = 0x3F;
    for (bool tab_warn : {false, true})
        for (bool pass : {false, true}) {
            tab_warn ? opt_set(opt_tab_warn) : opt_clear(opt_tab_warn);
            load(text);
            std::vector<Tok> got;
            const std::string out = capture([&] {
                for (int guard = 0; guard < 100; ++guard) {
                    if (pass) scan_pass_blank_lines();
                    if (scan_token() == -1) break;
                    if (g_token != "\n") got.push_back({g_token.str(), g_token_class});
                }
            });
            SCOPED_TRACE(std::string(tab_warn ? "-tabwarn" : "") + (pass ? ", passed at once" : ", as tokens"));
            EXPECT_EQ(got, want);
            EXPECT_EQ(ctx.line, 6u);
            EXPECT_EQ(ctx.code_lines, 2u);
            EXPECT_EQ(out, tab_warn ? tab_warnings : "");
        }
}

TEST_F(Scan, RestOfLine)
{
    load("#error a \\\n b\nx");
    ASSERT_EQ(scan_token(), 1);
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_token, "error");
    EXPECT_EQ(scan_rest_of_line(), '\n');
    EXPECT_EQ(g_token, "\n");
    EXPECT_EQ(ctx.line, 3u);
    ctx.in_directive = 0;
    ASSERT_EQ(scan_token(), 1);
    EXPECT_EQ(g_token, "x");
    load("abc");
    EXPECT_EQ(scan_rest_of_line(), SCAN_END);
}

TEST_F(Scan, IncludeOperand)
{
    struct Case {
        const char* text;
        int result;
        const char* name;
        std::uint8_t quoted;
        const char* next;  // the token after the operand
    };
    const Case cases[] = {
        {"<stdio.h>\n", 1, "stdio.h", 0, "\n"},
        {"\"a b.h  \"\n", 1, "a b.h", 1, "\n"},
        {"<sys/a\\b.h  >\n", 1, "sys/a\\b.h", 0, "\n"},
        {"<sys/\\\nx.h>\n", 1, "sys/x.h", 0, "\n"},
        {"FOO\n", 1, "", 0, "\n"},
        {"<abc\nint x;", 1, "", 0, "\n"},  // the operand ends with its line
        {"<abc", -1, "", 0, "\xff"},
        {"", -1, "", 0, "\xff"},
    };
    g_warn_mask = 0;
    for (const Case& cs : cases) {
        load(cs.text);
        std::string name = "junk";
        std::uint8_t quoted = 7;
        EXPECT_EQ(scan_include_name(name, &quoted), cs.result) << cs.text;
        if (cs.result == 1) {
            EXPECT_EQ(name, cs.name) << cs.text;
            EXPECT_EQ(quoted, cs.quoted) << cs.text;
        }
        scan_token();
        EXPECT_EQ(g_token, cs.next) << cs.text;
    }
}

TEST(Keywords, TableShapeAndLookup)
{
    std::uint32_t saved = g_option_flags_a, sb = g_option_flags_b, sc = g_option_flags_c;
    // 144 rows, grouped by first letter a..z, the rest at the end; every word once
    std::set<std::string> seen;
    int n = 0;
    char last = 'a';
    bool others = false;
    for (const KeywordEntry* e = g_keyword_table; e->text; ++e, ++n) {
        EXPECT_TRUE(seen.insert(e->text).second) << e->text;
        char f = e->text[0];
        if (f >= 'a' && f <= 'z') {
            EXPECT_FALSE(others) << e->text;
            EXPECT_GE(f, last) << e->text;
            last = f;
        } else {
            others = true;
        }
    }
    EXPECT_EQ(n, 144);

    struct Case {
        const char* word;
        bool decl_only, cplusplus;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"int", false, false, 0x01},     {"int", true, false, 0x01},
        {"while", false, false, 0x02},   {"while", true, false, 0},
        {"struct", true, false, 0x03},   {"class", false, false, 0},
        {"class", false, true, 0x05},    {"template", false, true, 0x04},
        {"template", true, true, 0},     {"__stdcall", false, false, 0x08},
        {"__declspec", true, false, 0x09}, {"register", false, false, 0x0a},
        {"__int64", false, false, 0x0b}, {"mutable", false, true, 0x0d},
        {"mutable", false, false, 0},    {"__attribute__", false, false, 0x10},
        {"__volatile__", true, false, 0x11}, {"xor_eq", false, true, 0x24},
        {"xor_eq", false, false, 0},     {"Int", false, false, 0},
        {"in", false, false, 0},         {"integer", false, false, 0},
        {"", false, false, 0},           {"_", false, false, 0},
        {"reinterpret_cast", false, true, 0x04},
    };
    for (const Case& cs : cases) {
        if (cs.cplusplus) opt_set(opt_cplusplus);
        else opt_clear(opt_cplusplus);
        EXPECT_EQ(scan_keyword_lookup(cs.word, cs.decl_only), cs.flags)
            << cs.word << " decl_only=" << cs.decl_only << " c++=" << cs.cplusplus;
    }
    // in C++ mode every row is found under its own flags
    opt_set(opt_cplusplus);
    for (const KeywordEntry* e = g_keyword_table; e->text; ++e)
        EXPECT_EQ(scan_keyword_lookup(e->text, false), e->flags) << e->text;
    opt_clear(opt_cplusplus);
    EXPECT_EQ(scan_is_cpp_keyword("class"), 1);
    EXPECT_EQ(scan_is_cpp_keyword("and"), 1);
    EXPECT_EQ(scan_is_cpp_keyword("int"), 0);
    EXPECT_EQ(scan_is_cpp_keyword("klass"), 0);
    g_option_flags_a = saved;
    g_option_flags_b = sb;
    g_option_flags_c = sc;
}

TEST(Keywords, AlternativeOperatorWords)
{
    const std::pair<const char*, const char*> cases[] = {
        {"and_eq", "&="}, {"and", "&&"}, {"bitand", "&"}, {"bitor", "|"},  {"compl", "~"},
        {"not_eq", "!="}, {"not", "!"},  {"or_eq", "|="}, {"or", "||"},    {"xor_eq", "^="},
        {"xor", "^"},
    };
    int n = 0;
    for (const AltToken* t = g_alt_tokens; t->name; ++t) ++n;
    EXPECT_EQ(n, 11);
    for (auto [word, op] : cases) {
        g_token = word;
        g_token_class = TC_KEYWORD;
        EXPECT_EQ(scan_replace_alt_token(), 1) << word;
        EXPECT_EQ(g_token, op);
        EXPECT_EQ(g_token_class, TC_OPERATOR);
    }
    g_token = "andx";
    g_token_class = TC_IDENT;
    EXPECT_EQ(scan_replace_alt_token(), 0);
    EXPECT_EQ(g_token, "andx");
}
