// Conditionals of the GNU-derived preprocessor: #if, #ifdef, #ifndef, #elif, #else, #endif,
// the skipping of failed groups with its line counts, and the recording of include guards.
#include <cstring>
#include <string_view>

#include "input/gnucpp/gcpp_internal.h"

// Handles conditional directives by keeping one frame per open conditional on g_gcpp_if_stack and
// either letting the scanner go on or moving ip->bufp past a failed group. Skipping stops at the
// `#elif`, `#else` or `#endif` that belongs to the frame, and the scanner then dispatches that
// directive to its handler, which works on the same frame. if_succeeded in the frame records that
// a group was taken, so later ones are skipped. ip->if_stack marks where the current file's own
// conditionals begin, and ip->lineno must be advanced for each newline passed over. A `#ifndef`
// that opens a file is followed to its `#endif` to see whether it encloses the whole text.
static void gcpp_record_control_macro(GcppIncludeFile* inc, const GcppUchar* macro_name);
static void gcpp_skip_if_group(GcppFileBuffer* ip, int any, GcppFileBuffer* op);
static GcppUchar* gcpp_skip_to_end_of_comment(GcppFileBuffer* ip, GcppLine* line_counter, int nowarn);
static GcppUchar* gcpp_skip_quoted_string(GcppUchar* bp, GcppUchar* limit, GcppLine start_line,
                                   GcppLine* count_newlines, int* backslash_newlines_p, int* eofp);

namespace {

// Needs g_gcpp_indepth to be 0 or more, that is, a file being read.
GcppFileBuffer* current_level() { return &g_gcpp_instack[g_gcpp_indepth]; }

// nothing_follows() compares these byte by byte with the rest of the buffer, so spacing and the
// final newline have to agree with the text that is appended.
const char* const kEndMarker = "#pragma includefileend 0        0\n";
const char* const kEndMarkerC = "#pragma includefileend 0        0 /* PEV-specific! */\n";

// Matches the whole word, so `ifdefx` is not taken for `ifdef`. *type is written just when a name
// is found.
bool is_directive_name(std::string_view name, int* type)
{
    static const struct {
        const char* name;
        int type;
    } kNames[] = {{"define", GCPP_D_DEFINE}, {"if", GCPP_D_IF}, {"ifdef", GCPP_D_IFDEF},
                  {"ifndef", GCPP_D_IFNDEF}, {"endif", GCPP_D_ENDIF}, {"else", GCPP_D_ELSE},
                  {"elif", GCPP_D_ELIF}, {"line", GCPP_D_LINE}, {"include", GCPP_D_INCLUDE},
                  {"include_next", GCPP_D_INCLUDE_NEXT}, {"import", GCPP_D_IMPORT},
                  {"undef", GCPP_D_UNDEF}, {"error", GCPP_D_ERROR}, {"warning", GCPP_D_WARNING},
                  {"sccs", GCPP_D_SCCS}, {"pragma", GCPP_D_PRAGMA}, {"ident", GCPP_D_IDENT},
                  {"assert", GCPP_D_ASSERT}, {"unassert", GCPP_D_UNASSERT}};
    for (const auto& row : kNames)
        if (name == row.name) {
            *type = row.type;
            return true;
        }
    return false;
}


// The zeroed allocation leaves if_succeeded and skipped_guard at 0. The file name and macro name
// are stored as pointers and not copied, so both must outlive the frame.
void push_frame(GcppFileBuffer* ip, int type, const GcppUchar* control_macro)
{
    auto* frame = static_cast<GcppIfFrame*>(xmem_calloc(1, sizeof(GcppIfFrame)));
    frame->next = g_gcpp_if_stack;
    frame->fname = ip->nominal_fname;
    frame->lineno = ip->lineno;
    frame->type = type;
    frame->control_macro = control_macro;
    g_gcpp_if_stack = frame;
}

// The stack must not be empty. Callers first compare it with ip->if_stack, or with the frame where
// skipping began. The frame alone is freed, so a control_macro pointer read beforehand remains
// valid.
void pop_frame()
{
    GcppIfFrame* frame = g_gcpp_if_stack;
    g_gcpp_if_stack = frame->next;
    xmem_free(frame);
}

// Prints where the conditional of `frame` began.
void print_matching(const GcppIfFrame* frame, const GcppFileBuffer* ip)
{
    std::string text = format(" (matches line %u", frame->lineno);
    // The file is named when it differs from the current one. The names are compared as text,
    // since equal names may lie at different addresses.
    if (frame->fname && ip->nominal_fname && std::strcmp(frame->fname, ip->nominal_fname) != 0)
        text += format(", file %s", frame->fname);
    text += ")\n";
    print_to_stream(stderr, "%s", text.c_str());
}

// Past white space, comments and backslash-newlines on one line (newlines too when `lines`).
const GcppUchar* skip_blank(const GcppUchar* p, const GcppUchar* limit, bool lines)
{
    // Returns the first byte that is not blank, or limit. A comment that is never closed runs to
    // limit.
    for (;;) {
        if (p < limit && (g_gcpp_is_hor_space[*p] || (lines && *p == '\n'))) ++p;
        else if (p + 1 < limit && p[0] == '\\' && p[1] == '\n') p += 2;
        else if (p + 1 < limit && p[0] == '/' && p[1] == '*') {
            // The end of the comment: the next "*/", found through its stars.
            p += 2;
            for (;;) {
                if (p + 1 >= limit) {
                    p = limit;
                    break;
                }
                auto star = static_cast<const GcppUchar*>(
                    std::memchr(p, '*', static_cast<std::size_t>(limit - 1 - p)));
                if (!star) {
                    p = limit;
                    break;
                }
                if (star[1] == '/') {
                    p = star + 2;
                    break;
                }
                p = star + 1;
            }
        } else if (p + 1 < limit && p[0] == '/' && p[1] == '/' && g_gcpp_opt.cplusplus_comments) {
            while (p < limit && *p != '\n') ++p;
        } else {
            return p;
        }
    }
}

// Only white space and comments from p to the end of the file's own text; the end marker
// that was appended to an include file is not part of that text.
bool nothing_follows(const GcppUchar* p, const GcppUchar* limit)
{
    p = skip_blank(p, limit, true);
    if (p == limit) return true;
    for (const char* marker : {kEndMarker, kEndMarkerC}) {
        std::size_t n = std::strlen(marker);
        // The marker has to be all that is left. If more text follows it, the answer is false.
        if (static_cast<std::size_t>(limit - p) == n && std::memcmp(p, marker, n) == 0) return true;
    }
    return false;
}

// Blanks, comments and spliced lines are allowed after the directive name. Anything else before
// the newline draws the pedantic warning.
void validate_else(const GcppUchar* p, const GcppUchar* limit, const char* message)
{
    p = skip_blank(p, limit, false);
    if (p < limit && *p != '\n') gcpp_pedwarn("%s", message);
}

}  // namespace

// Expands macros in the condition and evaluates the result. Returns 0, meaning false, when the
// expansion yields no buffer or the expression has an error.
static std::int32_t gcpp_eval_if_expression(const GcppUchar* buf, int length)
{
    // `defined` exists as a special macro just while the condition is expanded. It is removed
    // before evaluation, so ordinary text does not meet it.
    GcppHashNode* save_defined = gcpp_install(reinterpret_cast<const GcppUchar*>("defined"), -1,
                                              GCPP_T_SPEC_DEFINED, GcppHashValue{.cpval = nullptr}, -1);
    GcppFileBuffer temp = gcpp_expand_to_temp_buffer(buf, buf + length, 0, 1);
    gcpp_delete_macro(save_defined);
    if (!temp.buf) return 0;
    // Room for the newline and the zero that end the text for the expression parser.
    gcpp_grow_outbuf(&temp, 2);
    *temp.bufp++ = '\n';
    *temp.bufp = 0;
    std::int32_t value = gcpp_parse_if_expression(temp.buf);
    // Tokens point into this buffer during the parse, so it is freed once the value is known.
    xmem_free(temp.buf);
    return value;
}

// The frame is pushed before skipping because gcpp_skip_if_group() takes the top frame as the one
// whose end it must find. When the group is skipped, if_succeeded stays 0 and a later `#elif` or
// `#else` can still be taken.
static void gcpp_conditional_skip(GcppFileBuffer* ip, int skip, int type, const GcppUchar* control_macro,
                           GcppFileBuffer* op)
{
    push_frame(ip, type, control_macro);
    if (skip) {
        gcpp_skip_if_group(ip, 0, op);
    } else {
        g_gcpp_if_stack->if_succeeded = 1;
        // The directive itself produces no text, so the output is told which line it continues
        // from.
        gcpp_output_line_marker(ip, op, 1, 0);
    }
}

int gcpp_do_if(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective*)
{
    GcppFileBuffer* ip = current_level();
    ++ip->cond_lines;
    std::int32_t value = gcpp_eval_if_expression(buf, static_cast<int>(limit - buf));
    gcpp_conditional_skip(ip, value == 0, GCPP_D_IF, nullptr, op);
    return 0;
}

// Serves both `#ifdef` and `#ifndef`, and a null keyword counts as `#ifdef`. It also detects a
// `#ifndef` that opens the file, which may turn out to guard all of it.
int gcpp_do_xifdef(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* keyword)
{
    GcppFileBuffer* ip = current_level();
    ++ip->cond_lines;
    bool is_ifndef = keyword && keyword->type == GCPP_D_IFNDEF;
    const char* dname = is_ifndef ? "ifndef" : "ifdef";

    // Is this the first directive of the file, with only white space and comments before it?
    bool start_of_file = false;
    // The test looks at the bytes before the argument, so it applies only if buf lies inside the
    // file's own buffer and is not a copy made elsewhere.
    if (ip->fname && buf >= ip->buf && buf <= ip->buf + ip->length) {
        const GcppUchar* p = skip_blank(ip->buf, buf, true);
        if (p < buf && *p == '#') {
            p = skip_blank(p + 1, buf, false);
            if (buf - p >= 6 && std::memcmp(p, "ifndef", 6) == 0)
                start_of_file = skip_blank(p + 6, buf, false) == buf;
        }
    }

    while (buf < limit && g_gcpp_is_hor_space[*buf]) ++buf;
    GcppUchar* end = buf;
    while (end < limit && g_gcpp_is_idchar[*end]) ++end;
    int len = static_cast<int>(end - buf);
    bool skip;
    const GcppUchar* control_macro = nullptr;
    if (len == 0) {
        if (!g_gcpp_opt.traditional) {
            if (buf == limit || *buf == '\n') gcpp_pedwarn("`#%s' with no argument", dname);
            else gcpp_pedwarn("`#%s' argument starts with punctuation", dname);
        }
        // A missing name counts as an undefined macro: `#ifdef` skips its group and `#ifndef`
        // takes it.
        skip = !is_ifndef;
    } else {
        if (g_gcpp_opt.pedantic && !g_gcpp_opt.traditional) {
            if (*buf >= '0' && *buf <= '9') gcpp_pedwarn("`#%s' argument starts with a digit", dname);
            const GcppUchar* rest = skip_blank(end, limit, false);
            if (rest < limit && *rest != '\n') gcpp_pedwarn("garbage at end of `#%s' argument", dname);
        }
        GcppHashNode* hp = gcpp_lookup(buf, len, -1);
        // Notes in the side file what this test found: `#define` for an existing macro, `#undef`
        // for an unknown name. Names of other kinds, such as special macros, are not written.
        if (g_gcpp_pcp_outfile) {
            if (hp && (hp->type == GCPP_T_MACRO || hp->type == GCPP_T_DISABLED))
                std::fprintf(g_gcpp_pcp_outfile, "#define %s\n", reinterpret_cast<const char*>(hp->name));
            else if (!hp)
                std::fprintf(g_gcpp_pcp_outfile, "#undef %.*s\n", len, reinterpret_cast<const char*>(buf));
        }
        // For an undefined name the left side is true, so `#ifdef` skips (true != false) and
        // `#ifndef` does not (true != true). A defined name reverses both.
        skip = (hp == nullptr) != is_ifndef;
        if (start_of_file && is_ifndef && !skip) {
            // A zero-terminated copy, since the name in buf is followed by other text. It has to
            // outlive the frame, because gcpp_do_endif() may store the pointer in the include
            // file's record.
            auto* name = static_cast<GcppUchar*>(xmem_malloc(static_cast<std::size_t>(len) + 1));
            std::memcpy(name, buf, static_cast<std::size_t>(len));
            name[len] = 0;
            control_macro = name;
        }
    }
    // A first #ifndef whose macro is defined: when its #endif ends the file, the whole reading
    // was empty (a guarded file read again while it is still open).
    if (start_of_file && is_ifndef && skip && len > 0) {
        push_frame(ip, GCPP_D_IF, nullptr);
        // Set before skipping starts, so that gcpp_do_endif() finds it when the scanner reaches
        // the matching `#endif`. An `#elif` or `#else` on the way clears it.
        g_gcpp_if_stack->skipped_guard = 1;
        gcpp_skip_if_group(ip, 0, op);
        return 0;
    }
    gcpp_conditional_skip(ip, skip ? 1 : 0, GCPP_D_IF, control_macro, op);
    return 0;
}

int gcpp_do_elif(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective*)
{
    GcppFileBuffer* ip = current_level();
    ++ip->cond_lines;
    // At this level no conditional of the current file is open. One opened by the including file
    // must not be continued from here.
    if (g_gcpp_if_stack == ip->if_stack) {
        gcpp_error("`#elif' not within a conditional");
        return 0;
    }
    if (g_gcpp_if_stack->type == GCPP_D_ELSE) {
        gcpp_error("`#elif' after `#else'");
        // The misplaced directive is reported but still processed, so that the frames stay in step
        // with the later `#endif`.
        print_matching(g_gcpp_if_stack, ip);
    }
    g_gcpp_if_stack->type = GCPP_D_ELIF;
    // With a second group the file may yield text even though its macro is defined, so it no
    // longer counts as skipped whole.
    g_gcpp_if_stack->skipped_guard = 0;
    // Once a group has been taken the condition is not evaluated at all, so errors in it are not
    // reported either.
    if (g_gcpp_if_stack->if_succeeded) {
        gcpp_skip_if_group(ip, 0, op);
    } else if (gcpp_eval_if_expression(buf, static_cast<int>(limit - buf)) == 0) {
        gcpp_skip_if_group(ip, 0, op);
    } else {
        g_gcpp_if_stack->if_succeeded = 1;
        gcpp_output_line_marker(ip, op, 1, 0);
    }
    return 0;
}

int gcpp_do_else(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective*)
{
    GcppFileBuffer* ip = current_level();
    ++ip->cond_lines;
    if (g_gcpp_opt.pedantic) validate_else(buf, limit, "text following `#else' violates ANSI standard");
    if (g_gcpp_if_stack == ip->if_stack) {
        gcpp_error("`#else' not within a conditional");
        return 0;
    }
    if (g_gcpp_if_stack->type == GCPP_D_ELSE) {
        gcpp_error("`#else' after `#else'");
        print_matching(g_gcpp_if_stack, ip);
    }
    // With an `#else` the file is not empty when the macro is defined, so the macro must not be
    // recorded as guarding the whole file.
    g_gcpp_if_stack->control_macro = nullptr;
    g_gcpp_if_stack->skipped_guard = 0;
    g_gcpp_if_stack->type = GCPP_D_ELSE;
    if (g_gcpp_if_stack->if_succeeded) {
        gcpp_skip_if_group(ip, 0, op);
    } else {
        g_gcpp_if_stack->if_succeeded = 1;
        gcpp_output_line_marker(ip, op, 1, 0);
    }
    return 0;
}

// Closes the innermost conditional. If that was a leading `#ifndef` and nothing but blanks,
// comments or the end marker follows, the file is either marked as skipped or has its guard
// recorded.
int gcpp_do_endif(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective*)
{
    GcppFileBuffer* ip = current_level();
    ++ip->cond_lines;
    if (g_gcpp_opt.pedantic) validate_else(buf, limit, "text following `#endif' violates ANSI standard");
    if (g_gcpp_if_stack == ip->if_stack) {
        gcpp_error("unbalanced `#endif'");
        return 0;
    }
    // Both values are read before pop_frame() frees the frame that holds them.
    const GcppUchar* guard = g_gcpp_if_stack->control_macro;
    const bool skipped_guard = g_gcpp_if_stack->skipped_guard;
    pop_frame();
    if (skipped_guard && ip->inc && nothing_follows(ip->bufp, ip->buf + ip->length)) ip->guard_skipped = 1;
    // The main file, at depth 0, is not included by name and gets no guard. ip->bufp already
    // stands behind this directive, so what is checked is the rest of the file.
    if (guard && ip->inc && g_gcpp_indepth > 0 &&
        nothing_follows(ip->bufp, ip->buf + ip->length)) {
        // With no_record_file set, guards are left out for files at depth 1, and at every depth
        // when no_output is set too.
        bool recording_off = g_gcpp_opt.no_record_file && (g_gcpp_indepth == 1 || g_gcpp_opt.no_output);
        if (!recording_off) gcpp_record_control_macro(ip->inc, guard);
    }
    gcpp_output_line_marker(ip, op, 1, 0);
    return 0;
}

// Stores the pointer without copying. An entry that already holds a zero-length name keeps it; any
// other value is replaced.
static void gcpp_record_control_macro(GcppIncludeFile* inc, const GcppUchar* macro_name)
{
    if (!inc) return;
    if (inc->control_macro && inc->control_macro[0] == 0) return;
    inc->control_macro = macro_name;
}

// Passes over text from ip->bufp until the directive that ends the group and leaves ip->bufp on
// its `#`, or at the end of the buffer if there is none. Nested conditionals get frames of their
// own, so their `#else` and `#endif` are not mistaken for the group's. With `any` nonzero it also
// stops at other known directives such as `#define`.
static void gcpp_skip_if_group(GcppFileBuffer* ip, int any, GcppFileBuffer* op)
{
    GcppUchar* bp = ip->bufp;
    GcppUchar* const limit = ip->buf + ip->length;
    GcppUchar* const start = bp;
    // Once nested frames are popped, the stack is back at this pointer, and the next `#elif`,
    // `#else` or `#endif` belongs to the group being skipped.
    GcppIfFrame* const save_if_stack = g_gcpp_if_stack;
    bool beg_of_line = bp == ip->buf || (bp > ip->buf && bp[-1] == '\n');
    // With ifoutput set, the skipped text is copied to the output between `#failed` and
    // `#endfailed` lines. op->lineno has to count every newline written there.
    bool failed_out = g_gcpp_opt.ifoutput && op;
    if (failed_out) {
        if (op->bufp > op->buf && op->bufp[-1] != '\n') {
            gcpp_grow_outbuf(op, 1);
            *op->bufp++ = '\n';
            ++op->lineno;
        }
        gcpp_grow_outbuf(op, 10);
        std::memcpy(op->bufp, "#failed\n", 8);
        op->bufp += 8;
        ++op->lineno;
        gcpp_output_line_marker(ip, op, 1, 0);
    }

    // Within a line (after its first word) only line ends, backslashes, comments and literals
    // need attention; the rest is passed in runs.
    static const auto kPlain = gcpp_bytes_except({'\n', '\\', '/', '"', '\''});
    while (bp < limit) {
        if (!beg_of_line) {
            while (bp < limit && kPlain[*bp]) ++bp;
            if (bp >= limit) break;
        }
        GcppUchar c = *bp;
        if (c == '\n') {
            ++ip->lineno;
            ++bp;
            beg_of_line = true;
            continue;
        }
        // A spliced newline adds a line but leaves beg_of_line as it was, so a `#` on the
        // continuation of an ordinary line does not start a directive.
        if (c == '\\' && bp + 1 < limit && bp[1] == '\n') {
            ++ip->lineno;
            bp += 2;
            continue;
        }
        if (g_gcpp_is_hor_space[c]) {
            ++bp;
            continue;
        }
        if (c == '/' && bp + 1 < limit && (bp[1] == '*' || (bp[1] == '/' && g_gcpp_opt.cplusplus_comments))) {
            ip->bufp = bp + 2;
            bp = gcpp_skip_to_end_of_comment(ip, &ip->lineno, 0);
            continue;
        }
        // `%:` is the alternative spelling of `#` and is two bytes long, which matters when
        // stepping over it below.
        bool sharp = c == '#' || (!g_gcpp_opt.traditional && c == '%' && bp + 1 < limit && bp[1] == ':');
        if (!(beg_of_line && sharp)) {
            beg_of_line = false;
            if ((c == '"' || c == '\'') && !g_gcpp_opt.traditional) {
                bp = gcpp_skip_quoted_string(bp, limit, ip->lineno, &ip->lineno, nullptr, nullptr);
            } else {
                ++bp;
            }
            continue;
        }
        // A directive in the skipped text.
        GcppUchar* directive = bp;
        bp += c == '#' ? 1 : 2;
        GcppUchar* p = const_cast<GcppUchar*>(skip_blank(bp, limit, false));
        // Splices and comments before the name span lines of their own; a directive left to
        // the scanner counts them itself.
        const int lines_before_name = gcpp_count_newlines(bp, p);
        ip->lineno += lines_before_name;
        GcppUchar* name = p;
        p = gcpp_skip_name(p, limit);
        std::string_view word(reinterpret_cast<const char*>(name), static_cast<std::size_t>(p - name));
        int type = 0;
        bool recognised = is_directive_name(word, &type);
        // A `#` alone on its line is a valid directive without effect, and it is counted as one.
        if (word.empty() && (p >= limit || *p == '\n')) {
            ++ip->directive_lines;
        } else if (recognised) {
            if (type == GCPP_D_IF || type == GCPP_D_IFDEF || type == GCPP_D_IFNDEF) {
                ++ip->directive_lines;
                ++ip->cond_lines;
                // The condition of a nested conditional is not evaluated, since nothing in it can
                // be taken. The frame serves to pair it with its `#endif`.
                push_frame(ip, type, nullptr);
            } else if (type == GCPP_D_ELSE || type == GCPP_D_ELIF || type == GCPP_D_ENDIF) {
                if (g_gcpp_if_stack == save_if_stack) {
                    // The group's own end: the scanner dispatches it.
                    ip->lineno -= lines_before_name;
                    // Going back to the `#` lets the scanner read the directive from its start.
                    // The lines before the name are taken off because it will count them again.
                    bp = directive;
                    break;
                }
                ++ip->directive_lines;
                ++ip->cond_lines;
                if (type == GCPP_D_ENDIF) {
                    pop_frame();
                } else {
                    if (g_gcpp_if_stack->type == GCPP_D_ELSE)
                        gcpp_error("`#else' or `#elif' after `#else'");
                    // Remembered so that a second `#else`, or an `#elif` after `#else`, in the
                    // nested conditional is reported.
                    g_gcpp_if_stack->type = type;
                }
                if (g_gcpp_opt.pedantic && type != GCPP_D_ELIF)
                    validate_else(p, limit, "text following `#else' or `#endif' violates ANSI standard");
            } else {
                ++ip->directive_lines;
                if (any) {
                    ip->lineno -= lines_before_name;
                    bp = directive;
                    break;
                }
            }
        }
        // Any other name is passed over without a word: only the conditionals are read in a
        // skipped group.
        // The rest of the directive line.
        bp = p;
        // Stops on the newline without passing it, so the main loop counts it and sets
        // beg_of_line. Block comments are followed here because one may begin on the directive
        // line and end several lines later.
        while (bp < limit && *bp != '\n') {
            if (*bp == '\\' && bp + 1 < limit && bp[1] == '\n') {
                ++ip->lineno;
                bp += 2;
            } else if (*bp == '/' && bp + 1 < limit && bp[1] == '*') {
                ip->bufp = bp + 2;
                bp = gcpp_skip_to_end_of_comment(ip, &ip->lineno, 1);
            } else {
                ++bp;
            }
        }
        beg_of_line = false;
    }
    ip->bufp = bp;
    if (failed_out) {
        int len = static_cast<int>(bp - start);
        // Enough for the copied text, a possible newline and the 11 bytes of `#endfailed` with its
        // newline, 12 bytes beyond len at most.
        gcpp_grow_outbuf(op, len + 14);
        std::memcpy(op->bufp, start, static_cast<std::size_t>(len));
        op->bufp += len;
        for (const GcppUchar* q = start; q < bp; ++q)
            if (*q == '\n') ++op->lineno;
        if (op->bufp > op->buf && op->bufp[-1] != '\n') {
            *op->bufp++ = '\n';
            ++op->lineno;
        }
        std::memcpy(op->bufp, "#endfailed\n", 11);
        op->bufp += 11;
        ++op->lineno;
    }
}

// Skips the comment whose "/*" or "//" stands before ip->bufp; returns its end.
static GcppUchar* gcpp_skip_to_end_of_comment(GcppFileBuffer* ip, GcppLine* line_counter, int nowarn)
{
    GcppUchar* bp = ip->bufp;
    GcppUchar* limit = ip->buf + ip->length;
    // The kind of comment is read from the two bytes before ip->bufp, so callers must place it
    // directly behind the opening pair.
    if (bp > ip->buf && bp[-1] == '/' && bp - 1 > ip->buf && bp[-2] == '/') {
        // A // comment runs to the end of the line; continuations go with it.
        while (bp < limit) {
            if (*bp == '\\' && bp + 1 < limit && bp[1] == '\n') {
                if (line_counter) ++*line_counter;
                if (!nowarn && g_gcpp_opt.warn_comments) gcpp_warning("multiline `//' comment");
                bp += 2;
            } else if (*bp == '\n') {
                // The newline is left for the caller, which counts it and starts a new line there.
                break;
            } else {
                ++bp;
            }
        }
        ip->bufp = bp;
        return bp;
    }
    while (bp < limit) {
        if (bp[0] == '*' && bp + 1 < limit && bp[1] == '/') {
            ip->bufp = bp + 2;
            return bp + 2;
        }
        if (*bp == '\n' && line_counter) ++*line_counter;
        if (!nowarn && g_gcpp_opt.warn_comments && bp[0] == '/' && bp + 1 < limit && bp[1] == '*')
            gcpp_warning("`/*' within comment");
        ++bp;
    }
    gcpp_error_with_line(ip->lineno, "unterminated comment");
    // Returning limit makes the callers' loops end, as no text is left to read.
    ip->bufp = limit;
    return limit;
}

// From the opening quote at bp: the position after the closing one (or where the literal was
// cut off). Newlines inside are counted into *count_newlines when given.
static GcppUchar* gcpp_skip_quoted_string(GcppUchar* bp, GcppUchar* limit, GcppLine start_line,
                                   GcppLine* count_newlines, int* backslash_newlines_p, int* eofp)
{
    GcppUchar quote = *bp++;
    (void)start_line;
    if (eofp) *eofp = 0;
    while (bp < limit) {
        GcppUchar c = *bp++;
        // The character after a backslash is passed unseen, so an escaped quote does not close the
        // literal. An escaped newline continues it on the next line and is counted here.
        if (c == '\\') {
            if (bp < limit && *bp == '\n') {
                if (count_newlines) ++*count_newlines;
                if (backslash_newlines_p) *backslash_newlines_p = 1;
            }
            if (bp < limit) ++bp;
        } else if (c == '\n') {
            // A literal cut off at the end of the line ends there.
            return bp - 1;
        } else if (c == quote) {
            return bp;
        }
    }
    // Tells a literal cut off by the end of the buffer from one cut off by a newline, for which
    // the flag stays 0.
    if (eofp) *eofp = 1;
    return bp;
}
