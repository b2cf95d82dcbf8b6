// #if expressions of the GNU-derived preprocessor: values, unsigned promotion, skipped
// evaluation, numbers, character constants and the diagnostics of each.
#include <gtest/gtest.h>

#include <string>

#include "input/gnucpp/gcpp_internal.h"

namespace {

// Checks #if expressions by their 32-bit result and by the exact text written to standard error.
// Most tests hand a table to check_table, which for each row starts a run with start_run, sets the
// pedantic option and calls eval. Tests that need a macro, another option or the running error
// count call start_run once and then eval several times, because eval does no reset of its own.
// The state they share lives in the g_gcpp globals, so start_run has to come before the first
// evaluation, and xmem_cleanup closes each test.
struct CexpCase {
    const char* expr;
    // Unsigned results are compared through their signed 32-bit pattern, so 0xFFFFFFFF is listed
    // as -1.
    std::int32_t value;
    const char* messages;  // everything written to standard error
    bool pedantic = false;
};

// One file level "t.c" at line 4, so every message carries "t.c:4: ".
void start_run()
{
    xmem_cleanup();
    gcpp_reset_run_state();
    g_gcpp_indepth = 0;
    g_gcpp_instack[0].fname = g_gcpp_instack[0].nominal_fname = "t.c";
    g_gcpp_instack[0].lineno = 4;
}

// Replaces the contents of messages on each call, so a caller sees the diagnostics of the latest
// expression alone. Options, macros and the error count stay as the previous call left them.
std::int32_t eval(const std::string& expr, std::string* messages)
{
    // The newline ends the expression: "3\n4" gives 3 and the 4 is not read. An empty expression
    // therefore reaches the parser as a bare line end.
    std::string text = expr + "\n";
    ::testing::internal::CaptureStderr();
    std::int32_t v = gcpp_parse_if_expression(reinterpret_cast<const GcppUchar*>(text.c_str()));
    *messages = ::testing::internal::GetCapturedStderr();
    return v;
}

void check_table(const std::vector<CexpCase>& cases)
{
    for (const CexpCase& c : cases) {
        start_run();
        // Set after start_run, so the row's own value holds whatever the reset does to the
        // options.
        g_gcpp_opt.pedantic = c.pedantic;
        std::string messages;
        std::int32_t v = eval(c.expr, &messages);
        EXPECT_EQ(v, c.value) << c.expr;
        EXPECT_EQ(messages, c.messages) << c.expr;
    }
    xmem_cleanup();
}

}  // namespace

TEST(GcppCexp, PrecedenceAndAssociativity)
{
    // Rows are picked so that a wrong grouping changes the value. 1 | 2 ^ 3 is 1 | 1 = 1, while (1
    // | 2) ^ 3 would be 0; 10 - 3 - 2 is 5, not 9; 1 + 2 << 1 is 6, not 5. In 0 ? 2 : 1 ? 3 : 4
    // the second conditional is the else part of the first, which gives 3.
    check_table({
        {"1 | 2 ^ 3", 1, ""},
        {"2 + 3 * 4 == 14", 1, ""},
        {"1 ? 2 : 0 ? 3 : 4", 2, ""},
        {"0 ? 2 : 0 ? 3 : 4", 4, ""},
        {"0 ? 2 : 1 ? 3 : 4", 3, ""},
        {"10 - 3 - 2", 5, ""},
        {"100 / 10 / 5", 2, ""},
        {"1 + 2 << 1", 6, ""},
        {"1 < 2 == 1", 1, ""},
        {"6 & 3 | 8", 10, ""},
        {"1 || 0 && 0", 1, ""},
        {"!0 + ~0", 0, ""},
        {"- - 5", 5, ""},
        {"(((((7)))))", 7, ""},
        {"1 ? (2, 3) : 4", 3, ""},
        {"1, 2", 2, ""},
        {"1, 2", 2, "t.c:4: warning: comma operator in operand of `#if'\n", true},
        {"3\n4", 3, ""},
    });
}

TEST(GcppCexp, UnsignedPromotionAndComparisons)
{
    // One unsigned operand makes the whole comparison unsigned: in -1 > 0u the left side becomes
    // 4294967295. The flag also survives a division, so -2 / 2u is 2147483647 and above 0. A
    // decimal constant too large for a signed value becomes unsigned with a warning, a hexadecimal
    // one without.
    check_table({
        {"-1 > 0u", 1, ""},
        {"-1 > 0", 0, ""},
        {"-1 < 0u", 0, ""},
        {"0xFFFFFFFF", -1, ""},
        {"0xFFFFFFFF > 0", 1, ""},
        {"4294967295", -1, "t.c:4: warning: integer constant is so large that it is unsigned\n"},
        {"~0u > 0", 1, ""},
        {"~0 > 0", 0, ""},
        {"(1 ? 2u : -1) > -1", 0, ""},   // the chosen branch takes the other's unsigned flag
        {"(0 ? 1u : -1) > 0", 1, ""},
        {"(2u & 3) > -1", 0, ""},
        {"-2 / 2u > 0", 1, ""},
        {"!1u - 1 < 0", 1, ""},          // ! gives a signed value
        {"(1 == 1) - 2 < 0", 1, ""},
    });
}

TEST(GcppCexp, ShiftsOfAnyCount)
{
    // C leaves shifts by a negative count or by 32 and more undefined for 32-bit values; these
    // rows fix the results. Large counts give 0, or -1 when a negative signed value goes right. A
    // negative count shifts the other way: 8 << -2 is 8 >> 2 = 2, and -8 >> -1 is -16. The count
    // -2147483648 has no positive counterpart in 32 bits, and 0x80000000 is a large unsigned count
    // rather than a negative one.
    check_table({
        {"1 << 32", 0, ""},
        {"1 << 100", 0, ""},
        {"-1 >> 40", -1, ""},
        {"1 >> 40", 0, ""},
        {"0x80000000 >> 40", 0, ""},
        {"0x80000000 >> 31", 1, ""},
        {"-1 >> 31", -1, ""},
        {"-8 >> 1", -4, ""},
        {"1u << -1", 0, ""},
        {"8 << -2", 2, ""},
        {"-8 >> -1", -16, ""},
        {"1 << (-2147483647 - 1)", 0, ""},
        {"1 << 0x80000000", 0, ""},
        {"1 << 31 > 0", 0, ""},
        {"1u << 31 > 0", 1, ""},
    });
}

TEST(GcppCexp, DivisionByZeroAndOverflowAreDefined)
{
    // Has no "warning: " in it, unlike the overflow text below: division by zero counts as an
    // error of the run, overflow does not.
    const char* div0 = "t.c:4: division by zero in #if\n";
    const char* ovf = "t.c:4: warning: integer overflow in preprocessor expression\n";
    // Division by zero still yields a value, the one a divisor of 1 would give, and is silent in
    // an operand that is not evaluated. Signed overflow wraps and is reported only with pedantic:
    // -2147483647 - 2 becomes 2147483647. Unsigned arithmetic wraps without a warning, and 46341 *
    // 46340 = 2147441940 just fits, so it must not warn either.
    check_table({
        {"1 / 0", 1, div0},
        {"5 % 0", 0, div0},
        {"0 && 1 / 0", 0, ""},
        {"1 || 1 / 0", 1, ""},
        {"0 ? 1 / 0 : 2", 2, ""},
        {"1 ? 2 : 1 / 0", 2, ""},
        {"(-2147483647 - 1) / -1", INT32_MIN, ""},
        {"(-2147483647 - 1) / -1", INT32_MIN, ovf, true},
        {"(-2147483647 - 1) % -1", 0, "", true},
        {"-7 / 2", -3, ""},
        {"-7 % 2", -1, ""},
        {"7u / 0xFFFFFFFF", 0, ""},
        {"-(-2147483647 - 1)", INT32_MIN, ovf, true},
        {"2147483647 + 1", INT32_MIN, ovf, true},
        {"2147483647 + 1", INT32_MIN, ""},
        {"2147483647u + 1", INT32_MIN, "", true},
        {"-2147483647 - 2", 2147483647, ovf, true},
        {"65536 * 65536", 0, ovf, true},
        {"-1 * (-2147483647 - 1)", INT32_MIN, ovf, true},
        {"46341 * 46340", 2147441940, "", true},
        {"0 && 2147483647 + 1", 0, "", true},
    });
}

TEST(GcppCexp, Numbers)
{
    // Warnings keep a value, errors give 0. In 08 the digit 8 is still added in, giving 8, and
    // 4294967296 is 2 to the 32nd, of which the low 32 bits are 0. The sign in 1e+5 belongs to the
    // number, so the row yields one floating point message. Two l's are refused only with
    // pedantic, three in both modes.
    check_table({
        {"010", 8, ""},
        {"0x1F", 31, ""},
        {"0X1f", 31, ""},
        {"08", 8, "t.c:4: warning: integer constant contains digits beyond the radix\n"},
        {"4294967296", 0, "t.c:4: warning: integer constant out of range\n"},
        {"1L", 1, ""},
        {"1lu", 1, ""},
        {"1Ul", 1, ""},
        {"1ll", 1, ""},
        {"1ll", 0, "t.c:4: too many `l's in integer constant\n", true},
        {"1lll", 0, "t.c:4: too many `l's in integer constant\n"},
        {"1uu", 0, "t.c:4: two `u's in integer constant\n"},
        {"1.0", 0, "t.c:4: Floating point numbers not allowed in #if expressions\n"},
        {"1e+5", 0, "t.c:4: Floating point numbers not allowed in #if expressions\n"},
        {"12ab", 0, "t.c:4: missing white space after number `12'\n"},
        {"0x", 0, "t.c:4: missing white space after number `0'\n"},
        {"2147483648", INT32_MIN, "t.c:4: warning: integer constant is so large that it is unsigned\n"},
        {"0x80000000 > 0", 1, ""},
    });
}

TEST(GcppCexp, CharacterConstants)
{
    // A plain character is sign-extended, so '\377' is -1, while the wide form gives 255. Several
    // characters are packed with the first one highest: 'ab' is 97 * 256 + 98 = 0x6162. Beyond
    // four characters the first four are kept, and a wide constant keeps one. An escape above 8
    // bits is cut down: \x100 and \400 are both 256, which leaves 0.
    check_table({
        {"'a'", 97, ""},
        {"'\\377'", -1, ""},
        {"'\\n'", 10, ""},
        {"'\\x41'", 65, ""},
        {"'\\''", 39, ""},
        {"'ab'", 0x6162, "t.c:4: warning: multi-character character constant\n"},
        {"'abcd'", 0x61626364, "t.c:4: warning: multi-character character constant\n"},
        {"'abcde'", 0x61626364, "t.c:4: character constant too long\n"},
        {"''", 0, "t.c:4: empty character constant\n"},
        {"'a", 97, "t.c:4: malformatted character constant\n"},
        {"'\\", 0, "t.c:4: malformatted character constant\n"},
        {"L'\\377'", 255, ""},
        {"L'ab'", 97, "t.c:4: character constant too long\n"},
        {"'\\x'", 0, "t.c:4: \\x used with no following hex digits\n"},
        {"'\\x100'", 0, "t.c:4: warning: hex escape sequence out of range\n"},
        {"'\\400'", 0, "t.c:4: warning: octal escape sequence out of range\n"},
        {"'\\e'", 27, ""},
        {"'\\e'", 27, "t.c:4: warning: non-ANSI-standard escape sequence, `\\e'\n", true},
    });
}

TEST(GcppCexp, CharUnsignedMacroZeroExtends)
{
    start_run();
    // Installed after start_run and evaluated through eval directly, because check_table would
    // begin a new run before each row.
    gcpp_install(reinterpret_cast<const GcppUchar*>("__CHAR_UNSIGNED__"), -1, GCPP_T_CONST,
                 GcppHashValue{.cpval = "1"}, -1);
    std::string messages;
    EXPECT_EQ(eval("'\\377'", &messages), 255);
    // With sign extension this would be -1 > 0, which is 0.
    EXPECT_EQ(eval("'\\377' > 0", &messages), 1);
    EXPECT_EQ(messages, "");
    xmem_cleanup();
}

TEST(GcppCexp, SyntaxErrorsReportOnceAndGiveZero)
{
    const char* pe = "t.c:4: parse error\n";
    // Rows with several stray tokens, such as 1 2 3, show that parsing stops at the first error.
    // In 1 / 0 0 the stray 0 is reported and the division is not. A bare comma in the middle of a
    // conditional is refused, though the parenthesized (2, 3) is accepted in the precedence table.
    check_table({
        {"1 2", 0, pe},
        {"1 2 3", 0, pe},
        {"(1", 0, pe},
        {"1 )", 0, pe},
        {"", 0, pe},
        {"1 +", 0, pe},
        {"()", 0, pe},
        {"1 ? 2", 0, pe},
        {"1 : 2", 0, pe},
        {"1 ? 2, 3 : 4", 0, pe},
        {"1 @ 2", 0, pe},
        {"1 = 2", 0, pe},
        {"#", 0, pe},
        {"x++", 0, "t.c:4: `++' not allowed in operand of `#if'\n"},
        {"--x", 0, "t.c:4: `--' not allowed in operand of `#if'\n"},
        {"\"s\" == 1", 0, "t.c:4: string constants not allowed in #if expressions\n"},
        {"1 + \x80", 0, "t.c:4: Invalid token in expression\n"},
        {"1 / 0 0", 0, "t.c:4: parse error\n"},
    });
}

TEST(GcppCexp, IdentifiersAreZeroAndWarnOnlyWhenEvaluated)
{
    check_table({{"FOO", 0, ""}, {"FOO == 0", 1, ""}, {"$x + 1", 1, ""}});
    start_run();
    // Stays on for the following evaluations. FOO || 1 has to evaluate its left side and warns,
    // while 0 && FOO and the branch of a conditional that is not chosen stay silent.
    g_gcpp_opt.warn_undef = 1;
    std::string messages;
    EXPECT_EQ(eval("FOO || 1", &messages), 1);
    EXPECT_EQ(messages, "t.c:4: warning: `FOO' is not defined\n");
    EXPECT_EQ(eval("0 && FOO", &messages), 0);
    EXPECT_EQ(messages, "");
    EXPECT_EQ(eval("1 ? 2 : FOO", &messages), 2);
    EXPECT_EQ(messages, "");
    g_gcpp_opt.dollars_in_ident = 0;
    // The character syntax is set up again once the option has changed; after that the $ accepted
    // in "$x + 1" above is an invalid token.
    gcpp_initialize_char_syntax();
    EXPECT_EQ(eval("$x", &messages), 0);
    EXPECT_EQ(messages, "t.c:4: Invalid token in expression\n");
    xmem_cleanup();
}

TEST(GcppCexp, AssertionTestsParseTheirAnswerWords)
{
    // The predicate table is empty here: every test is 0, and the syntax is accepted.
    check_table({
        {"#machine", 0, ""},
        {"#machine(x86)", 0, ""},
        {"#machine (x86 (a b) \"s t\") || 1", 1, ""},
        {"!#system(linux)", 1, ""},
        {"#machine(x86", 0, "t.c:4: parse error\n"},
        {"#machine", 0, "t.c:4: warning: ANSI C does not allow testing assertions\n", true},
    });
}

// Parentheses and unary operators are both tried, as each nests the parser without finishing
// anything until the innermost 1. The last evaluation shows that 2000 levels fit and that an
// overflow leaves the parser usable within the same run.
TEST(GcppCexp, DeepNestingIsAStackOverflowNotACrash)
{
    start_run();
    std::string messages;
    EXPECT_EQ(eval(std::string(20000, '(') + "1" + std::string(20000, ')'), &messages), 0);
    EXPECT_EQ(messages, "t.c:4: parser stack overflow\n");
    EXPECT_EQ(eval(std::string(20000, '~') + "1", &messages), 0);
    EXPECT_EQ(messages, "t.c:4: parser stack overflow\n");
    EXPECT_EQ(eval(std::string(2000, '(') + "1" + std::string(2000, ')'), &messages), 1);
    EXPECT_EQ(messages, "");
    xmem_cleanup();
}

TEST(GcppCexp, ErrorsCountTowardsTheRunWarningsDoNot)
{
    start_run();
    std::string messages;
    // The values are ignored; g_gcpp_errors accumulates over the three calls because nothing
    // resets it between them.
    eval("08", &messages);
    EXPECT_EQ(g_gcpp_errors, 0);
    eval("1 / 0", &messages);
    EXPECT_EQ(g_gcpp_errors, 1);
    eval("1 2", &messages);
    EXPECT_EQ(g_gcpp_errors, 2);
    xmem_cleanup();
}

TEST(GcppCexp, EscapesForLineNames)
{
    struct EscapeCase {
        const char* text;  // after the backslash
        int value;
        // Counts characters after the backslash. Octal takes three digits at most, so 1234 reads
        // 123, which is 64 + 16 + 3 = 83, and leaves the 4. An empty text consumes nothing, so the
        // pointer does not pass the terminating null.
        int consumed;
    };
    const EscapeCase cases[] = {
        {"n", 10, 1},   {"a", 7, 1},     {"t", 9, 1},      {"v", 11, 1},
        {"101", 65, 3}, {"1234", 83, 3}, {"7x", 7, 1},     {"x4g", 4, 2},
        {"\n", -2, 1},  {"", 0, 0},      {"q", 'q', 1},    {"\\", '\\', 1},
    };
    start_run();
    for (const EscapeCase& c : cases) {
        const auto* p = reinterpret_cast<const GcppUchar*>(c.text);
        // gcpp_parse_escape moves q forward; p stays at the start to measure how far.
        const GcppUchar* q = p;
        EXPECT_EQ(gcpp_parse_escape(&q, 0xFF), c.value) << c.text;
        EXPECT_EQ(q - p, c.consumed) << c.text;
    }
    // Outside an #if expression a bad \x is reported and the caller goes on.
    const auto* bad = reinterpret_cast<const GcppUchar*>("xz");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(gcpp_parse_escape(&bad, 0xFF), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "t.c:4: \\x used with no following hex digits\n");
    // The x is consumed even though no digit follows, so the caller resumes at the z.
    EXPECT_EQ(*bad, 'z');
    xmem_cleanup();
}
