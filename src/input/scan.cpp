// The lexical scanner: characters of the current file context become classified tokens, and the
// context's line, code-line and comment counters are kept as they are read.
#include "input/scan.h"

#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "input/scan_keyword_index.h"
#include "input/word_sets.h"

TokenText g_token;

void TokenText::overflow()
{
    msg_error("internal buffer overflow");
    throw FileStop{};
}
std::uint32_t g_token_class = TC_ILLEGAL;
std::uint32_t g_ident_offset = 0;
std::uint8_t g_in_comment = 0;
std::uint8_t g_literal_lenient = 0;

void scan_reset()
{
    g_token.clear();
    g_token_class = TC_ILLEGAL;
    g_in_comment = 0;
    g_ident_offset = 0;
    g_literal_lenient = 0;
}

ScanFileScope::ScanFileScope()
    : ident_offset_(g_ident_offset), in_comment_(g_in_comment), literal_lenient_(g_literal_lenient)
{
    g_ident_offset = 0;
    g_in_comment = 0;
    g_literal_lenient = 0;
}

ScanFileScope::~ScanFileScope()
{
    g_ident_offset = ident_offset_;
    g_in_comment = in_comment_;
    g_literal_lenient = literal_lenient_;
}

namespace {

// Character classes over unsigned bytes (the C locale: 0x80..0xFF are no letters or digits).
enum : unsigned char { CH_OPERATOR = 1, CH_STOP = 2, CH_IDENT = 4, CH_SPACE = 8 };
unsigned char g_class[256];
// The tables of the runs that are read straight from the text, byte by byte through one look-up:
// word characters that scan_getc passes as they are; blanks that the non-blank reader passes
// with nothing to count or warn of; bytes of a /* */ body and of a // comment that only count.
bool g_word_run[256];
bool g_blank_run[256];
bool g_block_comment_run[256];
bool g_line_comment_run[256];
// How the in-memory path begins a token with a byte: a word, a token of one character (an
// operator that takes no second one, or a brace), an operator that may take more, or the general
// path.
enum : unsigned char { ST_GENERAL = 0, ST_WORD, ST_SINGLE, ST_BRACE, ST_OPERATOR, ST_NEWLINE, ST_BLANK };
unsigned char g_start[256];
// How an operator's first character takes the byte after it (past blanks, but for '<' and '>'):
// it ends the operator and waits in the pushback, it completes a two-character operator, or
// the operator may grow further (or the byte needs the reader's care), so scan_operator reads it.
enum : unsigned char { OP_GENERAL = 0, OP_ENDS, OP_PAIR };
constexpr int kOpRows = 16;
unsigned char g_op_row[256];  // the row of an operator character in g_op_pair; 0 for no operator
unsigned char g_op_pair[kOpRows][256];
// What the byte after a word's run makes of the word in the fast path: a plain byte or a line
// end ends it; a quote in C++ may make it a literal's prefix; anything else (a backslash, a byte
// of the reader's care) is read on by the character loop.
enum : unsigned char { WE_READ_ON = 0, WE_PLAIN, WE_QUOTE };
unsigned char g_word_end[256];
bool g_class_built = false;
bool g_class_charset_on = false;
bool g_class_tab_warn = false;
std::string g_class_charset;
// The setting that the in-memory path reads per token, taken from the options.
bool g_class_cpp = false;
// The option words the tables were built for, in two parts that are compared per token; the
// second holds a bit above the option word while the tables need the full check (not built
// yet, or -J characters, whose text is compared as well), so that it never matches then.
std::uint64_t g_class_stamp_ab = 0, g_class_stamp_c = std::uint64_t(1) << 32;

// A byte that scan_getc returns as it is read, with nothing to normalise, count or warn of
// (a tab aside, which warns with -tabwarn). A backslash is none: it may begin a splice.
constexpr bool is_plain_byte(int c) { return c > 0x1A && c != 0xFF && c != '\\'; }

// Set while the body of a raw string literal is read, whose text keeps its splices.
bool g_raw_text = false;
// Set while a // comment is read: its splices count as comment bytes, its carriage returns not.
bool g_line_comment = false;
// The first splice met while a token was being read: the token's length then, and whether the
// line the splice ended held code. A token that ended before it (its look-ahead crossed the
// splice) holds code on that line, not on the line the look-ahead reached.
constexpr std::size_t kNoSplice = ~std::size_t(0);
std::size_t g_splice_at = kNoSplice;
bool g_splice_line_code = false;

// Whether the operator character C takes N as its second character, and whether the two may
// take a third, as scan_operator reads them.
bool op_continues(int c, int n)
{
    switch (c) {
    case '!': case '%': case '=': case '^': case '~': return n == '=';
    case '#': return n == '#';
    case '&': case '+': case '|': case '<': case '>': return n == c || n == '=';
    case '*': return n == '=' || n == '*';
    case '-': return n == '-' || n == '=' || n == '>';
    case '.': return n == '.' || n == '*';
    case ':': return n == ':' || n == '>';
    default: return false;
    }
}

bool op_may_grow(int c, int n)
{
    return (n == c && (c == '*' || c == ':' || c == '<' || c == '>' || c == '.')) || (c == '-' && n == '>');
}

// The first two option words as one, for the tables' stamp.
inline std::uint64_t option_words_ab()
{
    std::uint64_t ab;
    std::memcpy(&ab, g_option_words, sizeof ab);
    return ab;
}

void build_classes()
{
    for (int c = 0; c < 256; ++c) {
        unsigned char k = 0;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
            c == '$')
            k |= CH_IDENT;
        g_class[c] = k;
    }
    for (unsigned char c : std::string_view(" -+*/=()[]<>!?%&|~^.,;:#\n\\")) g_class[c] |= CH_OPERATOR;
    for (unsigned char c : std::string_view(" -+*/=()[]<>!?%&|~^.,;:#@'`\"\\\n\t\v\f\r"))
        g_class[c] |= CH_STOP;
    for (unsigned char c : std::string_view(" \t\n\v\f\r")) g_class[c] |= CH_SPACE;
    g_class_charset_on = opt_on(opt_ident_charset);
    g_class_charset = g_ident_charset;
    if (g_class_charset_on)
        for (unsigned char c : g_class_charset) g_class[c] |= CH_IDENT;
    g_class_tab_warn = opt_on(opt_tab_warn);
    g_class_cpp = opt_on(opt_cplusplus);
    for (int c = 0; c < 256; ++c) {
        const bool quiet_tab = c == '\t' && !g_class_tab_warn;
        g_word_run[c] = is_plain_byte(c) && (g_class[c] & (CH_IDENT | CH_STOP)) == CH_IDENT && c != '{' &&
                        c != '}';
        g_blank_run[c] = c == ' ' || c == '\v' || c == '\f' || quiet_tab;
        g_block_comment_run[c] = (is_plain_byte(c) || (c > 0 && c <= 0x19 && c != '\n' && c != '\r' &&
                                                       (c != '\t' || quiet_tab))) &&
                                 c != '*' && c != '/';
        g_line_comment_run[c] = (is_plain_byte(c) || quiet_tab) && c != '\\';
        // As scan_token tells them apart: operators before identifier characters.
        g_start[c] = g_blank_run[c]                    ? ST_BLANK
                     : c == '{' || c == '}'            ? ST_BRACE
                     : c == '\n'                       ? ST_NEWLINE
                     : std::string_view("()[]?,;").find(static_cast<char>(c)) != std::string_view::npos
                         ? ST_SINGLE
                     : std::string_view("-+*=<>!%&|~^.:#").find(static_cast<char>(c)) != std::string_view::npos
                         ? ST_OPERATOR
                     : is_plain_byte(c) && c != '"' && c != '\'' && !(g_class[c] & CH_OPERATOR) &&
                             (g_class[c] & CH_IDENT)
                         ? ST_WORD
                         : ST_GENERAL;
    }
    for (int t = 0; t < 256; ++t)
        g_word_end[t] = (t == '"' || t == '\'') && g_class_cpp        ? WE_QUOTE
                        : t == '\n' || (is_plain_byte(t) && t != '\\') ? WE_PLAIN
                                                                      : WE_READ_ON;
    // Row 0 stays all OP_GENERAL for the bytes that begin no such operator.
    std::memset(g_op_row, 0, sizeof g_op_row);
    std::memset(g_op_pair, 0, sizeof g_op_pair);
    int row = 1;
    for (unsigned char c : std::string_view("-+*=<>!%&|~^.:#")) {
        g_op_row[c] = static_cast<unsigned char>(row);
        for (int n = 0; n < 256; ++n)
            if (is_plain_byte(n) || n == '\n')
                g_op_pair[row][n] = !op_continues(c, n) ? OP_ENDS : !op_may_grow(c, n) ? OP_PAIR : OP_GENERAL;
        ++row;
    }
    g_class_built = true;
    g_class_stamp_ab = option_words_ab();
    g_class_stamp_c = g_option_flags_c | (g_class_charset_on ? std::uint64_t(1) << 32 : 0);
}

// Whether the tables are right for the options as they stand, in two compares: the options are
// fixed once they are read, but they change between files or runs (the unit tests do).
inline bool classes_current()
{
    return option_words_ab() == g_class_stamp_ab && std::uint64_t(g_option_words[2]) == g_class_stamp_c;
}

inline void ensure_classes()
{
    if (classes_current()) [[likely]]
        return;
    // Not built, other options, or -J characters, whose text may have changed.
    if (!g_class_built || option_words_ab() != g_class_stamp_ab ||
        g_option_words[2] != static_cast<std::uint32_t>(g_class_stamp_c) ||
        g_class_charset != g_ident_charset)
        build_classes();
}

inline bool is_word_char(int c)
{
    return (g_class[c & 0xFF] & (CH_IDENT | CH_STOP)) == CH_IDENT && c != '{' && c != '}' &&
           c != SCAN_END;
}

inline void count_comment(FileContext* f, std::uint32_t n)
{
    if (!f->replay) f->comment_bytes += n;
}

inline void warn(FileContext* f, unsigned level, const char* text)
{
    if (!f->replay && warn_level(level)) msg_warning("%s", text);
}

// One byte from the source, as src_getc reads it: the in-memory copy and the stream inline.
inline int raw_get(FileContext* f)
{
    if (f->in_memory) return f->mem_pos < f->mem_end ? f->mem_buffer[f->mem_pos++] : -1;
    if (!f->stream) return -1;
    return getc_unlocked(f->stream);
}

// The read position, as src_tell gives it.
inline std::int64_t tell(FileContext* f)
{
    if (f->in_memory) return static_cast<std::int64_t>(f->mem_pos);
    return src_tell(f);
}

inline void count_newline(FileContext* f)
{
    if (f->replay) return;
    ++f->line;
    ++f->phys_lines;
    if (f->code_on_line) {
        ++f->code_lines;
        f->code_on_line = 0;
        f->last_line_code = 1;
    } else {
        f->last_line_code = 0;
    }
}

inline void uncount_newline(FileContext* f)
{
    if (f->replay) return;
    --f->line;
    --f->phys_lines;
    if (f->last_line_code) {
        --f->code_lines;
        f->code_on_line = 1;
        f->last_line_code = 0;
    }
}

// Whether a line end follows the backslash just read: then it is read, counted as a line of
// the file as stored and, in a comment, as the comment's bytes; else nothing is read.
bool splice_follows(FileContext* f)
{
    const int n = raw_get(f);
    if (n == '\n' || n == '\r') {
        bool crlf = false;
        if (n == '\r') {
            const int m = raw_get(f);
            if (m == '\n')
                crlf = true;
            else if (m >= 0)
                src_ungetc(f, m);
        }
        if (g_in_comment || g_line_comment) count_comment(f, crlf && g_in_comment ? 3 : 2);
        if (!g_token.empty() && g_splice_at == kNoSplice) {
            g_splice_at = g_token.size();
            g_splice_line_code = f->code_on_line;
        }
        count_newline(f);
        return true;
    }
    if (n >= 0) src_ungetc(f, n);
    return false;
}

// What scan_getc makes of the byte C just read from the source (not from the pushback; -1 at
// the end of the source) when it is no plain byte: backslash-newlines joined (C splices lines
// before anything else, so every token, comment and literal reads the spliced text), line ends
// normalised and counted, odd bytes read as blanks with their warnings.
[[gnu::noinline]] int cook(FileContext* f, int c)
{
    while (c == '\\' && !g_raw_text) {
        if (!splice_follows(f)) return c;
        c = raw_get(f);
        if (is_plain_byte(c)) return c;
    }
    switch (c) {
    case -1:
        return SCAN_END;
    case '\r': {
        int n = raw_get(f);
        if (n == '\n') {
            if (g_in_comment) count_comment(f, 1);
        } else if (n >= 0) {
            src_ungetc(f, n);
        }
        c = '\n';
        break;
    }
    case 0xFF:
        if (src_eof(f)) return SCAN_END;
        warn(f, 2, "unknown/illegal character '0xff' (-1, not at EOF)");
        return ' ';
    case 0x1A: {
        int n = raw_get(f);
        if (n < 0) return SCAN_END;
        warn(f, 2, "unexpected character '0x1a' (^Z) not at EOF");
        src_ungetc(f, n);
        return ' ';
    }
    case 0:
        warn(f, 2, "unexpected character '0x00' (EOS) found");
        return ' ';
    case '\t':
        if (opt_on(opt_tab_warn)) warn(f, 1, "tabulator character '0x09' found");
        return c;
    default:
        break;
    }
    if (c == '\n') count_newline(f);
    return c;
}

// scan_getc inline: F is the current context.
inline int next_char(FileContext* f)
{
    if (!f) return SCAN_END;
    if (f->has_pushback) {
        f->has_pushback = 0;
        int c = static_cast<unsigned char>(f->pushback);
        if (c == '\n') count_newline(f);
        return c;
    }
    int c = raw_get(f);
    if (is_plain_byte(c)) return c;
    if (c == '\n') {
        count_newline(f);
        return c;
    }
    return cook(f, c);
}

// scan_ungetc inline.
inline void unget(FileContext* f, int c)
{
    f->pushback = static_cast<char>(c);
    f->has_pushback = 1;
    if (c == '\n') uncount_newline(f);
}

// scan_getc_nonblank inline: runs of blanks are passed in one step in the in-memory copy, in one
// loop over a stream's bytes.
inline int next_nonblank(FileContext* f)
{
    for (;;) {
        int c;
        if (f && f->in_memory && !f->has_pushback) {
            const unsigned char* b = f->mem_buffer.data();
            std::size_t p = f->mem_pos;
            const std::size_t end = f->mem_end;
            while (p < end && g_blank_run[b[p]]) ++p;
            f->mem_pos = p;
            c = next_char(f);
        } else if (f && f->stream && !f->in_memory && !f->has_pushback) {
            FILE* s = f->stream;
            do
                c = getc_unlocked(s);
            while (c >= 0 && g_blank_run[c]);
            if (c == '\n')
                count_newline(f);
            else if (!is_plain_byte(c))
                c = cook(f, c);
        } else {
            c = next_char(f);
        }
        if (c != ' ' && c != '\t' && c != '\v' && c != '\f' && c != '\r') return c;
    }
}

// scan_getc_nonblank for the second and third characters of an operator: after the blanks, a
// plain byte or a line end of the in-memory copy is read inline.
inline int op_next(FileContext* f)
{
    if (f->in_memory && !f->has_pushback) {
        const unsigned char* b = f->mem_buffer.data();
        const std::size_t end = f->mem_end;
        std::size_t p = f->mem_pos;
        while (p < end && g_blank_run[b[p]]) ++p;
        f->mem_pos = p;
        if (p < end) {
            const int c = b[p];
            if (is_plain_byte(c)) {
                f->mem_pos = p + 1;
                return c;
            }
            if (c == '\n') {
                f->mem_pos = p + 1;
                count_newline(f);
                return c;
            }
        }
    }
    return next_nonblank(f);
}

[[noreturn]] void token_overflow()
{
    msg_error("internal buffer overflow");
    throw FileStop{};
}

// scan_put_char inline: the token grows while it is below the limit.
inline void put_char(int c)
{
    if (g_token.size() < SCAN_TOKEN_MAX) {
        g_token.push_back(static_cast<char>(c));
        return;
    }
    bool replay = g_cur_file && g_cur_file->replay;
    if (!opt_on(opt_ignore_overflow)) token_overflow();
    if (!replay) msg_warning("internal buffer overflow");
}

// Appends the bytes that TAKE accepts and that follow in the source, as far as the token limit
// allows, and returns the character after them as scan_getc reads it; *TAKEN is the number
// appended. A run of the in-memory copy is taken in one step, a stream's byte by byte. With a
// character pushed back nothing is taken.
template <class Take>
inline int take_run(FileContext* f, Take take, std::size_t* taken)
{
    *taken = 0;
    if (f->has_pushback) return next_char(f);
    const std::size_t room = SCAN_TOKEN_MAX > g_token.size() ? SCAN_TOKEN_MAX - g_token.size() : 0;
    if (f->in_memory) {
        const unsigned char* b = f->mem_buffer.data();
        const std::size_t p = f->mem_pos;
        const std::size_t end = f->mem_end - p > room ? p + room : f->mem_end;
        std::size_t q = p;
        while (q < end && take(b[q])) ++q;
        g_token.append(reinterpret_cast<const char*>(b + p), q - p);
        f->mem_pos = q;
        *taken = q - p;
        return next_char(f);
    }
    FILE* s = f->stream;
    if (!s) return next_char(f);
    // The bytes gather in a small buffer that goes into the token in one step.
    char run[128];
    std::size_t n = 0, k = 0;
    int c;
    for (;;) {
        c = getc_unlocked(s);
        if (c < 0 || n == room || !take(static_cast<unsigned char>(c))) break;
        run[k++] = static_cast<char>(c);
        ++n;
        if (k == sizeof run) {
            g_token.append(run, k);
            k = 0;
        }
    }
    if (k) g_token.append(run, k);
    *taken = n;
    return is_plain_byte(c) ? c : cook(f, c);
}

inline bool word_run_byte(unsigned char c) { return g_word_run[c]; }

// Results beside 1 and -1 of the readers of a token: no token (a calling-convention word or a
// backslash-newline between tokens), so scan_token reads on; the end of input.
constexpr int kRestart = 2, kEnd = 3;

int scan_word(int c);
int finish_word(FileContext* f, std::uint32_t offset_before, int c);
int classify_word(FileContext* f, std::uint32_t offset_before);
void scan_operator(int c);
int scan_literal(int quote);
int scan_raw_literal();

}  // namespace

int scan_getc() { return next_char(g_cur_file); }

int scan_getc_nonblank()
{
    ensure_classes();
    return next_nonblank(g_cur_file);
}

void scan_ungetc(int c)
{
    if (FileContext* f = g_cur_file) unget(f, c);
}

void scan_put_char(int c) { put_char(c); }

int scan_is_ident_char(int c)
{
    ensure_classes();
    return c >= 0 && c <= 0xFF && (g_class[c] & CH_IDENT) ? 1 : 0;
}

namespace {

// The end of the run of RUN's bytes in B from P on, before END: in a /* */ body (LINES) the line
// ends are passed too and counted. Sixteen bytes a step are passed while none of them is one
// that RUN may refuse: a control byte, 0xFF, a backslash and the comment's own marks.
template <bool Lines>
inline std::size_t comment_run_end(FileContext* f, const bool* run, const unsigned char* b, std::size_t p,
                                   std::size_t end)
{
    for (;;) {
#if defined(__SSE2__)
        const __m128i low = _mm_set1_epi8(0x1A), high = _mm_set1_epi8(static_cast<char>(0xFF));
        const __m128i mark1 = _mm_set1_epi8(Lines ? '*' : '\\'), mark2 = _mm_set1_epi8(Lines ? '/' : '\\');
        const __m128i splice = _mm_set1_epi8('\\');
        while (end - p >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + p));
            const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, mark1), _mm_cmpeq_epi8(x, mark2)),
                                               _mm_cmpeq_epi8(x, splice));
            const __m128i stop =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, low), x), _mm_cmpeq_epi8(x, high)), marks);
            if (const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(stop))) {
                p += static_cast<unsigned>(__builtin_ctz(m));
                break;
            }
            p += 16;
        }
#endif
        if (p == end) return p;
        const unsigned char k = b[p];
        if (!run[k]) {
            if (!Lines) return p;
            if (k == '\n') {
                count_newline(f);
            } else if (k == '*' || k == '/') {
                // A mark that neither ends the comment nor opens one inside it only counts: a
                // '*' after no '/' and before no '/', a '/' after no '*' and before no '*'. The
                // byte before is the character read before, as far as marks go (the body
                // follows the opener).
                const unsigned char other = k == '*' ? '/' : '*';
                if (end - p < 2 || b[p + 1] == other || b[p - 1] == other) return p;
            } else {
                return p;
            }
        }
        ++p;
    }
}

// Passes the bytes of a comment body that only count (comment bytes and lines): RUN tells them
// (a line end among them with LINES) and returns the character after them as scan_getc reads it;
// *PREV becomes the last byte passed. A run of the in-memory copy is passed in one step, a
// stream's byte by byte.
template <bool Lines>
inline int pass_comment_run(FileContext* f, const bool* run, int* prev)
{
    if (f->has_pushback) return next_char(f);
    std::uint32_t n = 0;
    int c;
    if (f->in_memory) {
        const unsigned char* b = f->mem_buffer.data();
        const std::size_t begin = f->mem_pos, end = f->mem_end;
        const std::size_t p = comment_run_end<Lines>(f, run, b, begin, end);
        if (p > begin) {
            n = static_cast<std::uint32_t>(p - begin);
            *prev = b[p - 1];
            f->mem_pos = p;
        }
        c = next_char(f);
    } else {
        FILE* s = f->stream;
        if (!s) return next_char(f);
        for (;;) {
            c = getc_unlocked(s);
            if (c < 0) break;
            if (!run[c]) {
                if (!Lines || c != '\n') break;
                count_newline(f);
            }
            ++n;
            *prev = c;
        }
        c = is_plain_byte(c) ? c : cook(f, c);
    }
    if (n) count_comment(f, n);
    return c;
}

// scan_skip_comment for F, the current context.
[[gnu::noinline]] int skip_comment(FileContext* f, int* cp)
{
    int n = next_char(f);
    for (;;) {
        if (n == '*') {
            std::uint32_t start = f->line;
            g_in_comment = 1;
            count_comment(f, 2);
            int prev = 0;
            for (;;) {
                int d = pass_comment_run<true>(f, g_block_comment_run, &prev);
                if (d == SCAN_END) {
                    g_in_comment = 0;
                    if (!f->replay && warn_level(1))
                        msg_warning("unexpected EOF - unterminated comment (starting at line %u)",
                                    start);
                    *cp = SCAN_END;
                    return 0;
                }
                count_comment(f, 1);
                if (prev == '*' && d == '/') break;
                if (prev == '/' && d == '*' && !f->replay && warn_level(1))
                    msg_warning("nested comment (starting at line %u)", start);
                prev = d;
            }
            g_in_comment = 0;
            int d = next_char(f);
            if (d == '/') {  // another comment, or a '/' operator right after this one
                n = next_char(f);
                continue;
            }
            *cp = d;
            return d == ' ' || d == '\t' || d == '\v' || d == '\f' ? 1 : 0;
        }
        if (n == '/') {
            if (opt_on(opt_cplusplus) || opt_on(opt_cpp_comments)) {
                // A backslash-newline goes on with the comment: the reader joins the lines.
                count_comment(f, 2);
                g_line_comment = true;
                int prev = 0;
                for (;;) {
                    int d = pass_comment_run<false>(f, g_line_comment_run, &prev);
                    if (d == SCAN_END || d == '\n') {
                        g_line_comment = false;
                        *cp = d;
                        return 0;
                    }
                    count_comment(f, 1);
                    prev = d;
                }
            }
            warn(f, 2,
                 "probably use of C++ style comment '//' (use -C++ or -// option for correct "
                 "processing)");
            unget(f, '/');
            *cp = '/';
            return 0;
        }
        unget(f, n);
        *cp = '/';
        return 0;
    }
}

}  // namespace

int scan_skip_comment(int* cp)
{
    FileContext* f = g_cur_file;
    if (!f) {
        *cp = SCAN_END;
        return 0;
    }
    ensure_classes();
    return skip_comment(f, cp);
}

namespace {

int finish_word(FileContext* f, std::uint32_t offset_before, int c);

// A word: identifier, keyword or number. C is its first character.
int scan_word(int c)
{
    FileContext* f = g_cur_file;
    const std::uint32_t offset_before = g_ident_offset;
    std::int64_t pos = tell(f);
    g_ident_offset = static_cast<std::uint32_t>(pos - 1);
    put_char(c);
    std::size_t taken;
    return finish_word(f, offset_before, take_run(f, word_run_byte, &taken));
}

// The rest of a word whose first characters are in the token, from the character loop on, and
// its class. C is the character read after them; OFFSET_BEFORE the offset of the word before,
// for a literal's prefix.
[[gnu::noinline]] int finish_word(FileContext* f, std::uint32_t offset_before, int c)
{
    // The reader has joined spliced lines, so a word goes on past them; a backslash it returns
    // is none of a splice and ends the word, as any character that is no word character.
    for (;; c = next_char(f)) {
        if (!is_word_char(c)) {
            unget(f, c);
            break;
        }
        put_char(c);
    }
    return classify_word(f, offset_before);
}

// The class of the word in the token, whose end is read.
int classify_word(FileContext* f, std::uint32_t offset_before)
{
    // In C++ an encoding prefix (u8, u, U, L) and the raw-string forms (R, u8R, uR, UR, LR)
    // belong to the literal that follows at once: one string or character token, as without
    // the prefix; the offset of the last word stays that of the word before.
    if (f->has_pushback && (f->pushback == '"' || f->pushback == '\'') && opt_on(opt_cplusplus)) {
        const bool raw = g_token == "R" || g_token == "u8R" || g_token == "uR" || g_token == "UR" ||
                         g_token == "LR";
        const bool prefix = g_token == "u8" || g_token == "u" || g_token == "U" || g_token == "L";
        const int quote = f->pushback;
        if ((raw && quote == '"') || prefix) {
            f->has_pushback = 0;
            g_ident_offset = offset_before;
            g_token.clear();
            return raw ? scan_raw_literal() : scan_literal(quote);
        }
    }
    const char* w = g_token.data();
    const std::size_t n = g_token.size();
    if (w[0] >= '0' && w[0] <= '9') {
        g_token_class = TC_NUMBER;
        return 1;
    }
    // The keyword look-up of scan_keyword_lookup, inline. The calling-convention words never
    // reach the parsers; they are keywords of the vendor rows, but for STDCALL_WORD.
    const KeywordEntry* kw = scan_kw::find(w, n);
    std::uint32_t flags = kw && (!(kw->flags & KW_CPP) || opt_on(opt_cplusplus)) ? kw->flags : 0;
    if (flags) {
        g_token_class = TC_KEYWORD;
        if ((flags & KW_VENDOR) && word_is_calling_convention(g_token)) return kRestart;
        if ((flags & KW_ALT_OP) && !opt_on(opt_no_replace)) scan_replace_alt_token();
        return 1;
    }
    g_token_class = TC_IDENT;
    if (kw && !opt_on(opt_cplusplus) && opt_on(opt_cpp_warn) && !f->replay && warn_level(1) &&
        (kw->flags & KW_CPP))
        msg_warning("C++ keyword '%s' used in C source code", g_token.c_str());
    if (n == 8 && std::memcmp(w, STDCALL_WORD, 8) == 0) return kRestart;
    return 1;
}

// Reads the continuation of an operator that begins with C (already in the token).
void scan_operator(int c)
{
    FileContext* f = g_cur_file;
    g_token_class = TC_OPERATOR;
    int n;
    switch (c) {
    case '!': case '%': case '/': case '=': case '^': case '~':
        n = op_next(f);
        if (n == '=') put_char(n); else unget(f, n);
        break;
    case '#':
        n = op_next(f);
        if (n == '#') {
            put_char(n);
        } else {
            unget(f, n);
            if (!f->token_on_line) f->in_directive = 1;
        }
        break;
    case '&': case '+': case '|':
        n = op_next(f);
        if (n == c || n == '=') put_char(n); else unget(f, n);
        break;
    case '*':
        n = op_next(f);
        if (n == '=') {
            put_char(n);
        } else if (n == '*') {
            do {
                put_char(n);
                n = op_next(f);
            } while (n == '*');
            unget(f, n);
        } else {
            unget(f, n);
        }
        break;
    case '-':
        n = op_next(f);
        if (n == '-' || n == '=') {
            put_char(n);
        } else if (n == '>') {
            put_char(n);
            n = op_next(f);
            if (n == '*') put_char(n); else unget(f, n);
        } else {
            unget(f, n);
        }
        break;
    case '.':
        n = op_next(f);
        if (n == '.') {
            do {
                put_char(n);
                n = op_next(f);
            } while (n == '.');
            unget(f, n);
        } else if (n == '*') {
            put_char(n);
        } else {
            unget(f, n);
        }
        break;
    case ':':
        n = op_next(f);
        if (n == ':') {
            put_char(n);
            n = op_next(f);
            if (n == '~' || n == '*') put_char(n); else unget(f, n);
        } else if (n == '>') {
            put_char(n);
        } else {
            unget(f, n);
        }
        break;
    case '<': case '>':
        n = next_char(f);
        if (n == c) {
            put_char(n);
            n = next_char(f);
            if (n == '=') put_char(n); else unget(f, n);
        } else if (n == '=') {
            put_char(n);
        } else {
            unget(f, n);
        }
        break;
    default:  // ( ) [ ] ? , ; newline, a backslash that splices no lines: the character alone
        break;
    }
}

// An unclosed literal ends the file scan; it is always reported (a look-ahead leaves it to the
// reading that follows).
int literal_failure(const char* failure)
{
    if (!g_cur_file->replay) msg_error("%s - file scan stopped", failure);
    g_token_class = TC_ILLEGAL;
    return -1;
}

// A string or character literal after its opening QUOTE: the text between the quotes as written.
// Text already in the token (the start of a raw string that proved none) counts as read.
int scan_literal(int quote)
{
    FileContext* f = g_cur_file;
    int prev = g_token.empty() ? quote : static_cast<unsigned char>(g_token.back());
    const char* failure = nullptr;
    for (;;) {
        // A run of plain characters goes into the token in one step; the quote, backslashes,
        // line ends and bytes that scan_getc treats specially stop it.
        std::size_t taken;
        int c = take_run(f, [quote](unsigned char b) { return is_plain_byte(b) && b != quote && b != '\\'; }, &taken);
        if (taken) prev = static_cast<unsigned char>(g_token.back());
        if (c == SCAN_END) {
            failure = "unexpected end of file";
            break;
        }
        if (c == quote && prev != '\\') {
            g_token_class = quote == '\'' ? TC_CHAR : TC_STRING;
            return 1;
        }
        if (c == '\n') {  // spliced lines are joined by the reader: this one ends the line
            if (!g_literal_lenient) {
                failure = quote == '\'' ? "no closing single quote" : "unexpected newline";
                break;
            }
            c = ' ';
        }
        put_char(c);
        prev = c == '\\' && prev == '\\' ? 0 : c;  // an escaped backslash escapes nothing
    }
    return literal_failure(failure);
}

// A raw string literal after R" (C++): a delimiter of up to 16 characters up to '(', then
// everything, line ends, quotes, backslashes and comment marks included, up to ')', the
// delimiter and '"'. The token is the text between the parentheses; the lines inside count.
// A delimiter that cannot be one (a blank, a backslash, a quote, a line end, too long) makes
// the literal an ordinary string from there.
int scan_raw_literal()
{
    FileContext* f = g_cur_file;
    std::string delim;
    for (;;) {
        int c = next_char(f);
        if (c == '(') break;
        if (delim.size() == 16 || c == SCAN_END || c == '"' || c == '\\' || c == ')' ||
            (g_class[c] & CH_SPACE)) {
            g_token = delim;
            unget(f, c);
            return scan_literal('"');
        }
        delim.push_back(static_cast<char>(c));
    }
    // Every line the literal spans holds code. Its text keeps its backslash-newlines.
    const bool mark_code = !f->replay && !f->in_directive;
    if (mark_code) f->code_on_line = 1;
    struct RawText {
        RawText() { g_raw_text = true; }
        ~RawText() { g_raw_text = false; }
    } raw_text;
    // MATCHED counts the characters of ")delim" read last; they wait outside the token until
    // the closing quote shows whether they end the literal.
    std::size_t matched = 0;
    for (;;) {
        std::size_t taken;
        int c = matched == 0 ? take_run(f, [](unsigned char b) { return is_plain_byte(b) && b != ')'; }, &taken)
                             : next_char(f);
        if (c == SCAN_END) return literal_failure("unexpected end of file");
        if (c == '\n' && mark_code) f->code_on_line = 1;
        if (matched == delim.size() + 1 && c == '"') {
            g_token_class = TC_STRING;
            return 1;
        }
        if (matched > 0 && matched <= delim.size() && c == static_cast<unsigned char>(delim[matched - 1])) {
            ++matched;
            continue;
        }
        if (matched > 0) {  // no end: what waited is text
            put_char(')');
            for (std::size_t i = 0; i + 1 < matched; ++i) put_char(delim[i]);
        }
        if (c == ')') {
            matched = 1;
            continue;
        }
        matched = 0;
        put_char(c);
    }
}

// The line marks of the token just read, with RESULT (1 or -1): a token other than the newline
// stands on the line, and one that holds code (no line end or '#' at its start) marks the line.
// Newlines inside a comment or a literal begin no line: a '#' after "x; /* ... */" on a later
// line is no directive, as in the compilers.
inline int token_tail(FileContext* f, int result)
{
    if (result == 1 && !f->replay && !f->in_directive && !g_token.empty()) {
        char first = g_token[0];
        if (first != '\n' && first != '\r' && first != '#') {
            if (g_splice_at != g_token.size() || (g_token_class & (TC_STRING | TC_CHAR))) {
                f->code_on_line = 1;
            } else if (!g_splice_line_code) {  // it ended on the line the splice ended
                ++f->code_lines;
                g_splice_line_code = true;
            }
        }
    }
    g_splice_at = kNoSplice;
    f->token_on_line = !tok_is_newline();
    return result;
}

// The in-memory path's answer when the token is left to the general path.
constexpr int kGeneral = 4;

#if defined(__SSE2__)
// A bit for each of the sixteen bytes at S that is a word character of the default set: a
// letter, a digit, '_' or '$' (the bytes that g_word_run holds without -J).
inline unsigned word_bytes16(const unsigned char* s)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i lower = _mm_or_si128(x, _mm_set1_epi8(0x20));
    // v - base below n, unsigned, as a signed compare after moving the range to -128.
    const __m128i alpha = _mm_cmplt_epi8(_mm_add_epi8(lower, _mm_set1_epi8(static_cast<char>(0x80 - 'a'))),
                                         _mm_set1_epi8(static_cast<char>(-128 + 26)));
    const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - '0'))),
                                         _mm_set1_epi8(static_cast<char>(-128 + 10)));
    const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('_')), _mm_cmpeq_epi8(x, _mm_set1_epi8('$')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(alpha, digit), other)));
}
#endif

// The line marks of a token of the fast path that holds code (no line end, no '#').
inline void mark_code(FileContext* f)
{
    if (!f->replay && !f->in_directive) f->code_on_line = 1;
    f->token_on_line = 1;
}

// Gives the byte T, read after a token, back as the pushed-back character, as scan_ungetc
// would after scan_getc: a line end read and given back leaves the counts as they were, but for
// the mark of the line before.
inline void give_back(FileContext* f, std::size_t q, int t)
{
    f->mem_pos = q + 1;
    f->pushback = static_cast<char>(t);
    f->has_pushback = 1;
    if (t == '\n' && !f->replay) f->last_line_code = 0;
}

// A word of the fast path whose end the character loop reads: the token holds the word's
// characters before Q, the read position.
[[gnu::noinline]] int word_read_on(FileContext* f, std::uint32_t offset_before, std::size_t q)
{
    g_splice_at = kNoSplice;
    f->mem_pos = q;
    const int r = finish_word(f, offset_before, next_char(f));
    return r == kRestart ? r : token_tail(f, r);
}

// A word of the fast path that classify_word classes: a literal's prefix, a word with a rule of
// its own.
[[gnu::noinline]] int word_classed_apart(FileContext* f, std::uint32_t offset_before)
{
    g_splice_at = kNoSplice;
    const int r = classify_word(f, offset_before);
    return r == kRestart ? r : token_tail(f, r);
}

// The end of a word of the fast path whose characters, C and the bytes from P to Q, are in the
// token: the byte at Q ends it or leaves it to the character loop, and the word is classed.
// Every call is the last step, so that the fast path keeps no registers of its caller.
inline int word_end(FileContext* f, int c, std::size_t p, std::size_t q, std::uint32_t offset_before)
{
    if (q == f->mem_end) [[unlikely]]
        return word_read_on(f, offset_before, q);
    const int t = f->mem_buffer.data()[q];
    const unsigned char how = g_word_end[t];
    if (how != WE_PLAIN) [[unlikely]] {
        if (how == WE_READ_ON) return word_read_on(f, offset_before, q);
        give_back(f, q, t);  // a quote in C++: perhaps the word is the literal's prefix
        return word_classed_apart(f, offset_before);
    }
    give_back(f, q, t);
    if (static_cast<unsigned>(c - '0') < 10) {
        g_token_class = TC_NUMBER;
    } else {
        switch (scan_kw::fast_verdict(g_token.data(), q - p + 1, g_class_cpp)) {
        case scan_kw::kNone: g_token_class = TC_IDENT; break;
        case scan_kw::kKeyword: g_token_class = TC_KEYWORD; break;
        case scan_kw::kCppWord:
            if (opt_on(opt_cpp_warn)) return word_classed_apart(f, offset_before);
            g_token_class = TC_IDENT;
            break;
        default: return word_classed_apart(f, offset_before);  // a word with a rule of its own
        }
    }
    mark_code(f);
    return 1;
}

// A word of the fast path that is copied apart: it is longer than 32 bytes (perhaps up to the
// token limit), it begins the text (with its first character C from the pushback), or the text
// ends within 32 bytes.
[[gnu::noinline]] int word_copied_apart(FileContext* f, int c, std::size_t p, std::size_t q, std::uint32_t offset_before)
{
    // At the token limit the character loop reads on past it.
    const bool at_limit = q - p >= SCAN_TOKEN_MAX - 1;
    if (at_limit) q = p + (SCAN_TOKEN_MAX - 1);
    g_token.set1(static_cast<char>(c));
    g_token.append(reinterpret_cast<const char*>(f->mem_buffer.data() + p), q - p);
    return at_limit ? word_read_on(f, offset_before, q) : word_end(f, c, p, q, offset_before);
}

// A word of the in-memory copy whose first character C has been read; P is the read position
// after it. The run of word characters is found in one pass, and a plain byte or a line end
// after it is the pushed-back character that ends the word, as the character loop would leave
// it; anything else (a backslash, a byte of the reader's care, the end, the token limit) goes on
// in that loop. The common words are classed here, the rare ones by classify_word.
[[gnu::noinline]] int mem_word(FileContext* f, int c, std::size_t p)
{
    const std::uint32_t offset_before = g_ident_offset;
    const unsigned char* b = f->mem_buffer.data();
    const std::size_t end = f->mem_end;
    g_ident_offset = static_cast<std::uint32_t>(p - 1);
    std::size_t q = p;
#if defined(__SSE2__)
    // Without -J, sixteen bytes a step: the run ends at the first byte of a step that is no
    // word character, found without a branch for each byte.
    if (!g_class_charset_on) {
        while (end - q >= 16) {
            if (const unsigned m = ~word_bytes16(b + q) & 0xFFFFu) {
                q += static_cast<unsigned>(__builtin_ctz(m));
                goto run_end;
            }
            q += 16;
        }
    }
#endif
    // Eight bytes a step while eight remain, so that only the step checks the end.
    for (; end - q >= 8; q += 8) {
        if (!g_word_run[b[q]]) goto run_end;
        if (!g_word_run[b[q + 1]]) { q += 1; goto run_end; }
        if (!g_word_run[b[q + 2]]) { q += 2; goto run_end; }
        if (!g_word_run[b[q + 3]]) { q += 3; goto run_end; }
        if (!g_word_run[b[q + 4]]) { q += 4; goto run_end; }
        if (!g_word_run[b[q + 5]]) { q += 5; goto run_end; }
        if (!g_word_run[b[q + 6]]) { q += 6; goto run_end; }
        if (!g_word_run[b[q + 7]]) { q += 7; goto run_end; }
    }
    while (q < end && g_word_run[b[q]]) ++q;
run_end:
    // A word of up to 32 bytes is copied in two fixed steps from the byte before P, which then
    // becomes C (a first character taken from the pushback may differ from it).
    if (p == 0 || end - p < 31 || q - p >= 32) [[unlikely]]
        return word_copied_apart(f, c, p, q, offset_before);
    g_token.set_short(reinterpret_cast<const char*>(b + p - 1), q - p + 1);
    g_token[0] = static_cast<char>(c);
    return word_end(f, c, p, q, offset_before);
}

// An operator of the fast path that scan_operator reads on from P, after its first character C.
[[gnu::noinline]] int operator_read_on(FileContext* f, int c, std::size_t p)
{
    g_splice_at = kNoSplice;
    f->mem_pos = p;
    g_token.set1(static_cast<char>(c));
    scan_operator(c);
    return token_tail(f, 1);
}

// An operator of the in-memory copy whose first character C has been read; P is the read
// position after it. One of one or two characters is read here, a longer one by scan_operator.
[[gnu::noinline]] int mem_operator(FileContext* f, int c, std::size_t p)
{
    g_token_class = TC_OPERATOR;
    const unsigned char* b = f->mem_buffer.data();
    const std::size_t end = f->mem_end;
    std::size_t q = p;
    if (c != '<' && c != '>')  // the others read their next character past blanks
        while (q < end && g_blank_run[b[q]]) ++q;
    if (q < end) {
        const int n = b[q];
        switch (g_op_pair[g_op_row[c]][n]) {
        case OP_ENDS:  // N is the next token's; it waits in the pushback
            g_token.set1(static_cast<char>(c));
            give_back(f, q, n);
            if (c == '#') {
                if (!f->token_on_line) f->in_directive = 1;
                f->token_on_line = 1;
            } else {
                mark_code(f);
            }
            return 1;
        case OP_PAIR:
            g_token.set2(static_cast<char>(c), static_cast<char>(n));
            f->mem_pos = q + 1;
            if (c == '#')
                f->token_on_line = 1;
            else
                mark_code(f);
            return 1;
        default:
            break;
        }
    }
    return operator_read_on(f, c, p);
}

// The in-memory path: the common tokens (words, braces, operators, newlines) read straight from
// the copy, with the line marks. Any other token is left to the general path (kGeneral), with
// at most the blanks before it passed.
inline int mem_token(FileContext* f)
{
    const unsigned char* b = f->mem_buffer.data();
    const std::size_t end = f->mem_end;
    std::size_t p = f->mem_pos;
    int c;
    unsigned char start;
    if (f->has_pushback) {
        c = static_cast<unsigned char>(f->pushback);
        start = g_start[c];
        f->has_pushback = 0;
        if (start == ST_BLANK) goto blanks;
        if (start == ST_GENERAL) {
            // A blank is passed as the general path would pass it; anything else is its own.
            if (c != '\t' && c != '\r') {
                f->has_pushback = 1;
                return kGeneral;
            }
            goto blanks;
        }
        if (c == '\n') count_newline(f);
    } else {
    blanks:
        for (;;) {
            if (p == end) {
                f->mem_pos = p;
                return kGeneral;
            }
            c = b[p];
            start = g_start[c];
            if (start != ST_BLANK) break;
            ++p;
        }
        if (start == ST_GENERAL) {
            f->mem_pos = p;
            return kGeneral;
        }
        ++p;
        if (start == ST_NEWLINE) count_newline(f);
    }
    switch (start) {
    case ST_WORD:
        return mem_word(f, c, p);
    case ST_OPERATOR:
        return mem_operator(f, c, p);
    case ST_NEWLINE:
        f->mem_pos = p;
        g_token.set1('\n');
        g_token_class = TC_OPERATOR;
        f->token_on_line = 0;
        return 1;
    default:  // ST_SINGLE, ST_BRACE
        f->mem_pos = p;
        g_token.set1(static_cast<char>(c));
        g_token_class = start == ST_SINGLE ? TC_OPERATOR : TC_BRACE;
        mark_code(f);
        return 1;
    }
}

}  // namespace

namespace {

// The token that begins with C, which scan_getc_nonblank has read: 1, -1 (an unclosed literal),
// kRestart or kEnd.
[[gnu::noinline]] int general_token(FileContext* f, int c)
{
    while (c == '/') {
        if (skip_comment(f, &c) != 1) break;
        c = next_nonblank(f);
    }
    int result = 1;
    if (c == SCAN_END) {
        g_token.assign(1, static_cast<char>(SCAN_END));
        g_token_class = TC_OPERATOR;
        return kEnd;
    } else if (c == '{' || c == '}') {
        g_token.push_back(static_cast<char>(c));
        g_token_class = TC_BRACE;
    } else if (c == '"' || c == '\'') {
        result = scan_literal(c);
    } else if (g_class[c] & CH_OPERATOR) {
        g_token.push_back(static_cast<char>(c));
        scan_operator(c);
    } else if (g_class[c] & CH_IDENT) {
        result = scan_word(c);
    } else {
        g_token_class = TC_ILLEGAL;
        if (opt_on(opt_char_warn) && !f->replay && warn_level(1))
            msg_warning("unknown/illegal character '0x%02x'", static_cast<unsigned>(c & 0xFF));
    }
    return result;
}

// The token of the general readers at the read position, with its line marks: 1, -1 (the end,
// an unclosed literal) or kRestart.
inline int general_path(FileContext* f)
{
    g_token.clear();
    g_splice_at = kNoSplice;
    const int result = general_token(f, next_nonblank(f));
    if (result == kEnd) return -1;
    return result == kRestart ? kRestart : token_tail(f, result);
}

// scan_token past the fast path: the tables checked, the context's absence, the general readers,
// and the words and backslash-newlines that the parsers never see.
[[gnu::noinline]] int scan_token_general()
{
    ensure_classes();
    FileContext* f = g_cur_file;
    // A stream met at its start is read whole, in large blocks, into the context's own buffer,
    // and scanned there in place; its read positions stay those of the file. A stream that
    // cannot say where it stands (a pipe) or was read before is read byte by byte.
    if (f && !f->in_memory && f->stream && ftello(f->stream) == 0) src_load_whole(f);
    for (;;) {
        if (!f) {
            g_token.assign(1, static_cast<char>(SCAN_END));
            g_token_class = TC_OPERATOR;
            return -1;
        }
        if (f->in_memory) {
            g_token.clear();
            const int r = mem_token(f);
            if (r == kRestart) continue;
            if (r != kGeneral) return r;
        }
        const int r = general_path(f);
        if (r != kRestart) return r;
    }
}

}  // namespace

int scan_token()
{
    FileContext* f = g_cur_file;
    if (f && f->in_memory && classes_current()) [[likely]] {
        const int r = mem_token(f);
        if (r <= 1) return r;
        if (r == kGeneral) {
            const int t = general_path(f);
            if (t != kRestart) return t;
        }
    }
    return scan_token_general();
}

void scan_pass_blank_lines()
{
    FileContext* f = g_cur_file;
    if (!f || f->in_directive || !f->in_memory || f->has_pushback) return;
    const unsigned char* b = f->mem_buffer.data();
    std::size_t p = f->mem_pos;
    const std::size_t end = f->mem_end;
    while (p < end) {
        if (b[p] == ' ') {
            ++p;
        } else if (b[p] == '\n') {
            ++p;
            count_newline(f);
            f->token_on_line = 0;
        } else {
            break;
        }
    }
    f->mem_pos = p;
}

int scan_rest_of_line()
{
    // The reader joins spliced lines: the first newline it gives ends the line.
    int c;
    do
        c = scan_getc();
    while (c != SCAN_END && c != '\n');
    g_token.assign(1, static_cast<char>(c));
    g_token_class = TC_OPERATOR;
    if (g_cur_file && c == '\n') g_cur_file->token_on_line = 0;
    return c;
}

void end_directive_at_newline()
{
    if (g_cur_file && tok_is_newline()) g_cur_file->in_directive = 0;
}

int scan_include_name(std::string& name, std::uint8_t* quoted)
{
    if (scan_token() == -1) return -1;
    name.clear();
    *quoted = 0;
    if (g_token == "<") {
        g_token.clear();
        for (;;) {
            int c = scan_getc();
            if (c == SCAN_END) return -1;
            if (c == '>') break;
            if (c == '\n') {
                // The operand ends with its line: an unclosed name is no name, and the newline
                // stays for the directive's end.
                scan_ungetc(c);
                g_token.clear();
                return 1;
            }
            if (c == '\\') {
                int n = scan_getc();
                if (n == SCAN_END) return -1;
                scan_put_char(c);
                scan_put_char(n);
                continue;
            }
            scan_put_char(c);
        }
        name = g_token;
    } else if (g_token_class == TC_STRING) {
        name = g_token;
        *quoted = 1;
    } else {
        return 1;
    }
    str_trim_right(name);
    return 1;
}
