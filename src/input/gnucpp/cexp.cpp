// The #if expression evaluator of the GNU-derived preprocessor: 32-bit values with an
// unsigned flag, an operator-precedence parser with explicit stacks, and assertion tests.
// All arithmetic is done in unsigned 32-bit types, so no input has undefined behaviour.
#include <cstring>
#include <string>
#include <vector>

#include "input/gnucpp/gcpp_internal.h"

namespace {

// The 32 bits of a value and how to read them: -1 is stored as v 0xFFFFFFFF with uns false, while
// the same bits with uns true are 4294967295.
struct Val {
    std::uint32_t v;
    bool uns;
};

// Reads the bits as two's complement, so 0xFFFFFFFF becomes -1. Signed comparison, division and
// the overflow checks go through this.
std::int32_t sv(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Leaves the parse after an error has been reported.
struct IfParseError {};

// The codes start at 256, above any character code, because lex() returns one-character operators
// as the character itself in the same int.
enum Tok : int {
    T_END = 256,
    T_INT,
    T_NAME,
    T_AND,
    T_OR,
    T_LSH,
    T_RSH,
    T_EQ,
    T_NE,
    T_LE,
    T_GE,
};

// val has meaning for T_INT and name with length for T_NAME. The name points into the text being
// parsed and has no terminating zero, so it must be used with its length, and while that text
// still exists.
struct Token {
    int code;
    Val val;
    const GcppUchar* name;
    std::int32_t length;
};

// Limit for both parser stacks together, checked before a push, so that deeply nested input ends
// in an error and not in unbounded growth.
constexpr std::size_t kStackLimit = 10000;

// The read position shared by lex(), char_constant() and the assertion code. It stays on the
// newline or zero that ends the text, so T_END can be read again.
const GcppUchar* g_lexptr = nullptr;
// A count and not a flag, since unevaluated operands nest: in `0 && (0 && x)` it reaches 2 and
// must come back down step by step. While it is nonzero, undefined names, signed overflow and
// division by zero are not reported.
int g_skip_evaluation = 0;
// Set while assertion() reads a predicate and its answer. lex() then splits the text into words at
// blanks, parentheses and quotes, and operators lose their meaning.
bool g_keyword_parsing = false;
// Tells gcpp_parse_escape() whether the catch in gcpp_parse_if_expression() is active, so that it
// may throw.
bool g_in_if_parse = false;

// Reports and then unwinds to gcpp_parse_if_expression(). The message passes through "%s" because
// it can quote source text, in which a percent sign must not act as a format.
[[noreturn]] void if_error(const std::string& msg)
{
    gcpp_error("%s", msg.c_str());
    g_skip_evaluation = 0;
    throw IfParseError{};
}

// Reports nothing for an operand whose value is not needed, such as the right side of `0 && ...`.
// The wrapped result is used either way.
void integer_overflow()
{
    if (!g_skip_evaluation && g_gcpp_opt.pedantic)
        gcpp_pedwarn("integer overflow in preprocessor expression");
}

// Counts of 32 or more are handled apart because C++ leaves such shifts undefined. All bits have
// then left the value, so the result is 0.
std::uint32_t left_shift(const Val& a, std::uint32_t b) { return b >= 32 ? 0 : a.v << b; }

// A signed value keeps its sign: -8 shifted by 1 gives -4, and -1 shifted by 40 gives -1 again. An
// unsigned value is filled with zeros and ends at 0.
std::uint32_t right_shift(const Val& a, std::uint32_t b)
{
    if (b >= 32) return a.uns ? 0 : (sv(a.v) < 0 ? 0xFFFFFFFFu : 0);
    if (a.uns) return a.v >> b;
    return static_cast<std::uint32_t>(sv(a.v) >> b);
}

bool is_end(GcppUchar c) { return c == '\n' || c == 0; }

// Converts olen characters of a number token, suffix included. Digits are accumulated until the
// first character that is not a digit of the base, and from there on the rest must be a valid
// suffix. Bad suffixes leave through if_error(), while bad digits and overflow are just warned
// about.
Val parse_number(const GcppUchar* start, int olen)
{
    const GcppUchar* p = start;
    int len = olen;
    std::uint32_t base = 10;
    bool overflow = false;
    std::uint32_t largest_digit = 0;
    int long_count = 0;
    Val result{0, false};
    // At least three characters are required, so a bare `0x` is read as octal 0 followed by a bad
    // suffix x.
    if (len >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        base = 16;
        len -= 2;
    } else if (*p == '0') {
        // The leading zero stays in the text and is read as a digit, which adds nothing. A plain
        // `0` also comes this way.
        base = 8;
    }
    // The largest n that can be multiplied by the base without leaving 32 bits: 429496729 for base
    // 10.
    const std::uint32_t max_over_base = 0xFFFFFFFFu / base;
    std::uint32_t n = 0;
    for (; len > 0; --len) {
        GcppUchar c = *p++;
        std::uint32_t digit;
        // Digits 8 and 9 are let through in octal as well. The radix check after the loop warns
        // once, and `08` still yields 8.
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else {
            // The suffix loop uses up the remaining length itself, and the break after it leaves
            // the digit loop. The letters l and u may come in either order and either case.
            for (;;) {
                if (c == 'l' || c == 'L') {
                    // long_count holds the l's already seen, so one is accepted in pedantic mode
                    // and two otherwise.
                    if ((g_gcpp_opt.pedantic ? 0 : 1) < long_count)
                        if_error("too many `l's in integer constant");
                    ++long_count;
                } else if (c == 'u' || c == 'U') {
                    if (result.uns) if_error("two `u's in integer constant");
                    // The suffix makes the constant unsigned whatever its size, which later makes
                    // the whole operation unsigned: `-1 < 0u` is false.
                    result.uns = true;
                } else if (c == '.' || c == 'e' || c == 'E' || c == 'p' || c == 'P') {
                    if_error("Floating point numbers not allowed in #if expressions");
                } else {
                    // The length given is that of the text before the offending character: for
                    // `0x1g`, p stands four past start and three characters, `0x1`, are quoted.
                    if_error(format("missing white space after number `%.*s'",
                                    static_cast<int>(p - start - 1),
                                    reinterpret_cast<const char*>(start)));
                }
                if (--len == 0) break;
                c = *p++;
            }
            break;
        }
        if (largest_digit < digit) largest_digit = digit;
        std::uint32_t nd = n * base + digit;
        // Two tests are needed. For 4294967296, n is 429496729 before the last digit and passes
        // the first test, but adding 6 to 4294967290 wraps to 0, which is less than n.
        overflow |= (max_over_base < n) || (nd < n);
        n = nd;
    }
    if (base <= largest_digit) gcpp_pedwarn("integer constant contains digits beyond the radix");
    if (overflow) gcpp_pedwarn("integer constant out of range");
    result.v = n;
    // A constant with the top bit set cannot be a positive signed value, so it becomes unsigned.
    // 2147483648 draws a warning, while 0x80000000 changes silently.
    if (sv(n) < 0 && !result.uns) {
        if (base == 10) gcpp_warning("integer constant is so large that it is unsigned");
        result.uns = true;
    }
    return result;
}

// Reads from the opening quote to the closing one and leaves g_lexptr behind it. Errors here are
// reported without ending the parse, so a value is returned even for an empty, overlong or
// unclosed constant.
Val char_constant(bool wide)
{
    // A narrow constant packs up to four 8-bit characters into 32 bits, and a wide one holds a
    // single 32-bit character.
    const std::uint32_t width = wide ? 32 : 8;
    const int max_chars = wide ? 1 : 4;
    const std::uint32_t mask = wide ? 0xFFFFFFFFu : 0xFFu;
    std::uint32_t result = 0;
    std::uint32_t last = 0;
    int num_chars = 0;
    bool closed = false;
    ++g_lexptr;  // the opening quote
    for (;;) {
        GcppUchar c = *g_lexptr;
        if (is_end(c)) break;
        ++g_lexptr;
        if (c == '\'') {
            closed = true;
            break;
        }
        std::uint32_t ch = c;
        if (c == '\\') {
            // A backslash at the end of the text cannot begin an escape: the constant is open.
            if (is_end(*g_lexptr)) break;
            ch = static_cast<std::uint32_t>(gcpp_parse_escape(&g_lexptr, static_cast<std::int32_t>(mask)));
        }
        ++num_chars;
        if (num_chars <= max_chars) {
            // Earlier characters move up: 'ab' gives 0x61 << 8 | 0x62, which is 0x6162. Characters
            // beyond the limit are counted but not stored. The wide case avoids the shift, since
            // shifting by 32 would be undefined.
            result = width < 32 ? (result << width) | (ch & mask) : ch;
            last = ch & mask;
        }
    }
    if (!closed) {
        gcpp_error("malformatted character constant");
    } else if (num_chars == 0) {
        gcpp_error("empty character constant");
    } else if (num_chars > max_chars) {
        // Brought back to the limit because the width of the stored bits is computed from it
        // below.
        num_chars = max_chars;
        gcpp_error("character constant too long");
    } else if (num_chars != 1 && !g_gcpp_opt.traditional) {
        gcpp_warning("multi-character character constant");
    }
    if (wide) return Val{result, false};
    const std::uint32_t bits = static_cast<std::uint32_t>(num_chars) * width;
    // Mask of the bits the characters fill, 0xFFFF for two of them. A full 32 is handled apart
    // because 1u << 32 is undefined.
    const std::uint32_t low = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    // Whether plain char is unsigned is found by looking up a macro at the moment of evaluation,
    // so defining that macro changes the value of later constants.
    bool char_unsigned =
        gcpp_lookup(reinterpret_cast<const GcppUchar*>("__CHAR_UNSIGNED__"), 17, -1) != nullptr;
    if (char_unsigned || !(last & 0x80u)) return Val{result & low, false};
    // The last character has its high bit set and char is signed, so the bits above are filled
    // with ones: '\377' becomes 0xFFFFFFFF, which is -1.
    return Val{result | ~low, false};
}

// Returns the next token at g_lexptr and moves past it, except at the end of the text.
// Two-character operators are tried first, then single characters, then words, numbers and names.
// With g_keyword_parsing set, numbers and operators are words too.
Token lex()
{
retry:
    const GcppUchar* tokstart = g_lexptr;
    GcppUchar c = *tokstart;
    if (!g_keyword_parsing && !is_end(c)) {
        static const struct {
            const char* op;
            int token;
        } tokentab2[] = {{"&&", T_AND}, {"||", T_OR}, {"<<", T_LSH}, {">>", T_RSH},
                         {"==", T_EQ},  {"!=", T_NE}, {"<=", T_LE},  {">=", T_GE},
                         {"++", -1},    {"--", -1}};
        // This must come before the switch, or `<=` would be read as `<` followed by `=`. Looking
        // at tokstart[1] stays within the text because c is not its end.
        for (const auto& t : tokentab2) {
            if (c == static_cast<GcppUchar>(t.op[0]) && tokstart[1] == static_cast<GcppUchar>(t.op[1])) {
                g_lexptr += 2;
                // `++` and `--` are refused as a pair, so `1--1` is an error while `1- -1` is 2.
                if (t.token < 0) if_error(format("`%s' not allowed in operand of `#if'", t.op));
                return Token{t.token, {}, nullptr, 0};
            }
        }
    }
    switch (c) {
    case '\n':
    case 0:
        // g_lexptr is not advanced, so the reader cannot run past the terminator.
        return Token{T_END, {}, nullptr, 0};
    case ' ':
    case '\t':
    case '\r':
        ++g_lexptr;
        goto retry;
    case 'L':
        // An L directly before a quote begins a wide constant. Otherwise it is the first letter of
        // a name.
        if (tokstart[1] == '\'') {
            ++g_lexptr;
            return Token{T_INT, char_constant(true), nullptr, 0};
        }
        break;
    case '\'':
        return Token{T_INT, char_constant(false), nullptr, 0};
    case '+': case '-': case '*': case '/': case '%': case '|': case '&': case '^':
    case '~': case '!': case '@': case '<': case '>': case '[': case ']': case '.':
    case '?': case ':': case '=': case '{': case '}': case ',': case '#':
        // In an assertion these characters belong to a word, so they go on to the word reader
        // below.
        if (g_keyword_parsing) break;
        ++g_lexptr;
        return Token{c, {}, nullptr, 0};
    case '(':
    case ')':
        // Parentheses remain tokens in both modes, because assertion() needs them to find the end
        // of the answer.
        ++g_lexptr;
        return Token{c, {}, nullptr, 0};
    case '"':
        if (g_keyword_parsing) {
            // In an assertion a string is one word, and its quotes are part of it. A backslash
            // takes the next character along, so an escaped quote does not end the string.
            ++g_lexptr;
            while (!is_end(*g_lexptr)) {
                GcppUchar d = *g_lexptr++;
                if (d == '\\' && !is_end(*g_lexptr)) ++g_lexptr;
                else if (d == '"') break;
            }
            return Token{T_NAME, {}, tokstart, static_cast<std::int32_t>(g_lexptr - tokstart)};
        }
        if_error("string constants not allowed in #if expressions");
    default:
        break;
    }
    if (g_keyword_parsing) {
        int n = 0;
        for (;; ++n) {
            GcppUchar d = tokstart[n];
            if (g_gcpp_is_hor_space[d] || d == '(' || d == ')' || d == '"' || d == '\'' ||
                is_end(d))
                break;
        }
        g_lexptr += n;
        return Token{T_NAME, {}, tokstart, n};
    }
    // Takes the longest run that could be a number, not just a valid one, and leaves the verdict
    // to parse_number(). A sign after e belongs to it, so `0x1e+1` is one token and fails with the
    // missing white space error.
    if (c >= '0' && c <= '9') {
        int n = 1;
        GcppUchar prev = c;
        for (;; ++n) {
            GcppUchar d = tokstart[n];
            bool sign_ok = (d == '-' || d == '+') &&
                           (prev == 'e' || prev == 'E' ||
                            ((prev == 'p' || prev == 'P') && !g_gcpp_opt.traditional));
            if (!(g_gcpp_is_idchar[d] || d == '.' || sign_ok)) break;
            prev = d;
        }
        g_lexptr += n;
        return Token{T_INT, parse_number(tokstart, n), nullptr, 0};
    }
    if (!g_gcpp_is_idchar[c]) if_error("Invalid token in expression");
    int n = 0;
    while (g_gcpp_is_idchar[tokstart[n]]) ++n;
    g_lexptr += n;
    return Token{T_NAME, {}, tokstart, n};
}

// ---- the parser ----

enum OpKind : int {
    OP_PAREN,      // '(' waiting for ')'
    OP_UNARY,      // - + ! ~
    OP_BINARY,
    OP_QUESTION,   // '?' waiting for ':'
    OP_COLON,      // ?: waiting for its last operand
};

// An operator waiting for its right side. cond is stored because the amount added to
// g_skip_evaluation must be taken off again when the operator is reduced.
struct Op {
    OpKind kind;
    int token;
    int prec;
    bool cond;  // left value of && || and the condition of ?:
};

// Higher numbers bind tighter. 0 means that the token cannot follow an operand, which run() treats
// as a parse error.
int binary_prec(int token)
{
    switch (token) {
    case ',': return 1;
    case '?': return 2;
    case T_OR: return 3;
    case T_AND: return 4;
    case '|': return 5;
    case '^': return 6;
    case '&': return 7;
    case T_EQ: case T_NE: return 8;
    case '<': case '>': case T_LE: case T_GE: return 9;
    case T_LSH: case T_RSH: return 10;
    case '+': case '-': return 11;
    case '*': case '/': case '%': return 12;
    default: return 0;
    }
}

// Above every binary level, so a unary operator is applied before any binary operator that follows
// its operand: `-1 + 2` is 1.
constexpr int kUnaryPrec = 13;
constexpr int kTernaryPrec = 2;

// Text flows from lex() through run() onto two stacks, one of pending operators and one of values.
// An incoming operator first reduces those that bind at least as tightly, and `1 + 2 * 3`
// therefore holds + until * is done and gives 7. Because the operators `&&`, `||` and `?:` change
// g_skip_evaluation as soon as they are read, diagnostics for the operand after them already know
// whether it counts.
class Parser {
public:
    Val run()
    {
        ops_.reserve(200);
        vals_.reserve(200);
        bool want_operand = true;
        for (;;) {
            Token t = lex();
            // Operands and operators alternate, and want_operand says which is due. This is how
            // `-` is told apart as sign or subtraction. Empty text arrives here as T_END and is a
            // parse error.
            if (want_operand) {
                want_operand = operand(t);
                continue;
            }
            if (t.code == T_END) {
                reduce_while([](const Op&) { return true; });
                if (!ops_.empty() || vals_.size() != 1) parse_error();
                return vals_.back();
            }
            if (t.code == ')') {
                // Finishes everything inside the parentheses. The bracketed value is already on
                // top of the value stack, so removing the OP_PAREN entry is enough, and an
                // operator is expected next.
                reduce_while([](const Op& op) { return op.kind != OP_PAREN; });
                if (ops_.empty()) parse_error();
                ops_.pop_back();
                continue;
            }
            if (t.code == ':') {
                reduce_while([](const Op& op) { return op.kind != OP_QUESTION && op.kind != OP_PAREN; });
                if (ops_.empty() || ops_.back().kind != OP_QUESTION) parse_error();
                Op& q = ops_.back();
                // Moves the skipping from one branch to the other. With a true condition the third
                // operand is now skipped (+1). With a false one the skipping of the second operand
                // ends (-1).
                g_skip_evaluation += (q.cond ? 1 : 0) - (q.cond ? 0 : 1);
                q.kind = OP_COLON;
                want_operand = true;
                continue;
            }
            int prec = binary_prec(t.code);
            if (prec == 0) parse_error();
            if (t.code == '?') {
                // Strictly greater, so an earlier `?:` stays pending and the operator groups to
                // the right: `a ? b : c ? d : e` is read as `a ? b : (c ? d : e)`.
                reduce_while([](const Op& op) { return op.prec > kTernaryPrec; });
                bool cond = vals_.back().v != 0;
                g_skip_evaluation += cond ? 0 : 1;
                push_op(Op{OP_QUESTION, '?', kTernaryPrec, cond});
            } else {
                // Equal precedence reduces too, which groups to the left: `8 - 3 - 2` is 3. An
                // open parenthesis has precedence 0 and stops the reduction.
                reduce_while([prec](const Op& op) { return op.prec >= prec; });
                bool left = vals_.back().v != 0;
                // The left operand is complete at this point. A zero before `&&` or a nonzero
                // value before `||` settles the result, so the right side is still parsed but is
                // skipped for diagnostics: `0 && 1 / 0` reports no division by zero.
                if (t.code == T_AND) g_skip_evaluation += left ? 0 : 1;
                if (t.code == T_OR) g_skip_evaluation += left ? 1 : 0;
                push_op(Op{OP_BINARY, t.code, prec, left});
            }
            want_operand = true;
        }
    }

private:
    std::vector<Op> ops_;
    std::vector<Val> vals_;

    [[noreturn]] static void parse_error() { if_error("parse error"); }

    void check_depth()
    {
        if (ops_.size() + vals_.size() >= kStackLimit) if_error("parser stack overflow");
    }
    void push_op(const Op& op)
    {
        check_depth();
        ops_.push_back(op);
    }
    void push_val(const Val& v)
    {
        check_depth();
        vals_.push_back(v);
    }

    // Reads one operand token; returns whether an operand is still expected.
    bool operand(const Token& t)
    {
        switch (t.code) {
        case T_INT:
            push_val(t.val);
            return false;
        case T_NAME:
            if (g_gcpp_opt.warn_undef && !g_skip_evaluation)
                gcpp_warning("`%.*s' is not defined", t.length, reinterpret_cast<const char*>(t.name));
            // Any name left in the expression counts as signed 0.
            push_val(Val{0, false});
            return false;
        case '-': case '+': case '!': case '~':
            push_op(Op{OP_UNARY, t.code, kUnaryPrec, false});
            return true;
        case '(':
            push_op(Op{OP_PAREN, '(', 0, false});
            return true;
        case '#':
            push_val(Val{assertion() ? 1u : 0u, false});
            return false;
        default:
            parse_error();
        }
    }

    // '#' predicate, optionally followed by ( answer words ).
    int assertion()
    {
        if (g_gcpp_opt.pedantic &&
            !(g_gcpp_indepth >= 0 && g_gcpp_instack[g_gcpp_indepth].system_header_p))
            gcpp_pedwarn("ANSI C does not allow testing assertions");
        g_keyword_parsing = true;
        Token name = lex();
        if (name.code != T_NAME || name.length == 0) parse_error();
        const GcppUchar* p = g_lexptr;
        while (g_gcpp_is_hor_space[*p]) ++p;
        GcppTokenList* tokens = nullptr;
        bool specified = false;
        if (*p == '(') {
            // The opening parenthesis is looked for without moving g_lexptr, so when there is none
            // the next lex() call sees the text unchanged.
            g_lexptr = p + 1;
            // Keeps `#name()` apart from `#name`: both have an empty list, but just the first
            // gives an answer.
            specified = true;
            GcppTokenList** tail = &tokens;
            int depth = 0;
            for (;;) {
                // lex() returns no position for a parenthesis, so its place is found beforehand to
                // serve as the word's text.
                const GcppUchar* before = g_lexptr;
                while (g_gcpp_is_hor_space[*before]) ++before;
                Token w = lex();
                if (w.code == ')' && depth == 0) break;
                if (w.code == '(') ++depth;
                if (w.code == ')') --depth;
                if (w.code == '(' || w.code == ')') {
                    w.name = before;
                    // An empty word would leave g_lexptr in place and the loop would not advance,
                    // so length 0 is an error, as is the end of the text.
                    w.length = 1;
                } else if (w.code != T_NAME || w.length == 0) {
                    parse_error();
                }
                auto* node = static_cast<GcppTokenList*>(xmem_malloc(sizeof(GcppTokenList)));
                node->next = nullptr;
                node->name = const_cast<GcppUchar*>(w.name);
                node->length = w.length;
                *tail = node;
                tail = &node->next;
            }
        }
        // Cleared before returning so that the rest of the expression is read as operators and
        // numbers again. If an error leaves earlier, ParseScope clears it.
        g_keyword_parsing = false;
        return gcpp_check_assertion(name.name, name.length, specified ? 1 : 0, tokens);
    }

    template <class Pred>
    void reduce_while(Pred pred)
    {
        while (!ops_.empty() && pred(ops_.back())) {
            Op op = ops_.back();
            // An open parenthesis or `?` cannot be reduced, as its partner is missing. This also
            // refuses a comma directly between `?` and `:`, as in `1 ? 2 , 3 : 4`, since the comma
            // binds less tightly.
            if (op.kind == OP_PAREN || op.kind == OP_QUESTION) parse_error();
            ops_.pop_back();
            reduce(op);
        }
    }

    // Replaces the operands on the value stack with the result. The right operand is on top, so b
    // is taken before a. For `?:` three values lie there: the condition, the second and the third
    // operand.
    void reduce(const Op& op)
    {
        if (op.kind == OP_UNARY) {
            Val a = vals_.back();
            vals_.back() = unary(op.token, a);
            return;
        }
        Val b = vals_.back();
        vals_.pop_back();
        Val a = vals_.back();
        if (op.kind == OP_COLON) {
            g_skip_evaluation -= op.cond ? 1 : 0;
            vals_.pop_back();
            Val c = vals_.back();  // the condition
            // The result is unsigned if either branch is, even the one not chosen: `1 ? -1 : 0u`
            // is 4294967295.
            vals_.back() = Val{c.v ? a.v : b.v, a.uns || b.uns};
            return;
        }
        vals_.back() = binary(op, a, b);
    }

    static Val unary(int token, Val a)
    {
        switch (token) {
        case '-': {
            Val r{0u - a.v, a.uns};
            // The smallest signed value has no positive counterpart, and its negation wraps to
            // itself.
            if (!a.uns && a.v == 0x80000000u) integer_overflow();
            return r;
        }
        case '!': return Val{a.v ? 0u : 1u, false};
        case '~': return Val{~a.v, a.uns};
        default: return a;
        }
    }

    static Val binary(const Op& op, Val a, Val b)
    {
        const bool uns = a.uns || b.uns;
        switch (op.token) {
        case ',':
            if (g_gcpp_opt.pedantic) gcpp_pedwarn("comma operator in operand of `#if'");
            return b;
        case '*': {
            if (uns) return Val{a.v * b.v, true};
            // The product is formed in 64 bits, where it is exact, and compared with its low 32
            // bits. 65536 * 65536 gives 4294967296, whose low half is 0, so overflow is noted.
            std::int64_t p = static_cast<std::int64_t>(sv(a.v)) * sv(b.v);
            auto r = static_cast<std::uint32_t>(p);
            if (p != sv(r)) integer_overflow();
            return Val{r, false};
        }
        case '/':
        case '%': {
            if (b.v == 0) {
                if (!g_skip_evaluation) gcpp_error("division by zero in #if");
                // The divisor becomes 1 so that evaluation can go on: `5 / 0` yields 5 after the
                // error and `5 % 0` yields 0. In a skipped operand this happens silently.
                b.v = 1;
            }
            if (uns) return Val{op.token == '/' ? a.v / b.v : a.v % b.v, true};
            // Handled without a real division, because dividing the smallest value by -1 is
            // undefined in C++, and so is its remainder.
            if (sv(b.v) == -1) {
                // The one quotient that does not fit: the smallest value divided by -1 wraps.
                if (op.token == '%') return Val{0, false};
                if (a.v == 0x80000000u) integer_overflow();
                return Val{0u - a.v, false};
            }
            std::int32_t q = op.token == '/' ? sv(a.v) / sv(b.v) : sv(a.v) % sv(b.v);
            return Val{static_cast<std::uint32_t>(q), false};
        }
        case '+':
        case '-': {
            std::uint32_t r = op.token == '+' ? a.v + b.v : a.v - b.v;
            if (!uns) {
                std::int64_t exact = op.token == '+'
                                         ? static_cast<std::int64_t>(sv(a.v)) + sv(b.v)
                                         : static_cast<std::int64_t>(sv(a.v)) - sv(b.v);
                // The sum wraps in unsigned arithmetic. For 2147483647 + 1, exact is 2147483648
                // while r reads as -2147483648, so the two differ.
                if (exact != sv(r)) integer_overflow();
            }
            return Val{r, uns};
        }
        case T_LSH:
            // A negative signed count shifts the other way: `8 << -1` is 8 >> 1, or 4. The
            // signedness of the result follows the left operand alone.
            if (sv(b.v) < 0 && !b.uns) return Val{right_shift(a, 0u - b.v), a.uns};
            return Val{left_shift(a, b.v), a.uns};
        case T_RSH:
            if (sv(b.v) < 0 && !b.uns) return Val{left_shift(a, 0u - b.v), a.uns};
            return Val{right_shift(a, b.v), a.uns};
        case T_EQ: return Val{a.v == b.v ? 1u : 0u, false};
        case T_NE: return Val{a.v != b.v ? 1u : 0u, false};
        // One unsigned operand makes the comparison unsigned, but the result is a signed 0 or 1,
        // so it does not spread that to the surrounding expression.
        case '<': return Val{(uns ? a.v < b.v : sv(a.v) < sv(b.v)) ? 1u : 0u, false};
        case '>': return Val{(uns ? a.v > b.v : sv(a.v) > sv(b.v)) ? 1u : 0u, false};
        case T_LE: return Val{(uns ? a.v <= b.v : sv(a.v) <= sv(b.v)) ? 1u : 0u, false};
        case T_GE: return Val{(uns ? a.v >= b.v : sv(a.v) >= sv(b.v)) ? 1u : 0u, false};
        case '&': return Val{a.v & b.v, uns};
        case '^': return Val{a.v ^ b.v, uns};
        case '|': return Val{a.v | b.v, uns};
        case T_AND:
            // Takes off exactly what run() added when it read the operator, as recorded in
            // op.cond. Without this, later operands would go undiagnosed.
            g_skip_evaluation -= op.cond ? 0 : 1;
            return Val{(a.v && b.v) ? 1u : 0u, false};
        case T_OR:
            g_skip_evaluation -= op.cond ? 1 : 0;
            return Val{(a.v || b.v) ? 1u : 0u, false};
        default:
            parse_error();
        }
    }
};

// Sets the parse state on entry and clears it on every way out, including an exception thrown in
// the middle of an assertion or a skipped operand.
struct ParseScope {
    ParseScope()
    {
        g_skip_evaluation = 0;
        g_keyword_parsing = false;
        g_in_if_parse = true;
    }
    ~ParseScope()
    {
        g_skip_evaluation = 0;
        g_keyword_parsing = false;
        g_in_if_parse = false;
    }
};

}  // namespace

// The text must end in a newline or a zero. An error counts as 0, so a condition that cannot be
// parsed is false. Unsigned results are handed back as the same bits in a signed type, which is
// enough for a test against zero.
std::int32_t gcpp_parse_if_expression(const GcppUchar* text)
{
    ParseScope scope;
    g_lexptr = text;
    try {
        return sv(Parser().run().v);
    } catch (const IfParseError&) {
        return 0;
    }
}

// On entry *string_ptr is just behind the backslash, and on return it is behind the escape.
// result_mask gives the bits a character may have: 0xFF for narrow ones, and -1, meaning all bits,
// for wide ones.
int gcpp_parse_escape(const GcppUchar** string_ptr, std::int32_t result_mask)
{
    const auto mask = static_cast<std::uint32_t>(result_mask);
    int c = *(*string_ptr)++;
    switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 'e':
    case 'E':
        if (g_gcpp_opt.pedantic) gcpp_pedwarn("non-ANSI-standard escape sequence, `\\%c'", c);
        return 27;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    // A backslash-newline stands for no character. The negative value lets a caller tell it from a
    // real one.
    case '\n': return -2;
    case 0:
        // Steps back onto the terminator so that the caller finds the end of the text and does not
        // read beyond it.
        --*string_ptr;
        return 0;
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
        std::uint32_t i = static_cast<std::uint32_t>(c - '0');
        // At most three octal digits are taken: `\101` is 65, and in `\1234` the 4 is a separate
        // character. With mask 0xFF, `\400` is 256 and is cut to 0 with a warning.
        for (int count = 1; count < 3; ++count) {
            int d = **string_ptr;
            if (d < '0' || d > '7') break;
            ++*string_ptr;
            i = (i << 3) + static_cast<std::uint32_t>(d - '0');
        }
        if (i != (i & mask)) {
            i &= mask;
            gcpp_pedwarn("octal escape sequence out of range");
        }
        return static_cast<int>(i);
    }
    case 'x': {
        std::uint32_t i = 0, overflow = 0;
        bool digits_found = false;
        for (;;) {
            int d = **string_ptr;
            std::uint32_t digit;
            if (d >= '0' && d <= '9') digit = static_cast<std::uint32_t>(d - '0');
            else if (d >= 'a' && d <= 'f') digit = static_cast<std::uint32_t>(d - 'a' + 10);
            else if (d >= 'A' && d <= 'F') digit = static_cast<std::uint32_t>(d - 'A' + 10);
            else break;
            ++*string_ptr;
            // Hex escapes have no length limit, so the top four bits are checked before each shift
            // pushes them out. The flag is needed because the remaining bits can look valid:
            // 0x100000041 ends as 0x41.
            overflow |= i & 0xF0000000u;
            i = (i << 4) + digit;
            digits_found = true;
        }
        if (!digits_found) {
            // Outside an #if expression (the name of #line) the error is reported and the
            // escape counts as 0; inside, the parse ends.
            if (g_in_if_parse) if_error("\\x used with no following hex digits");
            gcpp_error("\\x used with no following hex digits");
            return 0;
        }
        if (overflow || i != (i & mask)) {
            i &= mask;
            gcpp_pedwarn("hex escape sequence out of range");
        }
        return static_cast<int>(i);
    }
    default:
        return c;
    }
}
