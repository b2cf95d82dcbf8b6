// The run of the alternative preprocessor: set-up, options, the output with its line markers,
// the line loop, the directive dispatch with the conditional stack, #line, #pragma, #error,
// #warning and #assert, and the clean-up.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "input/altcpp/altcpp.h"
#include "input/altcpp/pp_internal.h"
#include "input/markers.h"
#include "platform/fs.h"

// Runs one preprocessing pass over the global state g_pp. pp_run resets that state and calls run,
// which reads the options, opens the output, loads the whole input as a file frame and starts
// main_loop. The loop hands '#' lines to pp_control_line and active text to text_line, while
// skipped and directive lines only raise g_pp.pending, a count of newlines held back until text
// follows or a line marker replaces them. Output gathers in g_pp.outbuf and is written in chunks.
// pp_eval_string resets and uses the same state, so it must not be called while a run is in
// progress.
static void pp_out_flush();

namespace {

// A flush threshold of 65536 bytes, not a cap: pp_out appends first and tests afterwards, so the
// buffer can grow past it.
constexpr std::size_t kOutChunk = 1 << 16;

enum class Directive { none, if_, ifdef, ifndef, elif, else_, endif, include, define, undef, line,
                       pragma, error, warning, assert_ };

// The match is exact and case-sensitive. An empty word, left when '#' is followed by neither a
// letter nor a digit, also gives none.
Directive directive_for(const std::string& word)
{
    static const struct { const char* name; Directive d; } kTable[] = {
        {"if", Directive::if_},         {"ifdef", Directive::ifdef},   {"ifndef", Directive::ifndef},
        {"elif", Directive::elif},      {"else", Directive::else_},    {"endif", Directive::endif},
        {"include", Directive::include}, {"define", Directive::define}, {"undef", Directive::undef},
        {"line", Directive::line},      {"pragma", Directive::pragma}, {"error", Directive::error},
        {"warning", Directive::warning}, {"assert", Directive::assert_}};
    for (const auto& e : kTable)
        if (word == e.name) return e.d;
    return Directive::none;
}

bool is_conditional(Directive d)
{
    return d == Directive::if_ || d == Directive::ifdef || d == Directive::ifndef || d == Directive::elif ||
           d == Directive::else_ || d == Directive::endif;
}

// The rest of the line as text (comments removed), leading blanks skipped; the newline stays.
std::string rest_of_line()
{
    std::string text;
    int c = pp_skip_blanks();
    while (c != '\n' && c != 0) {
        // The preprocessor's internal mark characters are dropped so that they never show up in a
        // message.
        if (c != PP_STRINGIZE && c != PP_PASTE && c != PP_OWN_NAME) text.push_back(static_cast<char>(c));
        c = pp_get_char();
    }
    // The terminator goes back because pp_control_line still checks and skips the rest of this
    // line; without it the following line would be swallowed.
    pp_unget(c);
    while (!text.empty() && pp_is_blank(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Opens a conditional level. BITS says whether the surrounding text was being compiled; WORD
// serves only the error text. File name and line are kept so that run can list blocks still open
// at the end of input.
void push_level(const std::string& word, std::uint8_t bits)
{
    // Tested before the push, so kPpMaxCond levels are accepted and the next one is refused.
    if (g_pp.cond.size() >= static_cast<std::size_t>(kPpMaxCond)) pp_fatal("too many nested #%s statements", word);
    PpInputFrame* ff = pp_file_frame();
    g_pp.cond.push_back({bits, ff ? pp_frame_name(ff) : std::string(), static_cast<std::uint32_t>(g_pp.line)});
}

// #if, #elif (IS_IF), #ifdef, #ifndef: evaluates and sets the text state of the top level.
void do_if(Directive d)
{
    // The level must already be on the stack: pp_control_line pushes it for the opening
    // directives, and #elif reuses the one its #if made.
    PpCondLevel& level = g_pp.cond.back();
    bool result;
    int c = pp_skip_blanks();
    if (d == Directive::if_ || d == Directive::elif) {
        pp_unget(c);
        if (c == '\n' || c == 0) {
            pp_error("#if, #ifdef, #ifndef or #elif without an argument", "");
            // Returning here leaves g_pp.compiling as it was: an #if in active text keeps its
            // block active, and an #elif after a false branch stays skipped.
            return;
        }
        result = pp_eval_if() != 0;
    } else {
        if (!pp_is_letter(c)) {
            pp_unget(c);
            pp_error("#if, #ifdef, #ifndef or #elif without an argument", "");
            return;
        }
        std::string name(1, static_cast<char>(c));
        pp_read_ident_rest(name);
        bool defined = pp_lookup(name) != nullptr;
        result = d == Directive::ifdef ? defined : !defined;
    }
    if (result) {
        g_pp.compiling = true;
        // Remembered for the rest of the block: every later #elif and #else of this level is then
        // skipped, even after g_pp.compiling has gone false again.
        level.bits |= PP_TRUE_SEEN;
    } else {
        g_pp.compiling = false;
    }
}

// #line: true when it succeeded.
bool do_line()
{
    PpInputFrame* ff = pp_file_frame();
    bool own;
    (void)own;
    // Gives the next significant character with macros expanded, so number and file name may both
    // come from macros. After an expansion the loop reads on from the replaced text.
    auto next = [](void) {
        for (;;) {
            int c = pp_skip_blanks();
            if (c == PP_STRINGIZE || c == PP_PASTE || c == PP_OWN_NAME) continue;
            if (pp_is_letter(c)) {
                std::string w(1, static_cast<char>(c));
                pp_read_ident_rest(w);
                PpMacro* m = pp_macro_to_expand(w, false);
                if (m && pp_expand_macro(m)) continue;
                // Not a macro: handed back as a word.
                for (std::size_t i = w.size(); i-- > 1;) pp_unget(static_cast<unsigned char>(w[i]));
                return c;
            }
            return c;
        }
    };
    int c = next();
    if (c == '\n' || c == 0) {
        pp_unget(c);
        pp_error_num("#line syntax error at or near line %d", g_pp.line - 1);
        return false;
    }
    if (!pp_is_digit(c)) {
        std::string w(1, static_cast<char>(c));
        if (pp_is_letter(c)) pp_read_ident_rest(w);
        pp_error("#line expects number, found 'identifier' %s", w);
        return false;
    }
    // C allows line numbers up to 2147483647; a larger one is refused and changes nothing.
    constexpr std::uint32_t kMaxLine = 2147483647u;
    std::string digits(1, static_cast<char>(c));
    std::uint32_t number = static_cast<std::uint32_t>(c - '0');
    bool too_large = false;
    for (;;) {
        int n = pp_peek_frame();
        if (!pp_is_digit(n)) break;
        pp_get_char();
        digits.push_back(static_cast<char>(n));
        const std::uint32_t digit = static_cast<std::uint32_t>(n - '0');
        // Tests before multiplying, so the 32-bit value cannot wrap. With 214748364 so far, a
        // digit 7 passes (2147483640 / 10 = 214748364) and gives 2147483647; a digit 8 lowers the
        // bound to 214748363 and is refused. Later digits are still collected for the warning.
        if (number > (kMaxLine - digit) / 10u) too_large = true;
        else number = number * 10u + digit;
    }
    if (too_large) {
        pp_warning("#line number out of range, ignored: %s", digits);
        // Drops the rest of the line, then puts its end back, so the caller finds no leftover text
        // to warn about.
        for (;;) {
            c = pp_get_char();
            if (c == '\n' || c == 0) break;
        }
        pp_unget(c);
        return false;
    }
    std::uint32_t before = g_pp.line;
    // The next line gets the number.
    const std::uint32_t next_line = number > 0 ? number - 1 : 0;
    c = next();
    if (c == '\n' || c == 0) {
        pp_unget(c);
        g_pp.line = next_line;
        return true;
    }
    if (c != '"') {
        std::string w(1, static_cast<char>(c));
        if (pp_is_letter(c)) pp_read_ident_rest(w);
        pp_error("#line expects filenname string, found 'identifier' %s", w);
        return false;
    }
    g_pp.line = next_line;
    std::string name;
    // Set only while the quoted name is read; all ways out of the loop pass the reset below.
    g_pp.in_string = true;
    for (;;) {
        c = pp_get_char();
        if (c == '"' || c == '\n' || c == 0) break;
        if (c == '\\') {
            int n = pp_get_char();
            if (n == '\n' || n == 0) {
                c = n;
                break;
            }
            name.push_back(static_cast<char>(n));
            continue;
        }
        name.push_back(static_cast<char>(c));
    }
    g_pp.in_string = false;
    if (c != '"') pp_unget(c);
    if (!ff) return true;
    // The first name given to this file: a line with the real file name and the old line number
    // goes out before the new name takes over, so the output still shows where the text came from.
    if (!ff->has_progname) {
        pp_out(format("\n#%s %u \"", ALT_LINE_WORD, static_cast<unsigned>(before)) + marker_quote_name(ff->filename) +
               "\"");
        ff->progname = name;
        ff->has_progname = true;
        pp_write_line_marker();
        return true;
    }
    const std::string& old = ff->progname;
    // Compares the end of the old name without regard to case: "FOO.c" matches the tail of
    // "src/foo.c" and writes no marker at once. It has to be worked out before progname is
    // assigned, since old is a reference to it.
    bool tail = name.size() <= old.size() && strncasecmp(old.c_str() + old.size() - name.size(), name.c_str(), name.size()) == 0;
    ff->progname = name;
    if (!tail) pp_write_line_marker();
    return true;
}

// #pragma: returns the pending count after it.
std::uint32_t do_pragma(std::uint32_t pending)
{
    int c = pp_skip_blanks();
    std::string word;
    if (pp_is_letter(c)) {
        word.assign(1, static_cast<char>(c));
        pp_read_ident_rest(word);
    } else {
        pp_unget(c);
    }
    if (word == "once" && g_pp.pragma_once && g_pp.current_entry) {
        g_pp.current_entry->once = true;
        PpMacro* m = pp_define_or_delete(g_pp.current_entry->name, false);
        m->nargs = PP_OBJECT;
        // The caller skips a line after do_pragma, so the newline consumed here must be put back
        // or the next source line would be lost.
        if (pp_skip_line()) pp_unget('\n');
        return pending + 1;
    }
    pp_out("#pragma " + word);
    for (;;) {
        c = pp_get_char();
        if (c == '\n' || c == 0) break;
        if (c == PP_STRINGIZE || c == PP_PASTE || c == PP_OWN_NAME) continue;
        pp_out(static_cast<char>(c));
    }
    pp_out('\n');
    pp_unget(c);
    return pending;
}

}  // namespace

// ---- output ----

void pp_out(char c)
{
    g_pp.outbuf.push_back(c);
    if (g_pp.outbuf.size() >= kOutChunk) pp_out_flush();
}

void pp_out(std::string_view text)
{
    g_pp.outbuf.append(text);
    if (g_pp.outbuf.size() >= kOutChunk) pp_out_flush();
}

static void pp_out_flush()
{
    // A failed write sets out_failed and stops further attempts, but the buffer is emptied all the
    // same, so the run goes on and pp_run reports the failure at its end. Without an open output
    // the text is simply dropped.
    if (g_pp.outbuf.empty()) return;
    if (g_pp.out && !g_pp.out_failed &&
        std::fwrite(g_pp.outbuf.data(), 1, g_pp.outbuf.size(), g_pp.out) != g_pp.outbuf.size())
        g_pp.out_failed = true;
    g_pp.outbuf.clear();
}

void pp_write_line_marker()
{
    PpInputFrame* ff = pp_file_frame();
    if (!ff) return;
    // The marker must start on a line of its own. Only the first marker of a run without kept
    // comments goes out with no newline before it.
    if (g_pp.keep_comments || g_pp.marker_written) pp_out('\n');
    pp_out(format(ALT_LINE_MARKER, ALT_LINE_WORD, static_cast<unsigned>(g_pp.line)));
    const std::string& name = pp_frame_name(ff);
    // File identity is exact: a name that differs only in letter case is another file.
    if (!g_pp.has_marker_name || name != g_pp.marker_name) {
        pp_out(" \"" + marker_quote_name(name) + "\"");
        g_pp.marker_name = name;
        g_pp.has_marker_name = true;
    }
    pp_out('\n');
    g_pp.marker_written = true;
    g_pp.out_of_step = false;
    // The marker states the line number outright, so newlines still held back would only shift the
    // text after it.
    g_pp.pending = 0;
}

// ---- directives ----

static std::uint32_t pp_control_line(std::uint32_t pending)
{
    PpInputFrame* ff = pp_file_frame();
    if (ff) ++ff->directive_lines;
    int c = pp_skip_blanks();
    if (c == '\n') return pending + 1;
    if (c == 0) return pending;
    std::string word;
    // A number straight after '#', as in # 33 "a.c", is treated as #line; the digit goes back so
    // that do_line reads the number whole.
    if (pp_is_digit(c)) {
        word = "line";
        pp_unget(c);
    } else if (pp_is_letter(c)) {
        word.assign(1, static_cast<char>(c));
        pp_read_ident_rest(word);
    } else {
        pp_unget(c);
    }
    PpInputFrame* cur = pp_current();
    if (cur && cur->kind != PpFrameKind::file) pp_warning("control line '%s' within macro expansion", word);
    Directive d = directive_for(word);

    if (!g_pp.compiling && d != Directive::else_ && d != Directive::elif && d != Directive::endif) {
        // Only the conditionals are read in a skipped part: any other line, a name no
        // preprocessor knows included, is passed over without a word.
        if (d == Directive::if_ || d == Directive::ifdef || d == Directive::ifndef) {
            if (ff) ++ff->cond_lines;
            // Pushed without PP_WAS_COMPILING, so no #else, #elif or #endif of this nested block
            // can turn compiling on inside a skipped part.
            push_level(word, 0);
        }
        pp_skip_line();
        return pending + 1;
    }
    // One held-back newline is written before the directive's own output: with 3 pending, one goes
    // out now and 2 remain.
    if (g_pp.compiling && (d == Directive::line || d == Directive::pragma) && pending > 0) {
        pp_out('\n');
        --pending;
    }
    if (is_conditional(d) && ff) ++ff->cond_lines;
    bool check_rest = true;
    switch (d) {
    case Directive::if_:
    case Directive::ifdef:
    case Directive::ifndef:
        push_level(word, PP_WAS_COMPILING);
        do_if(d);
        break;
    case Directive::elif:
    case Directive::else_: {
        if (g_pp.cond.empty()) {
            pp_error("#%s must be in an #if", word);
            pp_skip_line();
            return pending + 1;
        }
        PpCondLevel& level = g_pp.cond.back();
        if (level.bits & PP_ELSE_SEEN) {
            pp_error("#%s may not follow #else", word);
            pp_skip_line();
            return pending + 1;
        }
        if (d == Directive::else_) {
            level.bits |= PP_ELSE_SEEN;
            // Active only if the surrounding text is, the branch just ended was not, and no
            // earlier one was true. After #if 0 this gives true; after #if 0 and #elif 1 it gives
            // false.
            g_pp.compiling = (level.bits & PP_WAS_COMPILING) && !g_pp.compiling && !(level.bits & PP_TRUE_SEEN);
            break;
        }
        // Once a branch was true, or inside a skipped block, the expression is passed over
        // unevaluated, so errors in it are not reported.
        if (!(level.bits & PP_WAS_COMPILING) || (level.bits & PP_TRUE_SEEN)) {
            g_pp.compiling = false;
            pp_skip_line();
            return pending + 1;
        }
        do_if(d);
        break;
    }
    case Directive::endif: {
        if (g_pp.cond.empty()) {
            pp_error("#%s must be in an #if", word);
            pp_skip_line();
            return pending + 1;
        }
        bool was = (g_pp.cond.back().bits & PP_WAS_COMPILING) != 0;
        // The block ended in a skipped branch, so the next text line gets a marker to restore the
        // line numbers.
        if (!g_pp.compiling && was) g_pp.out_of_step = true;
        g_pp.compiling = was;
        g_pp.cond.pop_back();
        break;
    }
    case Directive::include:
        pp_do_include();
        // Returns the global count, not the local one, because it may have changed while the
        // include was handled. The rest-of-line check and skip below are bypassed.
        return g_pp.pending;
    case Directive::define:
        pp_do_define();
        break;
    case Directive::undef:
        pp_do_undef();
        break;
    case Directive::line:
        // Even when do_line wrote a marker itself, the next text line of a file frame gets one
        // with the new number.
        if (do_line()) g_pp.out_of_step = true;
        break;
    case Directive::pragma:
        pending = do_pragma(pending);
        pp_skip_line();
        return pending;
    case Directive::error: {
        std::uint32_t line = static_cast<std::uint32_t>(g_pp.line);
        std::string text = rest_of_line();
        g_pp.status = 1;
        msg_print_text(format("%s(%u): #error directive: %s\n", ff ? pp_frame_name(ff).c_str() : "", line,
                              text.c_str()));
        // Ends the whole run, not just this file. pp_run catches it, still writes the output
        // gathered so far and returns the status 1 set above.
        throw PpStop{};
    }
    case Directive::warning: {
        std::uint32_t line = static_cast<std::uint32_t>(g_pp.line);
        // Read even when nothing is printed, so that the message is not reported as unexpected
        // text below.
        std::string text = rest_of_line();
        if (g_pp.gnu)
            msg_print_text(format("%s(%u): #warning directive: %s\n", ff ? pp_frame_name(ff).c_str() : "", line,
                                  text.c_str()));
        break;
    }
    case Directive::assert_:
        if (pp_eval_if() == 0) pp_error("preprocessor assertion failure", "");
        break;
    case Directive::none:
        pp_warning("undefined # command '%s'", word);
        // The unknown command has already been reported; its arguments should not raise a second
        // warning.
        check_rest = false;
        break;
    }
    if (check_rest) {
        c = pp_skip_blanks();
        // The line end is put back because pp_skip_line below must consume this line's newline and
        // not run into the next line.
        if (c != '\n' && c != 0) pp_warning("unexpected text in # control line ignored", "");
        else pp_unget(c);
    }
    pp_skip_line();
    return pending + 1;
}

namespace {

// An active text line whose first character C was read.
void text_line(int c)
{
    // Four pending lines go out as four newlines; from five on, a marker takes their place. Being
    // out of step forces a marker too, but only when reading from a file and not from a macro's
    // text.
    if ((g_pp.out_of_step && pp_current() && pp_current()->kind == PpFrameKind::file) || g_pp.pending >= 5) {
        pp_write_line_marker();
    } else {
        for (std::uint32_t i = 0; i < g_pp.pending; ++i) pp_out('\n');
    }
    g_pp.pending = 0;
    // Each branch must leave the next unread character in c, since the loop itself reads nothing.
    for (;;) {
        if (c == 0) {
            pp_out('\n');
            return;
        }
        if (c == '\n') {
            pp_out('\n');
            g_pp.line_comment_out = false;
            if (PpInputFrame* ff = pp_file_frame()) {
                ++ff->code_lines;
                ff->line_tokens = 0;
            }
            PpInputFrame* cur = pp_current();
            // The line ended inside a macro expansion, so output and source lines may no longer
            // correspond; the next line read from the file gets a marker.
            if (cur && cur->kind != PpFrameKind::file) g_pp.out_of_step = true;
            return;
        }
        PpInputFrame* ff = pp_file_frame();
        if (pp_is_blank(c)) {
            // A run of blanks becomes one space.
            pp_out(' ');
            c = pp_skip_blanks();
            continue;
        }
        if (ff) ++ff->line_tokens;
        if (c == PP_OWN_NAME || pp_is_letter(c)) {
            c = pp_expand_identifier(c);
        } else if (pp_is_digit(c) || (c == '.' && pp_is_digit(pp_peek_frame()))) {
            std::string num;
            c = pp_copy_number(c, num);
            pp_out(num);
        } else if (c == '"' || c == '\'') {
            std::string lit;
            pp_copy_literal(c, lit, false);
            pp_out(lit);
            c = pp_get_char();
        } else if (c == PP_STRINGIZE || c == PP_PASTE) {
            // Internal marks are not printed, so the token counted above is taken back.
            if (ff) --ff->line_tokens;
            c = pp_get_char();
        } else {
            pp_out(static_cast<char>(c));
            c = pp_get_char();
        }
    }
}

void main_loop()
{
    g_pp.keep_now = g_pp.keep_comments && g_pp.compiling;
    for (;;) {
        int c = pp_skip_blanks();
        if (c == 0) break;
        if (c == '\n') {
            // A kept line comment ends its output line here: whatever comes next, a comment of
            // the next line too, must not join it.
            if (g_pp.line_comment_out) pp_out('\n');
            else ++g_pp.pending;
            g_pp.line_comment_out = false;
            continue;
        }
        // A directive is recognised only here, at the first non-blank character of a line, because
        // text_line reads its own line up to the newline.
        if (c == '#') {
            g_pp.keep_now = false;
            g_pp.in_directive = true;
            std::uint32_t pending = pp_control_line(g_pp.pending);
            g_pp.pending = pending;
            g_pp.in_directive = false;
            // Worked out afresh, since the directive may have switched compiling on or off.
            g_pp.keep_now = g_pp.keep_comments && g_pp.compiling;
            continue;
        }
        if (!g_pp.compiling) {
            pp_unget(c);
            pp_skip_line();
            ++g_pp.pending;
            continue;
        }
        text_line(c);
    }
}

// Replaces "%s" in FMT by the name and the system's error text. ERR must be the errno saved right
// after the failure. The count raised here makes pp_run return 1.
void open_failure(const char* fmt, const std::string& name, int err)
{
    ++g_pp.errors;
    std::string text = name + ": " + fs_error_text(err);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string msg;
    for (const char* p = fmt; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            msg += text;
            ++p;
        } else {
            msg += *p;
        }
    }
    pp_report("error", msg, false);
}

void parse_options(int argc, char** argv, std::vector<std::string>& files)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!a) continue;
        // A lone "-" counts as a file name and stands for standard input or output in run.
        if (a[0] != '-' || a[1] == 0) {
            files.emplace_back(a);
            continue;
        }
        // A value must be attached to its letter, as in -Idir; in "-I dir" the second word would
        // be taken as a file name. Letters work in either case and unknown ones are ignored.
        std::string rest = a + 2;
        switch (std::toupper(static_cast<unsigned char>(a[1]))) {
        case 'C': g_pp.keep_comments = true; break;
        case 'D': pp_define_option(rest); break;
        case 'E': g_pp.silent = g_pp.quiet = true; break;
        case 'I':
            if (g_pp.include_dirs.size() >= static_cast<std::size_t>(kPpMaxIncludeDirs))
                pp_warning("too many include directories, '%s' ignored", rest);
            else
                g_pp.include_dirs.push_back(rest);
            break;
        case 'M': g_pp.missing_warn = true; break;
        case 'P': g_pp.cpp_comments = true; break;
        case 'Q': g_pp.no_digraph = true; break;
        case 'S': pp_set_type_sizes(rest); break;
        case 'U': pp_undef_option(rest); break;
        case 'W': g_pp.quiet = true; break;
        case 'Y': g_pp.no_unsafe = true; break;
        case 'Z': g_pp.inc_trace = true; break;
        default: break;
        }
    }
    // Set after the loop, so the order of the options does not matter.
    g_pp.pragma_once = g_pp.pragma_once_defined && g_pp.once_allowed;
}

FILE* open_output(const std::string& name)
{
    // O_NOFOLLOW makes the open fail when the name itself is a symbolic link; O_CLOEXEC keeps the
    // descriptor out of programs started by exec.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "w");
    if (!f) {
        // close may overwrite errno, which run still needs for its message.
        int e = errno;
        ::close(fd);
        errno = e;
    }
    return f;
}

void run(int argc, char** argv)
{
    g_pp.outbuf.reserve(kOutChunk + 4096);
    // Comes before the options, so that -D and -U act on a table that already holds the predefined
    // macros.
    pp_init_predefined();
    std::vector<std::string> files;
    parse_options(argc, argv, files);
    // More than an input and an output name ends the run with status 1 before anything is opened,
    // and without a message from here.
    if (files.size() > 2) {
        g_pp.status = 1;
        return;
    }
    std::string in_name = files.empty() ? std::string() : files[0];
    if (in_name == "-") in_name.clear();
    if (files.size() == 2 && files[1] != "-") {
        g_pp.out = open_output(files[1]);
        if (!g_pp.out) {
            open_failure("can't open output file %s", files[1], errno);
            return;
        }
    } else {
        g_pp.out = stdout;
        g_pp.out_is_stdout = true;
    }
    std::string text;
    if (!in_name.empty()) {
        std::uint64_t limit = 0;
        FILE* in = fs_fopen_input(in_name, &limit);
        if (!in) {
            open_failure("can't open input file %s", in_name, errno);
            return;
        }
        bool ok = pp_read_text_file(in, text, nullptr, limit);
        // Saved before fclose, which may change errno.
        int err = errno;
        std::fclose(in);
        if (!ok) {
            open_failure("can't open input file %s", in_name, err);
            return;
        }
    } else if (!pp_read_text_file(stdin, text, nullptr)) {
        open_failure("can't open input file %s", "stdin", errno);
        return;
    }
    if (g_pp.gnu) {
        // Defined only now because the body needs the input name; for standard input the body is
        // an empty pair of quotes.
        PpMacro* m = pp_define_or_delete("__BASE_FILE__", false);
        m->nargs = PP_OBJECT;
        m->body = "\"" + in_name + "\"";
        m->has_body = true;
        m->def_file = "(predefined macro)";
        PpMacro* lvl = pp_define_or_delete("__INCLUDE_LEVEL__", false);
        lvl->nargs = PP_INCLUDE_LEVEL;
        lvl->def_file = "(predefined macro)";
    }
    g_pp.include_dirs.emplace_back();
    // Taken before the call: inside it, the move could empty text before its size was read, as the
    // order of arguments is not fixed.
    std::uint32_t size = static_cast<std::uint32_t>(text.size());
    pp_push_file(std::move(text), size, in_name);
    main_loop();
    if (!g_pp.cond.empty()) {
        pp_error_num("inside #if, #ifdef or #ifndef block at end of input, depth = %d",
                     static_cast<long>(g_pp.cond.size()));
        if (!g_pp.silent)
            for (std::size_t i = g_pp.cond.size(); i-- > 0;)
                msg_print_text(format("-> %d. block starts at %s(%u)\n", static_cast<int>(i + 1),
                                      g_pp.cond[i].file.c_str(), g_pp.cond[i].line));
    }
}

}  // namespace

// Returns 0 on success, 1 after errors and -1 when memory ran out. The state is reset on entry and
// before leaving, so nothing carries over between runs.
int pp_run(int argc, char** argv)
{
    g_pp = PpState();
    try {
        run(argc, argv);
    } catch (const PpStop&) {
    } catch (const FatalStop&) {
        // A stop of the program (a message that could not be written): the run's files go.
        if (g_pp.out && !g_pp.out_is_stdout) std::fclose(g_pp.out);
        g_pp = PpState();
        throw;
    } catch (const std::bad_alloc&) {
        g_pp.status = -1;
        // The frames and the buffer are released before the message is printed, to free memory for
        // it; clear alone would keep the buffer's capacity. Output not yet flushed is lost.
        g_pp.frames.clear();
        g_pp.outbuf.clear();
        g_pp.outbuf.shrink_to_fit();
        msg_print_text("preprocessor: fatal error: out of memory\n");
    }
    if (g_pp.errors && g_pp.status == 0) g_pp.status = 1;
    // Must come before out_failed is read, since this last write can fail as well.
    pp_out_flush();
    bool failed = g_pp.out_failed;
    if (g_pp.out) {
        if (g_pp.out_is_stdout) {
            if (std::fflush(g_pp.out) != 0) failed = true;
        } else {
            if (std::ferror(g_pp.out)) failed = true;
            // fclose writes what the stream still holds, so a full disk may show only here. ferror
            // has to be asked first, as the stream is gone afterwards.
            if (std::fclose(g_pp.out) != 0) failed = true;
        }
    }
    int status = g_pp.status;
    // Status and failure were copied out above, so the state can be cleared before fatal_disk_full
    // ends the run.
    g_pp = PpState();
    // A preprocessed text that could not be written whole is the disk-full stop.
    if (failed) fatal_disk_full();
    return status;
}

// Evaluates one expression as an #if would, with options such as -DNAME. Other words are collected
// as file names and ignored. A PpStop gives -99999, which a caller cannot tell from an expression
// with that value.
std::int32_t pp_eval_string(const std::string& expr, const std::vector<std::string>& options)
{
    g_pp = PpState();
    std::int32_t value = 0;
    try {
        pp_init_predefined();
        std::vector<char*> argv;
        std::vector<std::string> copy = options;
        // Fills position 0, which parse_options skips as the program name. The strings in copy
        // must outlive argv, which only points into them.
        copy.insert(copy.begin(), "pp");
        for (std::string& s : copy) argv.push_back(s.data());
        std::vector<std::string> files;
        parse_options(static_cast<int>(argv.size()), argv.data(), files);
        PpInputFrame* f = pp_new_frame(PpFrameKind::text, "");
        // The newline ends the expression, as the line end does for a real directive.
        f->buffer = expr + "\n";
        g_pp.in_directive = true;
        value = pp_eval_if();
    } catch (const PpStop&) {
        value = -99999;
    }
    g_pp = PpState();
    return value;
}
