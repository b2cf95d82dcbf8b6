// The directive table of the GNU-derived preprocessor and the dispatch of a line that begins
// with '#': name look-up, end of the line, pass-through to the output, the per-file directive
// count and the filling-in of the includefileend marker.
#include <cstring>
#include <string>

#include "input/gnucpp/gcpp_internal.h"
#include "input/markers.h"

namespace {

constexpr GcppDirective kDirectives[] = {
    {6, gcpp_do_define, "define", GCPP_D_DEFINE, 0, 1, 1},
    {2, gcpp_do_if, "if", GCPP_D_IF, 0, 0, 0},
    {5, gcpp_do_xifdef, "ifdef", GCPP_D_IFDEF, 0, 0, 0},
    {6, gcpp_do_xifdef, "ifndef", GCPP_D_IFNDEF, 0, 0, 0},
    {5, gcpp_do_endif, "endif", GCPP_D_ENDIF, 0, 0, 0},
    {4, gcpp_do_else, "else", GCPP_D_ELSE, 0, 0, 0},
    {4, gcpp_do_elif, "elif", GCPP_D_ELIF, 0, 0, 0},
    {4, gcpp_do_line, "line", GCPP_D_LINE, 0, 0, 0},
    {7, gcpp_do_include, "include", GCPP_D_INCLUDE, 1, 0, 0},
    {12, gcpp_do_include, "include_next", GCPP_D_INCLUDE_NEXT, 1, 0, 0},
    {6, gcpp_do_include, "import", GCPP_D_IMPORT, 1, 0, 0},
    {5, gcpp_do_undef, "undef", GCPP_D_UNDEF, 0, 0, 0},
    {5, gcpp_do_error, "error", GCPP_D_ERROR, 0, 0, 0},
    {7, gcpp_do_warning, "warning", GCPP_D_WARNING, 0, 0, 0},
    {4, gcpp_do_sccs, "sccs", GCPP_D_SCCS, 0, 0, 0},
    {6, gcpp_do_pragma, "pragma", GCPP_D_PRAGMA, 0, 0, 2},
    {5, gcpp_do_ident, "ident", GCPP_D_IDENT, 0, 0, 0},
    {6, gcpp_do_assert, "assert", GCPP_D_ASSERT, 0, 0, 0},
    {8, gcpp_do_unassert, "unassert", GCPP_D_UNASSERT, 0, 0, 0},
    {-1, nullptr, "", 0, 0, 0, 0},
};

// `#` followed directly by a line number.
constexpr GcppDirective kLineDirective = {4, gcpp_do_line, "line", GCPP_D_LINE, 0, 0, 0};

bool is_splice(const GcppUchar* p, const GcppUchar* limit)
{
    return p + 1 < limit && p[0] == '\\' && p[1] == '\n';
}

// End of the /* */ comment whose "/*" is at p; newlines inside are counted.
// From star to star; the backslash-newlines after a star are counted once, and the search goes on
// after them.
const GcppUchar* skip_block_comment(const GcppUchar* p, const GcppUchar* limit, int* newlines)
{
    const GcppUchar* q = p + 2;
    while (q < limit) {
        auto star = static_cast<const GcppUchar*>(std::memchr(q, '*', static_cast<std::size_t>(limit - q)));
        *newlines += gcpp_count_newlines(q, star ? star : limit);
        if (!star) break;
        const GcppUchar* r = star + 1;
        while (is_splice(r, limit)) {
            r += 2;
            ++*newlines;
        }
        if (r < limit && *r == '/') return r + 1;
        q = r;
    }
    return limit;
}

// End of the // comment at p: its newline (not included); continued lines are counted.
const GcppUchar* skip_line_comment(const GcppUchar* p, const GcppUchar* limit, int* newlines)
{
    const GcppUchar* q = p + 2;
    while (q < limit && *q != '\n') {
        if (is_splice(q, limit)) {
            q += 2;
            ++*newlines;
        } else {
            ++q;
        }
    }
    return q;
}

// Whether a `/` at p, after any splices, is followed by `c`; *after gets that position.
bool slash_followed_by(const GcppUchar* p, const GcppUchar* limit, GcppUchar c)
{
    const GcppUchar* q = p + 1;
    while (is_splice(q, limit)) q += 2;
    return q < limit && *q == c;
}

bool line_comments_on() { return g_gcpp_opt.cplusplus_comments && !g_gcpp_opt.traditional; }

void put_bytes(GcppFileBuffer* op, const void* text, std::size_t n)
{
    gcpp_grow_outbuf(op, static_cast<int>(n) + 1);
    std::memcpy(op->bufp, text, n);
    op->bufp += n;
}

bool out_at_line_start(const GcppFileBuffer* op)
{
    return op->bufp == op->buf || op->bufp[-1] == '\n';
}

// The directive text from `p` to `limit` with backslash-newlines removed and comments made one
// blank (kept when `keep_comments`); literals are copied as they stand.
std::string clean_directive(const GcppUchar* p, const GcppUchar* limit, bool keep_comments)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(limit - p));
    while (p < limit) {
        GcppUchar c = *p;
        if (is_splice(p, limit)) {
            p += 2;
        } else if (c == '"' || c == '\'') {
            out += static_cast<char>(*p++);
            while (p < limit && *p != c && *p != '\n') {
                if (is_splice(p, limit)) {
                    p += 2;
                    continue;
                }
                if (*p == '\\' && p + 1 < limit) out += static_cast<char>(*p++);
                out += static_cast<char>(*p++);
            }
            if (p < limit && *p == c) out += static_cast<char>(*p++);
        } else if (c == '/' && slash_followed_by(p, limit, '*')) {
            int n = 0;
            const GcppUchar* e = skip_block_comment(p, limit, &n);
            if (keep_comments) out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(e - p));
            else out += ' ';
            p = e;
        } else if (c == '/' && line_comments_on() && slash_followed_by(p, limit, '/')) {
            int n = 0;
            const GcppUchar* e = skip_line_comment(p, limit, &n);
            if (keep_comments) out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(e - p));
            else out += ' ';
            p = e;
        } else {
            out += static_cast<char>(*p++);
        }
    }
    return out;
}

// Fills in the includefileend marker that the output buffer ends with: the comment characters
// in 7 columns, the code-line field 0, then the directive and conditional lines. A count that
// needs more than 7 columns is written whole (the reader takes blank-separated numbers).
void fill_includefileend(GcppFileBuffer* ip, GcppFileBuffer* op)
{
    const std::size_t n = GNU_INCLUDEFILEEND_PLACEHOLDER_LEN;
    if (op->bufp - op->buf < static_cast<std::ptrdiff_t>(n)) return;
    GcppUchar* tail = op->bufp - n;
    if (std::memcmp(tail, MARK_INCLUDEFILEEND, std::strlen(MARK_INCLUDEFILEEND)) != 0) return;
    if (std::memcmp(tail, GNU_INCLUDEFILEEND_PLACEHOLDER, n) != 0) return;
    int directives = ip->directive_lines > 0 ? ip->directive_lines - 1 : 0;
    std::string text = MARK_INCLUDEFILEEND;
    text += format(" %7d  0", ip->comment_chars);
    text += format(" %d %d", directives, ip->cond_lines);
    op->bufp = tail;
    put_bytes(op, text.data(), text.size());
}

}  // namespace

const GcppDirective* gcpp_find_directive(int type)
{
    for (const GcppDirective* kt = kDirectives; kt->length >= 0; ++kt)
        if (kt->type == type) return kt;
    return nullptr;
}

namespace {

// White space, comments and backslash-newlines between the '#' and the directive name.
GcppUchar* skip_to_name(GcppFileBuffer* ip, GcppUchar* bp, GcppUchar* limit)
{
    for (;;) {
        if (bp < limit && g_gcpp_is_hor_space[*bp]) {
            if (*bp != ' ' && *bp != '\t' && g_gcpp_opt.pedantic && g_gcpp_char_name[*bp])
                gcpp_pedwarn("%s in preprocessing directive", g_gcpp_char_name[*bp]);
            ++bp;
        } else if (is_splice(bp, limit)) {
            bp += 2;
            ++ip->lineno;
        } else if (bp < limit && *bp == '/' && slash_followed_by(bp, limit, '*')) {
            int n = 0;
            bp = const_cast<GcppUchar*>(skip_block_comment(bp, limit, &n));
            ip->lineno += n;
        } else if (bp < limit && *bp == '/' && line_comments_on() && slash_followed_by(bp, limit, '/')) {
            int n = 0;
            bp = const_cast<GcppUchar*>(skip_line_comment(bp, limit, &n));
            ip->lineno += n;
        } else {
            return bp;
        }
    }
}

// The row of the directive named by the LENGTH bytes at IDENT, or null. A run of digits is a
// line number, which is the operand of the `line` row (*OPERAND moves back to it). #import is
// a directive only for Objective C or NeXT sources.
const GcppDirective* directive_row(GcppUchar* ident, int length, GcppUchar** operand)
{
    if (length == 0) return nullptr;
    bool digits = true;
    for (GcppUchar* q = ident; q < ident + length; ++q)
        if (*q < '0' || *q > '9') digits = false;
    if (digits) {
        if (g_gcpp_opt.pedantic) gcpp_pedwarn("`#' followed by integer");
        *operand = ident;
        return &kLineDirective;
    }
    for (const GcppDirective* row = kDirectives; row->length >= 0; ++row) {
        if (row->length != length || std::memcmp(row->name, ident, static_cast<std::size_t>(length)) != 0)
            continue;
        if (row->type == GCPP_D_IMPORT && !g_gcpp_opt.objc &&
            !gcpp_lookup(reinterpret_cast<const GcppUchar*>("__NeXT__"), -1, -1))
            return nullptr;
        return row;
    }
    return nullptr;
}

// The end of a directive's line: the first newline outside literals, comments and (for the
// rows that take one) a <...> operand. *NEEDS_COPY is set when backslash-newlines or comments
// make the operand to be cleaned.
GcppUchar* directive_line_end(GcppFileBuffer* ip, GcppUchar* bp, GcppUchar* limit, const GcppDirective* kt,
                              bool* needs_copy)
{
    // Bytes that need no attention on the way (everything but line ends, backslashes, quotes,
    // '<' and '/') are passed in runs.
    static const auto kPlain = gcpp_bytes_except({'\n', '\\', '"', '\'', '<', '/'});
    while (bp < limit) {
        while (bp < limit && kPlain[*bp]) ++bp;
        if (bp >= limit) break;
        GcppUchar c = *bp;
        if (c == '\n') break;
        if (is_splice(bp, limit)) {
            bp += 2;
            ++ip->lineno;
            *needs_copy = true;
        } else if (c == '"' || c == '\'') {
            ++bp;
            while (bp < limit && *bp != c && *bp != '\n') {
                if (is_splice(bp, limit)) {
                    bp += 2;
                    ++ip->lineno;
                    *needs_copy = true;
                } else if (*bp == '\\' && bp + 1 < limit && bp[1] != '\n') {
                    bp += 2;
                } else {
                    ++bp;
                }
            }
            if (bp < limit && *bp == c) ++bp;
        } else if (c == '<' && kt->angle_brackets) {
            ++bp;
            while (bp < limit && *bp != '>' && *bp != '\n') ++bp;
            if (bp < limit && *bp == '>') ++bp;
        } else if (c == '/' && slash_followed_by(bp, limit, '*')) {
            int n = 0;
            bp = const_cast<GcppUchar*>(skip_block_comment(bp, limit, &n));
            ip->lineno += n;
            *needs_copy = true;
        } else if (c == '/' && line_comments_on() && slash_followed_by(bp, limit, '/')) {
            int n = 0;
            bp = const_cast<GcppUchar*>(skip_line_comment(bp, limit, &n));
            ip->lineno += n;
            *needs_copy = true;
        } else {
            ++bp;
        }
    }
    return bp;
}

// A line that begins with '#' but names no directive; the scanner copies it as text.
void report_not_a_directive(const GcppUchar* after_sharp, const GcppUchar* limit)
{
    if (g_gcpp_opt.lang_asm) return;
    const GcppUchar* q = after_sharp;
    while (q < limit && g_gcpp_is_hor_space[*q]) ++q;
    if (q >= limit || *q == '\n') gcpp_pedwarn("invalid preprocessing directive");
    else gcpp_error("invalid preprocessing directive name");
}

// Writes the directive to the output as the programs see it: "#" and the name, then the
// cleaned operand (only the macro name for #define with -dN).
void pass_through(GcppFileBuffer* op, const GcppDirective* kt, const GcppUchar* op_start, const GcppUchar* op_end)
{
    put_bytes(op, "#", 1);
    put_bytes(op, kt->name, static_cast<std::size_t>(kt->length));
    if (kt->type == GCPP_D_DEFINE && g_gcpp_opt.dump_macros == GCPP_DUMP_NAMES) {
        const GcppUchar* e = op_start;
        while (e < op_end && g_gcpp_is_idchar[*e]) ++e;
        put_bytes(op, " ", 1);
        put_bytes(op, op_start, static_cast<std::size_t>(e - op_start));
    } else if (op_end > op_start) {
        put_bytes(op, " ", 1);
        put_bytes(op, op_start, static_cast<std::size_t>(op_end - op_start));
    }
}

// After "#pragma includefileend": the marker line is no directive line of the file, and the
// marker in the output gets the file's counts.
void finish_includefileend(GcppFileBuffer* ip, GcppFileBuffer* op, const GcppUchar* op_start,
                           const GcppUchar* op_end)
{
    const std::size_t wl = std::strlen(MARK_INCLUDEFILEEND);
    if (op_end - op_start < static_cast<std::ptrdiff_t>(wl) || std::memcmp(op_start, MARK_INCLUDEFILEEND, wl) != 0)
        return;
    if (!g_gcpp_opt.no_output) fill_includefileend(ip, op);
    --ip->directive_lines;
}

}  // namespace

int gcpp_handle_directive(GcppFileBuffer* ip, GcppFileBuffer* op)
{
    GcppUchar* const limit = ip->buf + ip->length;
    GcppUchar* const after_sharp = ip->bufp;
    const GcppLine entry_lineno = ip->lineno;

    GcppUchar* ident = skip_to_name(ip, ip->bufp, limit);
    GcppUchar* bp = gcpp_skip_name(ident, limit);
    const int ident_length = static_cast<int>(bp - ident);
    if (ident_length == 0 && (bp >= limit || *bp == '\n')) {
        // A null directive.
        ip->bufp = bp;
        return 1;
    }
    const GcppDirective* kt = directive_row(ident, ident_length, &bp);
    if (!kt) {
        report_not_a_directive(after_sharp, limit);
        ip->bufp = after_sharp;
        ip->lineno = entry_lineno;
        return 0;
    }

    GcppUchar* const operand = bp;
    bool copy_directive = false;
    GcppUchar* const line_end = directive_line_end(ip, bp, limit, kt, &copy_directive);
    ip->bufp = line_end;

    const int dump = g_gcpp_opt.dump_macros;
    bool copied = false;
    // With -C the raw line goes to the output, comments included.
    if (g_gcpp_opt.put_out_comments && !g_gcpp_opt.no_output &&
        kt->pass_thru > (dump == GCPP_DUMP_DEFINITIONS ? 0 : 1)) {
        if (!out_at_line_start(op)) put_bytes(op, "\n", 1);
        put_bytes(op, "#", 1);
        put_bytes(op, ident, static_cast<std::size_t>(line_end - ident));
        copied = true;
    }

    // The operand, cleaned when it holds backslash-newlines or comments.
    GcppUchar* op_start = operand;
    GcppUchar* op_end = line_end;
    GcppUchar* copy = nullptr;
    if (copy_directive) {
        const std::string cleaned =
            clean_directive(operand, line_end, g_gcpp_opt.traditional && kt->traditional_comments);
        copy = static_cast<GcppUchar*>(xmem_malloc(cleaned.size() + 1));
        std::memcpy(copy, cleaned.data(), cleaned.size());
        copy[cleaned.size()] = 0;
        op_start = copy;
        op_end = copy + cleaned.size();
    }
    while (op_start < op_end && g_gcpp_is_hor_space[*op_start]) ++op_start;
    while (op_end > op_start && g_gcpp_is_hor_space[op_end[-1]]) --op_end;

    // #pragma always reaches the output, #define with -dN or -dD.
    if (!g_gcpp_opt.no_output && !copied &&
        kt->pass_thru > ((dump == GCPP_DUMP_NAMES || dump == GCPP_DUMP_DEFINITIONS) ? 0 : 1))
        pass_through(op, kt, op_start, op_end);

    // The line counts for its file; the handler may move the stack on (includes).
    const int level = static_cast<int>(ip - g_gcpp_instack);
    ++ip->directive_lines;
    kt->handler(op_start, op_end, op, kt);
    ip = &g_gcpp_instack[level];
    if (kt->type == GCPP_D_PRAGMA) finish_includefileend(ip, op, op_start, op_end);
    if (copy) xmem_free(copy);
    return 1;
}
