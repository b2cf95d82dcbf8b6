// The #if evaluator of the alternative preprocessor: tokens with macro expansion, `defined` and
// `sizeof`, operator-precedence parsing on 32-bit values, and the type sizes of -S.
#include <cstring>

#include "input/altcpp/pp_internal.h"

namespace {

// Turns the text of an #if line into a signed 32-bit value. Characters become tokens in
// next_token, which expands macros and resolves defined, sizeof and character constants on the
// way; evaluate feeds the tokens to a value stack and an operator stack, and pp_eval_op computes
// each result. Operands that do not count are still read and computed, but under a skip flag that
// silences their warnings. Errors throw PpEvalError up to pp_eval_if, which drops the line and
// returns 1. The sizes that sizeof returns live in g_pp and are set by pp_set_type_sizes.
enum Op {
    OP_END, OP_VAL, OP_ID, OP_PLUS, OP_MINUS, OP_MUL, OP_DIV, OP_MOD, OP_SHL, OP_SHR, OP_AND, OP_OR,
    OP_XOR, OP_EQ, OP_NE, OP_LT, OP_LE, OP_GE, OP_GT, OP_ANDAND, OP_OROR, OP_QUEST, OP_COLON,
    OP_COMMA, OP_UPLUS, OP_UMINUS, OP_COMPL, OP_NOT, OP_LPAREN, OP_RPAREN, OP_NONE
};

// Indexed by Op in error texts, so the order must follow the enum exactly.
const char* const kOpNames[] = {
    "end of expression", "val", "id", "+", "-", "*", "/", "%", "<<", ">>", "&", "|", "^", "==", "!=",
    "<", "<=", ">=", ">", "&&", "||", "?", ":", ",", "unary +", "unary -", "~", "!", "(", ")", "(none)"};

// A higher number binds tighter. Parentheses get 0, below every real operator, so the reducing
// loop for '?' stops at an open '('.
int precedence(Op op)
{
    switch (op) {
    case OP_UPLUS: case OP_UMINUS: case OP_COMPL: case OP_NOT: return 14;
    case OP_MUL: case OP_DIV: case OP_MOD: return 13;
    case OP_PLUS: case OP_MINUS: return 12;
    case OP_SHL: case OP_SHR: return 11;
    case OP_LT: case OP_LE: case OP_GT: case OP_GE: return 10;
    case OP_EQ: case OP_NE: return 9;
    case OP_AND: return 8;
    case OP_XOR: return 7;
    case OP_OR: return 6;
    case OP_ANDAND: return 5;
    case OP_OROR: return 4;
    case OP_QUEST: case OP_COLON: return 3;
    default: return 0;
    }
}

// Limit of both stacks in evaluate; the 64th pending value or operator is an error, which also
// bounds the nesting of parentheses.
constexpr std::size_t kStackMax = 63;

// Second result of next_token: meaningful only after OP_VAL and overwritten by the next value, so
// evaluate pushes it at once.
std::int32_t g_value = 0;

// Reports, then throws to pp_eval_if. As it does not return, switch cases that end in it need no
// break.
[[noreturn]] void eval_error(const char* fmt, const std::string& arg = "")
{
    pp_error(fmt, arg);
    throw PpEvalError{};
}

// Brings unsigned arithmetic back to the signed value type: 0xFFFFFFFF becomes -1.
std::int32_t wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Returns 99 for a character that is no digit, which is above every base, so callers need just one
// comparison with the base.
int digit_value(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// A number whose first digit C was read.
std::int32_t read_number(int c)
{
    // Unsigned, so that a number too large for 32 bits wraps: 4294967295 ends as -1. A leading 0
    // selects octal and 0x hexadecimal: 017 gives 1 * 8 + 7 = 15, 0x1F gives 1 * 16 + 15 = 31.
    std::uint32_t base = 10, v = 0;
    if (c == '0') {
        base = 8;
        int n = pp_peek_frame();
        if (n == 'x' || n == 'X') {
            pp_get_char();
            base = 16;
        }
    } else {
        v = static_cast<std::uint32_t>(c - '0');
    }
    for (;;) {
        int n = pp_peek_frame();
        if (n < 0 || digit_value(n) >= static_cast<int>(base)) break;
        pp_get_char();
        v = v * base + static_cast<std::uint32_t>(digit_value(n));
    }
    // Suffixes u, l, ul, lu, ll, ull, llu in either case.
    for (int i = 0; i < 3; ++i) {
        // Suffixes are consumed without effect on the value; left unread, they would come back as
        // an identifier.
        int n = pp_peek_frame();
        if (n != 'u' && n != 'U' && n != 'l' && n != 'L') break;
        pp_get_char();
    }
    return wrap(v);
}

// Called with the opening quote already read. Characters are packed into the value with the first
// one highest: 'AB' gives 0x41 * 256 + 0x42 = 0x4142. An empty constant gives 0.
std::int32_t read_char_constant(bool skip)
{
    g_pp.in_string = true;
    std::uint32_t v = 0;
    int count = 0;
    for (;;) {
        int c = pp_get_char();
        if (c == '\'' ) break;
        // An unclosed constant ends with the line. The newline goes back because next_token needs
        // it to report OP_END.
        if (c == '\n' || c == 0) {
            pp_unget(c);
            break;
        }
        std::uint32_t ch;
        if (c == '\\') {
            c = pp_get_char();
            switch (c) {
            case 'a': ch = 7; break;
            case 'b': ch = 8; break;
            case 'f': ch = 12; break;
            case 'n': ch = 10; break;
            case 'r': ch = 13; break;
            case 't': ch = 9; break;
            case 'v': ch = 11; break;
            case 'x': {
                ch = 0;
                for (int i = 0; i < 3 && digit_value(pp_peek_frame()) < 16; ++i)
                    ch = ch * 16 + static_cast<std::uint32_t>(digit_value(pp_get_char()));
                break;
            }
            default:
                if (c >= '0' && c <= '7') {
                    ch = static_cast<std::uint32_t>(c - '0');
                    // An octal escape takes at most three digits, the first of which is already in
                    // ch: \101 gives (1 * 8 + 0) * 8 + 1 = 65.
                    for (int i = 0; i < 2; ++i) {
                        int n = pp_peek_frame();
                        if (n < '0' || n > '7') break;
                        pp_get_char();
                        ch = ch * 8 + static_cast<std::uint32_t>(n - '0');
                    }
                } else {
                    ch = static_cast<std::uint32_t>(c);
                }
            }
        } else {
            ch = static_cast<std::uint32_t>(c);
        }
        // Keeps one byte per character, so an escape such as \x141 counts as 0x41 and cannot spill
        // into the characters before it.
        ch &= 0xFF;
        if (count > 0 && !skip)
            pp_warning(format("multi-byte constant '%c' isn't portable", static_cast<int>(ch)).c_str(), "");
        v = v * 256u + ch;
        ++count;
    }
    g_pp.in_string = false;
    return wrap(v);
}

// The next non-blank character of the expression, internal markers skipped. OWN is set when the
// own-name marker preceded it.
int next_char(bool& own)
{
    own = false;
    for (;;) {
        int c = pp_get_char();
        if (pp_is_blank(c) || c == PP_STRINGIZE || c == PP_PASTE) continue;
        if (c == PP_OWN_NAME) {
            own = true;
            continue;
        }
        return c;
    }
}

// An identifier for `defined` or `sizeof`: the next word, read without expansion.
std::string next_word(int& c)
{
    bool own;
    // If no word starts here, c keeps the character already consumed, so that eval_defined can
    // test it for '(' or put it back.
    c = next_char(own);
    if (!pp_is_letter(c)) return std::string();
    std::string w(1, static_cast<char>(c));
    pp_read_ident_rest(w);
    c = 0;
    return w;
}

// Accepts both defined NAME and defined(NAME). The name is looked up as written, since expanding
// it first would test the macro's replacement instead.
std::int32_t eval_defined()
{
    int c;
    std::string name = next_word(c);
    if (name.empty() && c == '(') {
        name = next_word(c);
        if (name.empty()) eval_error("bad #if ... defined() syntax");
        bool own;
        if (next_char(own) != ')') eval_error("bad #if ... defined() syntax");
    } else if (name.empty()) {
        pp_unget(c);
        eval_error("bad #if ... defined() syntax");
    }
    return pp_lookup(name) ? 1 : 0;
}

// Type bits of sizeof.
constexpr unsigned T_VOID = 0x1, T_CHAR = 0x2, T_INT = 0x4, T_FLOAT = 0x8, T_DOUBLE = 0x10,
                   T_LDOUBLE = 0x20, T_SHORT = 0x40, T_LONG = 0x80, T_SIGNED = 0x100,
                   T_UNSIGNED = 0x200, T_PTR = 0x400, T_FPTR = 0x800;
// Position i here is position i in g_pp.type_size and g_pp.ptr_size, so the order also fixes the
// order of the numbers in the -S option. The last entry, the function pointer, has its size in
// ptr_size[8].
const unsigned kEntryBits[9] = {T_VOID, T_CHAR, T_SHORT, T_INT, T_LONG, T_FLOAT, T_DOUBLE, T_LDOUBLE, T_FPTR};

// True if at most one bit of the group is set; none is fine too. b & (b - 1) removes the lowest
// set bit: short with long is 0xC0, and 0xC0 & 0xBF leaves 0x80, so the pair is refused.
bool one_of(unsigned bits, unsigned group)
{
    unsigned b = bits & group;
    return (b & (b - 1)) == 0;
}

// Collects the words and signs between the parentheses as bits, in whatever order they come, then
// checks the combination and reduces it to one entry of kEntryBits.
std::int32_t eval_sizeof(bool skip)
{
    bool own;
    int c = next_char(own);
    if (c != '(') {
        pp_unget(c);
        eval_error("#if...sizeof() syntax error");
    }
    unsigned bits = 0;
    for (;;) {
        c = next_char(own);
        if (pp_is_letter(c)) {
            std::string w(1, static_cast<char>(c));
            pp_read_ident_rest(w);
            PpMacro* m = pp_macro_to_expand(w, own);
            // An expanded macro is read on from its replacement, so a type name may come from a
            // macro.
            if (m && pp_expand_macro(m)) continue;
            static const struct { const char* word; unsigned bit; } kWords[] = {
                {"void", T_VOID}, {"char", T_CHAR}, {"int", T_INT}, {"float", T_FLOAT},
                {"double", T_DOUBLE}, {"short", T_SHORT}, {"long", T_LONG}, {"signed", T_SIGNED},
                {"unsigned", T_UNSIGNED}};
            unsigned bit = 0;
            for (const auto& e : kWords)
                if (w == e.word) bit = e.bit;
            if (!bit) eval_error("#if sizeof, unknown type '%s'", w);
            bits |= bit;
            continue;
        }
        if (c == '*') {
            bits |= T_PTR;
            continue;
        }
        if (c == '(') {
            // The tests run from left to right and each one consumes a character, so their order
            // spells out (*)().
            if (next_char(own) != '*' || next_char(own) != ')' || next_char(own) != '(' ||
                next_char(own) != ')')
                eval_error("#if...sizeof() syntax error");
            bits |= T_FPTR;
            c = next_char(own);
            if (c == '(') {
                if (next_char(own) != ')') eval_error("#if...sizeof() syntax error");
            } else {
                pp_unget(c);
            }
            continue;
        }
        if (c == ')') break;
        pp_unget(c);
        eval_error("#if...sizeof() syntax error");
    }
    // Must come before the checks, whose first group would refuse long together with double.
    if ((bits & T_LONG) && (bits & T_DOUBLE)) bits = (bits & ~(T_LONG | T_DOUBLE)) | T_LDOUBLE;
    // Each group lists words that exclude one another. short int passes, as no group holds both;
    // short char fails in the last group and unsigned float in the third.
    if (!one_of(bits, T_VOID | T_FLOAT | T_DOUBLE | T_LDOUBLE | T_SHORT | T_LONG) ||
        !one_of(bits, T_VOID | T_CHAR | T_INT | T_FLOAT | T_DOUBLE | T_LDOUBLE) ||
        !one_of(bits, T_UNSIGNED | T_SIGNED | T_LDOUBLE | T_DOUBLE | T_FLOAT | T_VOID) ||
        !one_of(bits, T_LONG | T_SHORT | T_CHAR | T_VOID))
        eval_error("#if...sizeof(): illegal type combination");
    const unsigned basic = T_VOID | T_CHAR | T_INT | T_FLOAT | T_DOUBLE | T_LDOUBLE | T_SHORT | T_LONG;
    if ((bits & (T_SIGNED | T_UNSIGNED)) && !(bits & basic)) {
        bits |= T_INT;
        if (!skip) pp_warning("#if...sizeof(): basic type missing, assumed 'int'", "");
    }
    // Drops what does not affect the size, so that the rest equals a table entry: unsigned short
    // int is 0x244, then 0x240 without int, then 0x40, which is T_SHORT.
    if (bits & (T_SHORT | T_LONG)) bits &= ~T_INT;
    bits &= ~(T_SIGNED | T_UNSIGNED);
    if (!(bits & (basic | T_FPTR))) eval_error("#if...sizeof(): no type specified");
    // The result type of a function pointer does not matter, so this comes before the table
    // search.
    if (bits & T_FPTR) return g_pp.ptr_size[8];
    bool pointer = (bits & T_PTR) != 0;
    bits &= ~T_PTR;
    for (int i = 0; i < 9; ++i) {
        if (kEntryBits[i] != bits) continue;
        // For a pointer the entry found is that of the type pointed to, and the size comes from
        // the parallel pointer table.
        if (pointer) return g_pp.ptr_size[i];
        if (bits == T_VOID && g_pp.type_size[i] == 0 && !skip) pp_warning("sizeof(void) returns 0", "");
        return g_pp.type_size[i];
    }
    // The checks above leave exactly one basic bit, so this is reached only if they and kEntryBits
    // no longer agree.
    eval_error(format("#if...sizeof(): bug, unknown type code 0x%04x", bits).c_str());
}

// Reads the next token; a value is left in g_value.
Op next_token(bool skip)
{
    for (;;) {
        bool own;
        int c = next_char(own);
        if (c == '\n' || c == 0) {
            // The end stays unread, so asking again gives OP_END again and the newline is still
            // there after the evaluation.
            pp_unget(c);
            return OP_END;
        }
        if (pp_is_digit(c)) {
            g_value = read_number(c);
            return OP_VAL;
        }
        if (c == '\'') {
            g_value = read_char_constant(skip);
            return OP_VAL;
        }
        if (pp_is_letter(c)) {
            std::string w(1, static_cast<char>(c));
            pp_read_ident_rest(w);
            if ((w == "L" || w == "u" || w == "U" || w == "u8") && pp_peek_frame() == '\'') {
                // A wide or Unicode character constant: the prefix is part of the constant.
                pp_get_char();
                g_value = read_char_constant(skip);
                return OP_VAL;
            }
            // Tested before the macro look-up, so that the operand of defined is read by
            // eval_defined and not expanded.
            if (!own && w == "defined") {
                g_value = eval_defined();
                return OP_VAL;
            }
            if (!own && w == "sizeof") {
                g_value = eval_sizeof(skip);
                return OP_VAL;
            }
            PpMacro* m = pp_macro_to_expand(w, own);
            // After an expansion the loop starts over and takes the token from the replacement
            // text.
            if (m && pp_expand_macro(m)) continue;
            // An identifier that was not expanded counts as 0. In a skipped operand there is no
            // warning, so defined(X) && X > 2 stays quiet when X is undefined.
            if (!skip && !g_pp.quiet) pp_warning("zero used for undefined preprocessing identifier '%s'", w);
            g_value = 0;
            return OP_VAL;
        }
        // Consumes the next character only if it is the wanted one, so "<5" leaves the 5 for the
        // next token.
        auto follows = [](int want) {
            int n = pp_peek_frame();
            if (n == want) {
                pp_get_char();
                return true;
            }
            return false;
        };
        switch (c) {
        case '+': return OP_PLUS;
        case '-': return OP_MINUS;
        case '*': return OP_MUL;
        case '/': return OP_DIV;
        case '%': return OP_MOD;
        case '^': return OP_XOR;
        case '~': return OP_COMPL;
        case '?': return OP_QUEST;
        case ':': return OP_COLON;
        case '(': return OP_LPAREN;
        case ')': return OP_RPAREN;
        case '&': return follows('&') ? OP_ANDAND : OP_AND;
        case '|': return follows('|') ? OP_OROR : OP_OR;
        case '!': return follows('=') ? OP_NE : OP_NOT;
        case '=':
            if (follows('=')) return OP_EQ;
            eval_error("= not allowed in #if");
        case '<':
            if (follows('<')) return OP_SHL;
            return follows('=') ? OP_LE : OP_LT;
        case '>':
            if (follows('>')) return OP_SHR;
            return follows('=') ? OP_GE : OP_GT;
        case '"':
            eval_error("can't use a string in an #if");
        case '\\':
            eval_error("unexpected \\ in #if");
        default:
            if (c >= 0x20 && c < 0x7F)
                eval_error(format("illegal character '%c' in #if", c).c_str());
            eval_error(format("illegal character (%d decimal) in #if", c).c_str());
        }
    }
}

// An operator waiting for its right operand. skip is set while that operand cannot affect the
// result; cond is the tested value of a conditional and 0 for other operators.
struct Pending {
    Op op;
    bool skip;
    std::int32_t cond;
};

}  // namespace

// Unary operators take their operand in b and ignore a. Sums, products and negations go through
// unsigned values, where overflow wraps instead of being undefined.
static std::int32_t pp_eval_op(std::int32_t a, std::int32_t b, int op, bool skip)
{
    std::uint32_t ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
    switch (op) {
    case OP_PLUS: return wrap(ua + ub);
    case OP_MINUS: return wrap(ua - ub);
    case OP_MUL: return wrap(ua * ub);
    case OP_DIV:
    case OP_MOD:
        if (b == 0) {
            if (!skip) pp_warning("%s by zero in #if, zero result assumed", op == OP_DIV ? "divide" : "mod");
            return 0;
        }
        // The smallest value divided by -1 wraps to itself; its remainder is 0.
        if (b == -1) return op == OP_DIV ? wrap(0u - ua) : 0;
        // With 0 and -1 handled above, the division can neither trap nor overflow. It truncates
        // toward zero: -7 / 2 is -3 and -7 % 2 is -1.
        return op == OP_DIV ? a / b : a % b;
    // Only the low five bits of the count are used, which keeps the shift defined: 1 << 33 shifts
    // by 1 and gives 2.
    case OP_SHL: return wrap(ua << (ub & 31u));
    case OP_SHR: return a >> (ub & 31u);
    case OP_AND: return wrap(ua & ub);
    case OP_OR: return wrap(ua | ub);
    case OP_XOR: return wrap(ua ^ ub);
    case OP_EQ: return a == b;
    case OP_NE: return a != b;
    case OP_LT: return a < b;
    case OP_LE: return a <= b;
    case OP_GT: return a > b;
    case OP_GE: return a >= b;
    // Both operands are already computed here; the short circuit consists of the skip flag set in
    // evaluate.
    case OP_ANDAND: return a && b;
    case OP_OROR: return a || b;
    case OP_UPLUS: return b;
    case OP_UMINUS: return wrap(0u - ub);
    case OP_COMPL: return wrap(~ub);
    case OP_NOT: return !b;
    default:
        pp_error_num("#if bug, operand = %d", op);
        return 0;
    }
}

namespace {

// Operator precedence with two stacks: an operator waits until one that binds no tighter arrives.
// For 1 + 2 * 3 the '*' does not release the '+', so the end of the line first reduces 2 * 3 to 6
// and then 1 + 6 to 7.
std::int32_t evaluate()
{
    std::vector<std::int32_t> vals;
    std::vector<Pending> ops;
    // Each push passes the flag on, so the top operator alone tells whether the text being read is
    // skipped.
    auto cur_skip = [&]() { return !ops.empty() && ops.back().skip; };
    auto push_val = [&](std::int32_t v) {
        if (vals.size() >= kStackMax) eval_error("#if value stack overflow");
        vals.push_back(v);
    };
    auto push_op = [&](Op op, bool skip, std::int32_t cond) {
        if (ops.size() >= kStackMax) eval_error("expression stack overflow at op '%s'", kOpNames[op]);
        ops.push_back({op, skip, cond});
    };
    auto pop_val = [&]() {
        if (vals.empty()) eval_error("illegal #if line");
        std::int32_t v = vals.back();
        vals.pop_back();
        return v;
    };
    // Applies the top operator.
    auto reduce = [&]() {
        Pending p = ops.back();
        ops.pop_back();
        switch (p.op) {
        case OP_UPLUS: case OP_UMINUS: case OP_COMPL: case OP_NOT: {
            std::int32_t b = pop_val();
            push_val(pp_eval_op(0, b, p.op, p.skip));
            break;
        }
        case OP_COLON: {
            std::int32_t b = pop_val(), a = pop_val();
            // Removes the condition's own value, which stayed on the stack below both arms; cond
            // holds the copy that decides.
            pop_val();
            push_val(p.cond ? a : b);
            break;
        }
        case OP_QUEST:
            eval_error("misplaced '?' or ':', previous operator is %s", kOpNames[p.op]);
        default: {
            std::int32_t b = pop_val(), a = pop_val();
            push_val(pp_eval_op(a, b, p.op, p.skip));
        }
        }
    };
    // Tells operand position from operator position. This separates unary from binary '+' and '-'
    // and guarantees a value on the stack whenever an operator is handled.
    bool expect_value = true;
    for (;;) {
        Op t = next_token(cur_skip());
        if (expect_value) {
            switch (t) {
            case OP_VAL: push_val(g_value); expect_value = false; break;
            case OP_PLUS: push_op(OP_UPLUS, cur_skip(), 0); break;
            case OP_MINUS: push_op(OP_UMINUS, cur_skip(), 0); break;
            case OP_COMPL: case OP_NOT: case OP_LPAREN: push_op(t, cur_skip(), 0); break;
            default: eval_error("operator %s in incorrect context", kOpNames[t]);
            }
            continue;
        }
        switch (t) {
        case OP_VAL:
            eval_error("misplaced constant in #if");
        case OP_COMPL: case OP_NOT: case OP_LPAREN:
            eval_error("operator %s in incorrect context", kOpNames[t]);
        // The value of the group stays on the stack and expect_value stays false, so an operator,
        // another ')' or the end must follow.
        case OP_RPAREN:
            while (!ops.empty() && ops.back().op != OP_LPAREN) reduce();
            if (!ops.empty()) ops.pop_back();  // a surplus ')' is ignored
            break;
        case OP_END:
            while (!ops.empty()) {
                if (ops.back().op == OP_LPAREN) eval_error("unbalanced paren's, op is '%s'", kOpNames[OP_END]);
                reduce();
            }
            if (vals.size() != 1) eval_error("illegal #if line");
            return vals.back();
        case OP_COLON: {
            // Everything back to the matching '?' is complete, inner conditionals included.
            while (!ops.empty() && ops.back().op != OP_QUEST && ops.back().op != OP_LPAREN) reduce();
            if (ops.empty() || ops.back().op != OP_QUEST)
                eval_error("misplaced '?' or ':', previous operator is %s",
                           kOpNames[ops.empty() ? OP_NONE : ops.back().op]);
            // The '?' gives way to a ':' with the same condition, and skipping now applies to the
            // other arm. In 1 ? 2 : 1 / 0 the division is skipped and yields 0 without a warning;
            // the reduction then pops 0, 2 and 1 and pushes 2.
            Pending q = ops.back();
            ops.pop_back();
            bool outer = cur_skip();
            push_op(OP_COLON, outer || q.cond != 0, q.cond);
            expect_value = true;
            break;
        }
        // The comparison is strict, so an earlier conditional stays pending and a ? b : c ? d : e
        // groups to the right.
        case OP_QUEST: {
            while (!ops.empty() && precedence(ops.back().op) > precedence(OP_QUEST)) reduce();
            std::int32_t cond = vals.back();
            push_op(OP_QUEST, cur_skip() || cond == 0, cond);
            expect_value = true;
            break;
        }
        default: {
            int prec = precedence(t);
            if (prec == 0) eval_error("illegal #if line");
            while (!ops.empty() && ops.back().op != OP_LPAREN && precedence(ops.back().op) >= prec) reduce();
            bool skip = cur_skip();
            // Must follow the reduction, which makes the top value the complete left operand: 0
            // after it decides &&, non-zero decides ||.
            if (t == OP_ANDAND) skip = skip || vals.back() == 0;
            if (t == OP_OROR) skip = skip || vals.back() != 0;
            push_op(t, skip, 0);
            expect_value = true;
        }
        }
    }
}

}  // namespace

std::int32_t pp_eval_if()
{
    try {
        return evaluate();
    } catch (const PpEvalError&) {
        // The rest of the line goes; the group is taken.
        g_pp.in_string = false;
        // Puts the newline back, so that the input stands at the end of the line as it does after
        // a successful evaluation.
        if (pp_skip_line()) pp_unget('\n');
        return 1;
    }
}

// A leading '*' announces two numbers, for data pointers and for function pointers; otherwise
// eight type sizes follow in the order of kEntryBits. Non-digits merely separate numbers, so
// "*4,2" sets ptr_size[0] to [7] to 4 and ptr_size[8] to 2.
void pp_set_type_sizes(const std::string& option)
{
    bool pointers = !option.empty() && option[0] == '*';
    std::vector<long> numbers;
    for (std::size_t i = 0; i < option.size();) {
        if (option[i] >= '0' && option[i] <= '9') {
            long v = 0;
            while (i < option.size() && option[i] >= '0' && option[i] <= '9') {
                // Stops adding digits once the value reaches 100000, so a long run of digits
                // cannot overflow; the remaining ones are still consumed.
                if (v < 100000) v = v * 10 + (option[i] - '0');
                ++i;
            }
            numbers.push_back(v);
        } else {
            ++i;
        }
    }
    std::size_t places = pointers ? 2 : 8;
    std::string text = "-S" + option;
    // The assignments below index numbers without a check, so the count must match exactly by
    // then.
    if (numbers.size() > places) pp_fatal("type sizes, too many values for -B: %s", text);
    if (numbers.size() < places) pp_fatal("type sizes, too few values specified in -B: %s", text);
    if (pointers) {
        for (int i = 0; i < 8; ++i) g_pp.ptr_size[i] = static_cast<std::int16_t>(numbers[0]);
        g_pp.ptr_size[8] = static_cast<std::int16_t>(numbers[1]);
    } else {
        for (int i = 0; i < 8; ++i) g_pp.type_size[i] = static_cast<std::int16_t>(numbers[i]);
    }
}
