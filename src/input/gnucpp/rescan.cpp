// The main scanner of the GNU-derived preprocessor: copies the text of the innermost input level
// to an output buffer, removes or keeps comments (counting their characters per file), copies
// literals and numbers whole, expands macros and hands lines that begin with '#' to the
// directive dispatch.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "input/gnucpp/gcpp_internal.h"

namespace {

inline void ensure(GcppFileBuffer* op, int n)
{
    if (op->length - (op->bufp - op->buf) <= n) gcpp_grow_outbuf(op, n);
}

inline void put(GcppFileBuffer* op, GcppUchar c)
{
    ensure(op, 1);
    *op->bufp++ = c;
}

inline void put_n(GcppFileBuffer* op, const void* p, std::ptrdiff_t n)
{
    if (n <= 0) return;
    ensure(op, static_cast<int>(n));
    // Most pieces are a name or a few blanks: copied in place, without a library call.
    if (n <= 16) {
        const auto* from = static_cast<const GcppUchar*>(p);
        for (std::ptrdiff_t i = 0; i < n; ++i) op->bufp[i] = from[i];
    } else {
        std::memcpy(op->bufp, p, static_cast<std::size_t>(n));
    }
    op->bufp += n;
}

inline bool is_splice(const GcppUchar* p, const GcppUchar* limit)
{
    return p + 1 < limit && p[0] == '\\' && p[1] == '\n';
}

// A level whose text belongs to a file (not a macro expansion or a temporary rescan).
inline bool file_level(const GcppFileBuffer* ip) { return ip->fname != nullptr && !ip->macro; }

// Leaves a macro expansion or temporary level that has been read to its end.
void pop_level()
{
    GcppFileBuffer* ip = &g_gcpp_instack[g_gcpp_indepth];
    if (ip->macro && ip->macro->type == GCPP_T_DISABLED) ip->macro->type = GCPP_T_MACRO;
    if (ip->free_ptr) xmem_free(ip->free_ptr);
    *ip = GcppFileBuffer{};
    --g_gcpp_indepth;
}

const char* cond_name(int type)
{
    switch (type) {
    case GCPP_D_IFDEF: return "ifdef";
    case GCPP_D_IFNDEF: return "ifndef";
    case GCPP_D_ELSE: return "else";
    case GCPP_D_ELIF: return "elif";
    default: return "if";
    }
}

// End of a file level: conditionals opened in it and still open are errors; the stack goes back
// to what it was when the level was entered.
void close_file_conditionals(GcppFileBuffer* ip)
{
    while (g_gcpp_if_stack && g_gcpp_if_stack != ip->if_stack) {
        GcppIfFrame* frame = g_gcpp_if_stack;
        gcpp_error_with_line(frame->lineno, "unterminated `#%s' conditional", cond_name(frame->type));
        g_gcpp_if_stack = frame->next;
    }
    g_gcpp_if_stack = ip->if_stack;
}

// While output is suppressed the text of a file level is skipped up to the next line that
// begins with '#'; literals and comments that span lines are stepped over whole.
GcppUchar* skip_to_directive(GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit)
{
    for (;;) {
        GcppUchar* q = p;
        while (q < limit && g_gcpp_is_hor_space[*q]) ++q;
        if (q >= limit) return limit;
        if (*q == '#' || (!g_gcpp_opt.traditional && q + 1 < limit && q[0] == '%' && q[1] == ':'))
            return q;
        while (q < limit && *q != '\n') {
            if (is_splice(q, limit)) {
                q += 2;
                ++ip->lineno;
            } else if (*q == '/' && q + 1 < limit && q[1] == '*') {
                q += 2;
                while (q < limit && !(q[0] == '*' && q + 1 < limit && q[1] == '/')) {
                    if (*q == '\n') ++ip->lineno;
                    ++q;
                }
                q = q < limit ? q + 2 : limit;
            } else if (*q == '/' && q + 1 < limit && q[1] == '/' && g_gcpp_opt.cplusplus_comments) {
                while (q < limit && *q != '\n') ++q;
            } else if (*q == '"' || *q == '\'') {
                GcppUchar quote = *q++;
                while (q < limit && *q != quote && *q != '\n') {
                    if (*q == '\\' && q + 1 < limit) {
                        if (q[1] == '\n') ++ip->lineno;
                        ++q;
                    }
                    ++q;
                }
                if (q < limit && *q == quote) ++q;
            } else {
                ++q;
            }
        }
        if (q >= limit) return limit;
        p = q + 1;
        ++ip->lineno;
    }
}

struct Lookahead {
    bool found;        // a '(' follows
    int newlines;      // newlines stepped over in file text
    int comment_chars; // comment characters stepped over in file text
};

// After the name of a function-like macro: is the next token '('? White space, newlines and
// comments are stepped over, and macro levels that end on the way are left. When '(' is found
// the innermost level's position is after it.
Lookahead look_for_paren(GcppUchar* p, int start_depth)
{
    Lookahead r{false, 0, 0};
    GcppFileBuffer* ip = &g_gcpp_instack[g_gcpp_indepth];
    GcppUchar* limit = ip->buf + ip->length;
    GcppUchar* level_start = p;  // where the look-ahead entered the innermost level
    for (;;) {
        if (p >= limit) {
            if (!ip->macro || g_gcpp_indepth <= start_depth) break;
            pop_level();
            ip = &g_gcpp_instack[g_gcpp_indepth];
            p = level_start = ip->bufp;
            limit = ip->buf + ip->length;
            r.newlines = r.comment_chars = 0;
            continue;
        }
        GcppUchar c = *p;
        if (g_gcpp_is_hor_space[c]) {
            ++p;
        } else if (c == '\n') {
            if (!file_level(ip)) {
                if (p + 1 < limit && p[1] == '-') break;
                p += (p + 1 < limit && p[1] == ' ') ? 2 : 1;
            } else {
                ++r.newlines;
                ++p;
            }
        } else if (is_splice(p, limit)) {
            if (file_level(ip)) ++r.newlines;
            p += 2;
        } else if (c == '/' && p + 1 < limit && p[1] == '*') {
            GcppUchar* s = p;
            p += 2;
            int nl = 0;
            while (p < limit && !(p[0] == '*' && p + 1 < limit && p[1] == '/')) {
                if (*p == '\n') ++nl;
                ++p;
            }
            p = p < limit ? p + 2 : limit;
            if (file_level(ip)) {
                r.newlines += nl;
                r.comment_chars += static_cast<int>(p - s);
            }
        } else if (c == '(') {
            ip->bufp = p + 1;
            r.found = true;
            return r;
        } else {
            break;
        }
    }
    // No call: what was stepped over is read again as text.
    ip->bufp = level_start;
    r.newlines = r.comment_chars = 0;
    return r;
}

}  // namespace

int gcpp_count_newlines(const GcppUchar* from, const GcppUchar* to)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    int n = 0;
    for (; to - from >= 8; from += 8) {
        std::uint64_t w;
        std::memcpy(&w, from, 8);
        const std::uint64_t x = w ^ (kOnes * '\n');
        // The high bit is set in exactly the bytes of X that are zero; the multiplication adds
        // those bits up in the top byte.
        const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
        n += static_cast<int>(((zero >> 7) * kOnes) >> 56);
    }
    for (; from < to; ++from) n += *from == '\n';
    return n;
}

// Backslash-newline pairs at p between '/' and '*' or '/' (or inside a name): the character
// after them is moved in front of them, so that the token is contiguous.
static void gcpp_newline_fix(GcppUchar* p)
{
    // p is at the first of one or more backslash-newline pairs that follow a '/'.
    GcppUchar* q = p;
    while (q[0] == '\\' && q[1] == '\n') q += 2;
    if (*q != '*' && *q != '/') return;
    GcppUchar c = *q;
    std::memmove(p + 1, p, static_cast<std::size_t>(q - p));
    *p = c;
}

static void gcpp_name_newline_fix(GcppUchar* p)
{
    GcppUchar* q = p;
    while (q[0] == '\\' && q[1] == '\n') q += 2;
    if (!g_gcpp_is_idchar[*q]) return;
    GcppUchar c = *q;
    std::memmove(p + 1, p, static_cast<std::size_t>(q - p));
    *p = c;
}

GcppUchar* gcpp_skip_name(GcppUchar* p, GcppUchar* limit)
{
    for (;;) {
        while (p < limit && g_gcpp_is_idchar[*p]) ++p;
        if (!is_splice(p, limit)) return p;
        gcpp_name_newline_fix(p);
        if (!g_gcpp_is_idchar[*p]) return p;
    }
}

static const char* gcpp_get_lintcmd(const GcppUchar* p, const GcppUchar* limit, const GcppUchar** argstart,
                             int* arglen, int* cmdlen)
{
    *arglen = 0;
    *argstart = nullptr;
    while (p < limit && g_gcpp_is_hor_space[*p]) ++p;
    struct Cmd {
        const char* name;
        int len;
    };
    static const Cmd cmds[] = {{"NOTREACHED", 10}, {"ARGSUSED", 8}, {"LINTLIBRARY", 11}, {"VARARGS", 7}};
    for (const Cmd& cmd : cmds) {
        if (limit - p >= cmd.len && std::memcmp(p, cmd.name, static_cast<std::size_t>(cmd.len)) == 0) {
            *cmdlen = cmd.len;
            if (cmd.len == 7) {
                const GcppUchar* a = p + 7;
                const GcppUchar* e = a;
                while (e < limit && *e >= '0' && *e <= '9') ++e;
                if (e > a) {
                    *argstart = a;
                    *arglen = static_cast<int>(e - a);
                }
            }
            return cmd.name;
        }
    }
    return nullptr;
}

namespace {

// Byte classes of the scanner's main loop: `special` bytes need a look of their own, every other
// byte is copied in runs; `name_plain` bytes continue a name (identifier characters but '$', which
// is reported with -pedantic). They follow the identifier tables, which are set per run, and are
// made again only when those have changed (scans nest deeply).
struct ScanTables {
    bool special[256];
    bool name_plain[256];
};

const ScanTables& scan_tables()
{
    static GcppUchar idstart_seen[256], idchar_seen[256];
    static ScanTables tables;
    static bool made = false;
    if (!made || std::memcmp(idstart_seen, g_gcpp_is_idstart, sizeof idstart_seen) != 0 ||
        std::memcmp(idchar_seen, g_gcpp_is_idchar, sizeof idchar_seen) != 0) {
        std::memcpy(idstart_seen, g_gcpp_is_idstart, sizeof idstart_seen);
        std::memcpy(idchar_seen, g_gcpp_is_idchar, sizeof idchar_seen);
        for (int c = 0; c < 256; ++c) {
            tables.special[c] = g_gcpp_is_idstart[c] || (c >= '0' && c <= '9') || c == '.' || c == '\n' ||
                                c == '\\' || c == '/' || c == '"' || c == '\'' || c == '#' || c == '%' ||
                                c == 0;
            tables.name_plain[c] = g_gcpp_is_idchar[c] && c != '$';
        }
        made = true;
    }
    return tables;
}

// What one scan carries from token to token.
struct Scan {
    GcppFileBuffer* op;
    const int output_marks;
    const int start_depth;
    bool at_bol;             // only white space (and comments) so far on the input line
    std::ptrdiff_t bol_out;  // the output position where the current input line began
    bool no_expand;          // the next name carries the no-expansion mark
};

// A run of bytes that need no attention.
inline void scan_plain_run(Scan& s, const ScanTables& t, GcppFileBuffer* ip, GcppUchar* p,
                           GcppUchar* limit, bool in_file)
{
    GcppUchar* start = p;
    bool blank_only = true;
    while (p < limit && !t.special[*p]) {
        if (!g_gcpp_is_hor_space[*p]) blank_only = false;
        ++p;
    }
    if (!g_gcpp_opt.no_output || !in_file) put_n(s.op, start, p - start);
    if (!blank_only) s.at_bol = false;
    ip->bufp = p;
}

// A newline: in a macro level one of its marks, in a file the next line (with a line marker
// when the output has fallen out of step).
inline void scan_newline(Scan& s, GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit, bool in_file)
{
    GcppFileBuffer* op = s.op;
    if (!in_file && !ip->fname) {
        if (p + 1 < limit && p[1] == '-') {
            // The name after the mark is not expanded here, and keeps the mark for the
            // rescan that reads this output.
            if (s.output_marks) put_n(op, "\n-", 2);
            s.no_expand = true;
            ip->bufp = p + 2;
            return;
        }
        if (p + 1 < limit && p[1] == ' ') {
            if (s.output_marks) put_n(op, "\n ", 2);
            else put(op, ' ');
            ip->bufp = p + 2;
            return;
        }
        put(op, '\n');
        ip->bufp = p + 1;
        s.at_bol = true;
        return;
    }
    ip->bufp = p + 1;
    if (!in_file) {
        put(op, '\n');
        s.at_bol = true;
        return;
    }
    ++ip->lineno;
    if (!g_gcpp_opt.no_output) {
        put(op, '\n');
        ++op->lineno;
        if (ip->lineno != op->lineno) gcpp_output_line_marker(ip, op, 1, 0);
    }
    s.at_bol = true;
    s.bol_out = op->bufp - op->buf;
}

inline void scan_backslash(Scan& s, GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit, bool in_file)
{
    if (is_splice(p, limit)) {
        if (in_file) ++ip->lineno;
        ip->bufp = p + 2;
        return;
    }
    put(s.op, '\\');
    ip->bufp = p + 1;
    s.at_bol = false;
}

// The end of the block comment whose "/*" is at p: after its "*/", or the end of the text (with
// the error) when it has none. NEWLINES receives the newlines inside it, CLOSED whether it ended.
// From star to star, counting the newlines between them; with -Wcomment each '/' between is
// looked at too. A backslash-newline after a '/' that is moved out of the way changes the text
// ahead, so the search starts again there.
inline GcppUchar* block_comment_end(GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit, int& newlines,
                                    bool& closed)
{
    const GcppLine start_line = ip->lineno;
    GcppUchar* q = p + 2;
    newlines = 0;
    closed = false;
    const bool warn = g_gcpp_opt.warn_comments;
    while (q < limit) {
        auto star = static_cast<GcppUchar*>(std::memchr(q, '*', static_cast<std::size_t>(limit - q)));
        GcppUchar* stop = star ? star : limit;
        if (warn) {
            GcppUchar* moved = nullptr;
            for (GcppUchar* r = q; r < stop; ++r) {
                r = static_cast<GcppUchar*>(std::memchr(r, '/', static_cast<std::size_t>(stop - r)));
                if (!r) break;
                const bool splice = is_splice(r + 1, limit);
                if (splice) gcpp_newline_fix(r + 1);
                if (r + 1 < limit && r[1] == '*') gcpp_warning("`/*' within comment");
                if (splice) {
                    moved = r + 1;
                    break;
                }
            }
            if (moved) {
                newlines += gcpp_count_newlines(q, moved);
                q = moved;
                continue;
            }
        }
        newlines += gcpp_count_newlines(q, stop);
        q = stop;
        if (!star) break;
        if (is_splice(q + 1, limit)) gcpp_newline_fix(q + 1);
        if (q + 1 < limit && q[1] == '/') {
            closed = true;
            return q + 2;
        }
        ++q;
    }
    gcpp_error_with_line(gcpp_line_for_error(start_line), "unterminated comment");
    return limit;
}

// With -lint, a comment (from P to Q) that begins with a lint command becomes a pragma line of
// its own, followed by a line marker.
void write_lint_pragma(GcppFileBuffer* ip, GcppFileBuffer* op, const GcppUchar* p, GcppUchar* q)
{
    const GcppUchar* arg;
    int arglen = 0, cmdlen = 0;
    const char* cmd = gcpp_get_lintcmd(p + 2, q, &arg, &arglen, &cmdlen);
    if (!cmd) return;
    std::string line = "#pragma lint ";
    line += cmd;
    if (arglen) {
        line += ' ';
        line.append(reinterpret_cast<const char*>(arg), static_cast<std::size_t>(arglen));
    }
    line += '\n';
    if (op->bufp > op->buf && op->bufp[-1] != '\n') put(op, '\n');
    put_n(op, line.data(), static_cast<std::ptrdiff_t>(line.size()));
    ip->bufp = q;
    gcpp_output_line_marker(ip, op, 0, 0);
}

// A block comment: counted in a file level, then one blank, the comment itself with -C, or
// nothing in traditional mode.
inline void scan_block_comment(Scan& s, GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit, bool in_file)
{
    GcppFileBuffer* op = s.op;
    int newlines = 0;
    bool closed = false;
    GcppUchar* q = block_comment_end(ip, p, limit, newlines, closed);
    if (in_file) {
        ip->comment_chars += closed ? static_cast<std::int32_t>(q - p) : 2;
        ip->lineno += newlines;
    }
    if (!(g_gcpp_opt.no_output && in_file)) {
        if (g_gcpp_opt.put_out_comments) {
            put_n(op, p, q - p);
            op->lineno += newlines;
        } else if (!g_gcpp_opt.traditional) {
            put(op, ' ');
        }
        if (g_gcpp_opt.lint && in_file) write_lint_pragma(ip, op, p, q);
    }
    ip->bufp = q;
}

// A `//` comment, up to the newline that ends it (backslash-newlines continue it).
inline void scan_line_comment(Scan& s, GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit, bool in_file)
{
    GcppFileBuffer* op = s.op;
    GcppUchar* q = p + 2;
    int newlines = 0;
    while (q < limit && *q != '\n') {
        if (is_splice(q, limit)) {
            if (newlines == 0 && g_gcpp_opt.warn_comments) gcpp_warning("multiline `//' comment");
            ++newlines;
            q += 2;
        } else {
            ++q;
        }
    }
    if (in_file) {
        ip->comment_chars += static_cast<std::int32_t>(q - p);
        ip->lineno += newlines;
    }
    if (!(g_gcpp_opt.no_output && in_file)) {
        if (g_gcpp_opt.put_out_comments) {
            put_n(op, p, q - p);
            op->lineno += newlines;
        } else {
            put(op, ' ');
        }
    }
    ip->bufp = q;
}

inline void scan_slash(Scan& s, GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit, bool in_file)
{
    GcppUchar* next = p + 1;
    if (is_splice(next, limit)) gcpp_newline_fix(next);
    if (next < limit && *next == '*') {
        scan_block_comment(s, ip, p, limit, in_file);
        return;
    }
    if (next < limit && *next == '/' && g_gcpp_opt.cplusplus_comments && !g_gcpp_opt.traditional) {
        scan_line_comment(s, ip, p, limit, in_file);
        return;
    }
    put(s.op, '/');
    ip->bufp = p + 1;
    s.at_bol = false;
}

// A string or character literal, copied whole; a newline inside a string is allowed and counted.
inline void scan_literal(Scan& s, GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit, bool in_file)
{
    GcppFileBuffer* op = s.op;
    const GcppUchar quote = *p;
    const GcppLine start_line = ip->lineno;
    GcppLine multiline_line = 0;
    put(op, quote);
    ++p;
    for (;;) {
        if (p >= limit) {
            if (in_file) {
                gcpp_error_with_line(gcpp_line_for_error(start_line), "unterminated string or character constant");
                if (multiline_line)
                    gcpp_error_with_line(multiline_line, "possible real start of unterminated constant");
            }
            break;
        }
        GcppUchar d = *p;
        if (d == '\\') {
            if (is_splice(p, limit)) {
                if (in_file) ++ip->lineno;
                p += 2;
                continue;
            }
            put(op, d);
            ++p;
            if (p < limit) put(op, *p++);
            continue;
        }
        if (d == '\n') {
            if (quote == '\'') {
                gcpp_error_with_line(gcpp_line_for_error(start_line), "unterminated character constant");
                break;
            }
            if (in_file) {
                if (multiline_line == 0) {
                    if (g_gcpp_opt.pedantic)
                        gcpp_pedwarn_with_line(gcpp_line_for_error(start_line), "string constant runs past end of line");
                    multiline_line = ip->lineno;
                }
                ++ip->lineno;
                ++op->lineno;
            }
            put(op, d);
            ++p;
            continue;
        }
        put(op, d);
        ++p;
        if (d == quote) break;
    }
    ip->bufp = p;
    s.at_bol = false;
}

// A '#' or "%:": a directive at the start of a file line, a #name(answer) group while an #if
// expression is expanded, text anywhere else. True when the directive left the level that the
// scan reads (the scan ends).
inline bool scan_sharp(Scan& s, GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit, bool in_file)
{
    GcppFileBuffer* op = s.op;
    const GcppUchar c = *p;
    const bool sharp = c == '#' || (!g_gcpp_opt.traditional && p + 1 < limit && p[1] == ':');
    if (!sharp) {
        put(op, c);
        ip->bufp = p + 1;
        s.at_bol = false;
        return false;
    }
    const int width = c == '#' ? 1 : 2;
    if (g_gcpp_opt.assertions_flag && !in_file) {
        // #name(answer) in an #if expression is left for the assertion test.
        GcppUchar* q = p + width;
        while (q < limit && g_gcpp_is_hor_space[*q]) ++q;
        while (q < limit && g_gcpp_is_idchar[*q]) ++q;
        while (q < limit && g_gcpp_is_hor_space[*q]) ++q;
        if (q < limit && *q == '(') {
            int depth = 0;
            while (q < limit) {
                if (*q == '(') ++depth;
                else if (*q == ')' && --depth == 0) {
                    ++q;
                    break;
                }
                ++q;
            }
        }
        put_n(op, p, q - p);
        ip->bufp = q;
        s.at_bol = false;
        return false;
    }
    if (s.at_bol && in_file) {
        // The blanks and comments copied in front of the '#' belong to the directive.
        std::string before(reinterpret_cast<const char*>(op->buf) + s.bol_out,
                           static_cast<std::size_t>((op->bufp - op->buf) - s.bol_out));
        op->bufp = op->buf + s.bol_out;
        ip->bufp = p + width;
        const int level = g_gcpp_indepth;
        if (gcpp_handle_directive(ip, op)) return g_gcpp_indepth < level;
        put_n(op, before.data(), static_cast<std::ptrdiff_t>(before.size()));
        put_n(op, p, width);
        ip->bufp = p + width;
        s.at_bol = false;
        return false;
    }
    if (s.at_bol && !ip->fname && !ip->macro && p > ip->buf && !g_gcpp_opt.assertions_flag)
        gcpp_warning("preprocessing directive not recognized within macro arg");
    put_n(op, p, width);
    ip->bufp = p + width;
    s.at_bol = false;
    return false;
}

// A number (a digit, or '.' then a digit), copied whole: a sign after e, E, p or P belongs to it.
inline void scan_number(Scan& s, GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit)
{
    GcppUchar* start = p;
    GcppUchar prev = 0;
    for (;;) {
        if (p < limit && is_splice(p, limit)) {
            gcpp_name_newline_fix(p);
            if (!g_gcpp_is_idchar[*p] && *p != '.') break;
        }
        if (p >= limit) break;
        GcppUchar d = *p;
        if ((d == '+' || d == '-') && (prev == 'e' || prev == 'E' || prev == 'p' || prev == 'P')) {
            ++p;
            bool ends = g_gcpp_opt.traditional || (g_gcpp_opt.c89 && (prev == 'p' || prev == 'P'));
            prev = d;
            if (ends) break;
            continue;
        }
        if (!g_gcpp_is_idchar[d] && d != '.') break;
        prev = d;
        ++p;
    }
    put_n(s.op, start, p - start);
    ip->bufp = p;
    s.at_bol = false;
}

// A name: copied, or expanded when it is a macro (a function-like one only when '(' follows).
inline void scan_identifier(Scan& s, const ScanTables& t, GcppFileBuffer* ip, GcppUchar* p, GcppUchar* limit)
{
    GcppFileBuffer* op = s.op;
    GcppUchar* start = p;
    bool dollar = false;
    for (;;) {
        while (p < limit && t.name_plain[*p]) ++p;
        if (p < limit && *p == '$' && g_gcpp_is_idchar['$']) {
            dollar = true;
            ++p;
            continue;
        }
        if (p < limit && is_splice(p, limit)) {
            gcpp_name_newline_fix(p);
            if (g_gcpp_is_idchar[*p]) continue;
        }
        break;
    }
    const int len = static_cast<int>(p - start);
    s.at_bol = false;
    ip->bufp = p;
    if (g_gcpp_opt.pedantic && dollar) gcpp_pedwarn("`$' in identifier");
    if (s.no_expand) {
        s.no_expand = false;
        put_n(op, start, len);
        return;
    }
    GcppHashNode* hp = gcpp_lookup(start, len, -1);
    if (!hp || hp->type == GCPP_T_PCSTRING) {
        put_n(op, start, len);
        return;
    }
    if (hp->type == GCPP_T_DISABLED) {
        if (s.output_marks) put_n(op, "\n-", 2);
        put_n(op, start, len);
        return;
    }
    if (hp->type == GCPP_T_MACRO && hp->value.defn->nargs >= 0) {
        const int depth_before = g_gcpp_indepth;
        // The look-ahead may leave (and free) the level that holds the name.
        const std::string name(reinterpret_cast<const char*>(start), static_cast<std::size_t>(len));
        Lookahead la = look_for_paren(p, s.start_depth);
        if (!la.found) {
            put_n(op, name.data(), len);
            if (g_gcpp_indepth != depth_before) put(op, ' ');
            return;
        }
        GcppFileBuffer* inner = &g_gcpp_instack[g_gcpp_indepth];
        if (file_level(inner)) {
            inner->lineno += la.newlines;
            inner->comment_chars += la.comment_chars;
            if (!s.output_marks && !g_gcpp_opt.no_output) {
                for (int i = 0; i < la.newlines; ++i) put(op, '\n');
                op->lineno += la.newlines;
            }
        }
    }
    gcpp_expand_macro(hp, op);
}

}  // namespace

void gcpp_scan(GcppFileBuffer* op, int output_marks)
{
    const int start_depth = g_gcpp_indepth;
    if (start_depth < 0) return;
    const ScanTables& tables = scan_tables();
    GcppFileBuffer* ip = &g_gcpp_instack[g_gcpp_indepth];
    Scan s{op, output_marks, start_depth, ip->bufp == ip->buf || ip->bufp[-1] == '\n', op->bufp - op->buf, false};

    for (;;) {
        ip = &g_gcpp_instack[g_gcpp_indepth];
        GcppUchar* limit = ip->buf + ip->length;
        GcppUchar* p = ip->bufp;
        if (p >= limit) {
            if (g_gcpp_indepth <= start_depth) {
                if (file_level(ip)) close_file_conditionals(ip);
                return;
            }
            pop_level();
            continue;
        }
        const bool in_file = file_level(ip);
        if (in_file && g_gcpp_opt.no_output && s.at_bol) {
            ip->bufp = p = skip_to_directive(ip, p, limit);
            if (p >= limit) continue;
        }
        const GcppUchar c = *p;
        if (!tables.special[c]) {
            scan_plain_run(s, tables, ip, p, limit, in_file);
            continue;
        }
        switch (c) {
        case '\n':
            scan_newline(s, ip, p, limit, in_file);
            continue;
        case '\\':
            scan_backslash(s, ip, p, limit, in_file);
            continue;
        case '/':
            scan_slash(s, ip, p, limit, in_file);
            continue;
        case '"':
        case '\'':
            scan_literal(s, ip, p, limit, in_file);
            continue;
        case '#':
        case '%':
            if (scan_sharp(s, ip, p, limit, in_file)) return;
            continue;
        case 0:
            // A zero byte inside the text is copied like any other character.
            put(op, c);
            ip->bufp = p + 1;
            s.at_bol = false;
            continue;
        default:
            break;
        }
        if ((c >= '0' && c <= '9') || (c == '.' && p + 1 < limit && p[1] >= '0' && p[1] <= '9')) {
            scan_number(s, ip, p, limit);
        } else if (c == '.') {
            put(op, c);
            ip->bufp = p + 1;
            s.at_bol = false;
        } else {
            scan_identifier(s, tables, ip, p, limit);
        }
    }
}
