// The character reader of the alternative preprocessor: input frames, line reads with trigraph
// and digraph replacement, comments and line splices, push-back, and the diagnostic reports.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "input/altcpp/pp_internal.h"

static void pp_warning_num(const char* fmt, long arg);

PpState g_pp;

namespace {

bool is_ident_char(int c) { return pp_is_letter(c) || pp_is_digit(c); }

bool ends_in_splice(const std::string& s)
{
    return s.size() >= 2 && s[s.size() - 1] == '\n' && s[s.size() - 2] == '\\';
}

// Puts F's next stored line into its buffer as the reader takes it: a NUL read as a blank, a
// missing last newline supplied, trigraphs replaced. LINE is its number, for the messages.
void read_stored_line(PpInputFrame* f, std::uint32_t line)
{
    std::string& out = f->buffer;
    std::size_t nl = f->text.find('\n', f->text_pos);
    bool missing_newline = nl == std::string::npos;
    std::size_t end = missing_newline ? f->text.size() : nl + 1;
    out.assign(f->text, f->text_pos, end - f->text_pos);
    f->text_pos = end;
    if (missing_newline) out.push_back('\n');
    const std::uint32_t logical_line = g_pp.line;
    g_pp.line = line;
    for (char& ch : out) {
        if (ch == 0) {
            ch = ' ';
            pp_warning("unexpected character '0x00' (EOS) found", "");
        }
    }
    if (missing_newline) pp_warning("<newline> missing at end of last line", "");
    g_pp.line = logical_line;
    pp_replace_trigraphs(out, pp_frame_name(f).c_str(), line);
}

// Reads the next line of file frame F into its buffer; false at the end of the file. C joins
// a line that ends in a backslash to the next one before anything else, so the buffer holds the
// whole joined line, its backslash-newlines kept: the reader passes each and counts it as a
// line of the file as stored. A splice that ends the file ends its line, as the file does.
bool load_line(PpInputFrame* f)
{
    if (f->text_pos >= f->text.size()) return false;
    f->bptr = 0;
    std::uint32_t line = g_pp.line;
    read_stored_line(f, line);
    if (ends_in_splice(f->buffer) && f->text_pos < f->text.size()) {
        // Each stored line is read alone, so that its messages show it.
        std::string joined;
        do {
            joined += f->buffer;
            read_stored_line(f, ++line);
        } while (ends_in_splice(f->buffer) && f->text_pos < f->text.size());
        joined += f->buffer;
        f->buffer.swap(joined);
    }
    if (ends_in_splice(f->buffer)) f->buffer.erase(f->buffer.size() - 2, 1);
    // The text is released as soon as it has been read whole.
    if (f->text_pos >= f->text.size()) {
        std::string().swap(f->text);
        f->text_pos = 0;
    }
    if (g_pp.cplusplus && !g_pp.no_digraph)
        pp_replace_digraphs(f->buffer, f->in_comment_scan, pp_frame_name(f).c_str(),
                            static_cast<std::uint32_t>(g_pp.line));
    return true;
}

// The next raw byte of file frame F's current line, or -1.
int peek_raw(const PpInputFrame* f)
{
    return f->bptr < f->buffer.size() ? static_cast<unsigned char>(f->buffer[f->bptr]) : -1;
}

bool splice_at(const PpInputFrame* f)
{
    return f->bptr + 1 < f->buffer.size() && f->buffer[f->bptr] == '\\' && f->buffer[f->bptr + 1] == '\n';
}

// Passes the backslash-newlines at F's read position, each a line of the file as stored that
// the output does not show; returns how many it passed.
std::uint32_t pass_splices(PpInputFrame* f)
{
    std::uint32_t n = 0;
    while (splice_at(f)) {
        f->bptr += 2;
        ++g_pp.line;
        g_pp.out_of_step = true;
        ++n;
    }
    return n;
}

// The next byte of F after the splices at its read position, which are passed; -1 at the end
// of the line.
int peek_joined(PpInputFrame* f)
{
    pass_splices(f);
    return peek_raw(f);
}

// Reads the rest of a block comment whose "/*" was just read from F.
void read_block_comment(PpInputFrame* f)
{
    std::uint32_t start = static_cast<std::uint32_t>(g_pp.line);
    f->comment_chars += 2;
    bool keep = g_pp.keep_now;
    if (keep) pp_out("/*");
    int prev = 0;
    for (;;) {
        if (f->bptr >= f->buffer.size() && !load_line(f)) {
            pp_error_num("unexpected EOF - unterminated comment (starting at line %u)", start);
            return;
        }
        if (splice_at(f)) {
            // The joined lines read on as one: a mark split by the splice still closes or
            // opens. Its bytes are the comment's, and a kept comment keeps them.
            f->bptr += 2;
            f->comment_chars += 2;
            ++g_pp.line;
            if (keep) pp_out("\\\n");
            else g_pp.out_of_step = true;
            continue;
        }
        int c = static_cast<unsigned char>(f->buffer[f->bptr++]);
        ++f->comment_chars;
        if (keep && c != PP_OWN_NAME) pp_out(static_cast<char>(c));
        if (c == '\n') {
            ++g_pp.line;
            if (!keep) g_pp.out_of_step = true;
        } else if (prev == '*' && c == '/') {
            return;
        } else if (prev == '/' && c == '*') {
            pp_warning_num("nested comment (starting at line %u)", start);
        }
        prev = c;
    }
}

// Reads the rest of a line comment whose "//" was just read; returns the newline that ends it.
int read_line_comment(PpInputFrame* f)
{
    f->comment_chars += 2;
    bool keep = g_pp.keep_now;
    if (keep) {
        pp_out("//");
        g_pp.line_comment_out = true;
    }
    for (;;) {
        if (f->bptr >= f->buffer.size() && !load_line(f)) return '\n';
        int c = static_cast<unsigned char>(f->buffer[f->bptr++]);
        ++f->comment_chars;
        if (c == '\n') {
            ++g_pp.line;
            return '\n';
        }
        if (c == '\\' && peek_raw(f) == '\n') {
            ++f->bptr;
            ++f->comment_chars;
            ++g_pp.line;
            if (keep) pp_out("\\\n");
            else g_pp.out_of_step = true;
            continue;
        }
        if (keep && c != PP_OWN_NAME) pp_out(static_cast<char>(c));
    }
}

bool blank_or_newline(int c) { return c == '\n' || pp_is_blank(c) || c == '\r'; }

char trigraph_for(char c)
{
    switch (c) {
    case '!': return '|';
    case '\'': return '^';
    case '(': return '[';
    case ')': return ']';
    case '-': return '~';
    case '/': return '\\';
    case '<': return '{';
    case '=': return '#';
    case '>': return '}';
    default: return 0;
    }
}

// The stored line of F's current line that holds the last byte read: a joined line holds
// several, and a message shows the one where reading stands.
std::string frame_line(const PpInputFrame* f)
{
    const std::string& b = f->buffer;
    const std::size_t last = std::min(f->bptr, b.size()) > 0 ? std::min(f->bptr, b.size()) - 1 : 0;
    std::size_t start = 0;
    if (last > 0)
        if (std::size_t nl = b.rfind('\n', last - 1); nl != std::string::npos) start = nl + 1;
    std::size_t end = b.find('\n', last);
    end = end == std::string::npos ? b.size() : end + 1;
    std::string s = "  " + b.substr(start, end - start);
    if (s.back() != '\n') s.push_back('\n');
    return s;
}

}  // namespace

bool pp_is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool pp_is_digit(int c) { return c >= '0' && c <= '9'; }
bool pp_is_blank(int c) { return c == ' ' || c == '\t' || c == 0x1F || c == '\f' || c == '\v'; }

const std::string& pp_frame_name(const PpInputFrame* f)
{
    return f->has_progname ? f->progname : f->filename;
}

PpInputFrame* pp_current() { return g_pp.frames.empty() ? nullptr : g_pp.frames.back().get(); }

PpInputFrame* pp_file_frame()
{
    for (auto it = g_pp.frames.rbegin(); it != g_pp.frames.rend(); ++it)
        if ((*it)->kind == PpFrameKind::file) return it->get();
    return nullptr;
}

PpInputFrame* pp_new_frame(PpFrameKind kind, const std::string& name)
{
    auto f = std::make_unique<PpInputFrame>();
    f->kind = kind;
    f->filename = name;
    PpInputFrame* raw = f.get();
    g_pp.frames.push_back(std::move(f));
    return raw;
}

void pp_pop_frame()
{
    if (g_pp.frames.empty()) return;
    if (g_pp.last_frame == g_pp.frames.back().get()) g_pp.last_frame = nullptr;
    g_pp.frames.pop_back();
}

void pp_push_text(const std::string& text, const std::string& name)
{
    PpInputFrame* f = pp_new_frame(PpFrameKind::text, name);
    f->buffer = text;
    f->unrecur = 1;
}

int pp_get_char()
{
    for (;;) {
        if (g_pp.frames.empty()) {
            g_pp.last_frame = nullptr;
            return 0;
        }
        PpInputFrame* f = g_pp.frames.back().get();
        g_pp.last_frame = f;
        if (!f->pushback.empty()) {
            int c = f->pushback.back();
            f->pushback.pop_back();
            if (c == '\n' && f->kind == PpFrameKind::file) ++g_pp.line;
            return c;
        }
        if (f->bptr >= f->buffer.size()) {
            if (f->kind != PpFrameKind::file) {
                g_pp.recursion = std::max(0, g_pp.recursion - f->unrecur);
                pp_pop_frame();
                continue;
            }
            if (!load_line(f)) {
                pp_end_of_file();
                continue;
            }
        }
        if (f->kind != PpFrameKind::file) return static_cast<unsigned char>(f->buffer[f->bptr++]);
        pass_splices(f);
        if (f->bptr >= f->buffer.size()) continue;
        int c = static_cast<unsigned char>(f->buffer[f->bptr++]);
        if (c == PP_OWN_NAME) continue;
        if (c == '\r') return ' ';
        if (c == '\n') {
            ++g_pp.line;
            return '\n';
        }
        if (g_pp.in_string) return c;
        if (c == '/') {
            const std::uint32_t spliced = pass_splices(f);
            int n = peek_raw(f);
            if (n == '*' || (n == '/' && g_pp.cpp_comments)) {
                ++f->bptr;
                f->comment_chars += 2 * spliced;
                if (n == '/') return read_line_comment(f);
                read_block_comment(f);
                if (g_pp.keep_now) continue;
                int next = peek_joined(f);
                if (next >= 0 && !blank_or_newline(next)) return ' ';
                continue;
            }
            return '/';
        }
        if (c == '\f' || c == '\v') return ' ';
        return c;
    }
}

void pp_unget(int c)
{
    if (c <= 0) return;
    PpInputFrame* f = g_pp.last_frame ? g_pp.last_frame : pp_current();
    if (!f) return;
    if (c == '\n' && f->kind == PpFrameKind::file) --g_pp.line;
    f->pushback.push_back(c);
}

int pp_skip_blanks()
{
    int c;
    do c = pp_get_char();
    while (pp_is_blank(c));
    return c;
}

bool pp_skip_line()
{
    for (;;) {
        int c = pp_get_char();
        if (c == '\n') return true;
        if (c == 0) return false;
        if (c == '"' || c == '\'') {
            // A quote hides comment openers up to its match or the end of the line.
            g_pp.in_string = true;
            int q = c;
            for (;;) {
                c = pp_get_char();
                if (c == '\\') {
                    c = pp_get_char();
                    if (c == '\n' || c == 0) break;
                    continue;
                }
                if (c == q || c == '\n' || c == 0) break;
            }
            g_pp.in_string = false;
            if (c == '\n') return true;
            if (c == 0) return false;
        }
    }
}

int pp_get_char_nomark()
{
    int c;
    do c = pp_get_char();
    while (c == PP_STRINGIZE || c == PP_PASTE);
    return c;
}

int pp_peek_frame()
{
    PpInputFrame* f = pp_current();
    if (!f) return -1;
    if (f->kind == PpFrameKind::file) {
        int c = pp_get_char();
        pp_unget(c);
        return c;
    }
    if (!f->pushback.empty()) return f->pushback.back();
    return peek_raw(f);
}

void pp_read_ident_rest(std::string& out)
{
    for (;;) {
        PpInputFrame* f = pp_current();
        if (!f) return;
        if (f->kind != PpFrameKind::file) {
            // An identifier ends with its frame: the frame stays until the name is dealt with.
            int c = pp_peek_frame();
            if (c < 0 || !is_ident_char(c)) return;
            if (!f->pushback.empty()) f->pushback.pop_back();
            else ++f->bptr;
            out.push_back(static_cast<char>(c));
            continue;
        }
        int c = pp_get_char();
        if (!is_ident_char(c)) {
            pp_unget(c);
            return;
        }
        out.push_back(static_cast<char>(c));
    }
}

void pp_replace_trigraphs(std::string& line, const char* where, std::uint32_t lineno)
{
    if (line.find("??") == std::string::npos && line.find("?\\?") == std::string::npos) return;
    std::size_t o = 0, n = line.size();
    for (std::size_t i = 0; i < n;) {
        if (line[i] == '?' && i + 2 < n && line[i + 1] == '?') {
            if (char r = trigraph_for(line[i + 2])) {
                if (!g_pp.quiet)
                    msg_print_text(format("%s%s(%u): trigraph sequence '%3.3s' recognized\n",
                                          "preprocessor: ", where, lineno, line.c_str() + i));
                line[o++] = r;
                i += 3;
                continue;
            }
        } else if (line[i] == '?' && i + 2 < n && line[i + 1] == '\\' && line[i + 2] == '?') {
            line[o++] = '?';
            line[o++] = '?';
            i += 3;
            if (i < n) line[o++] = line[i++];
            continue;
        }
        line[o++] = line[i++];
    }
    line.resize(o);
}

void pp_replace_digraphs(std::string& line, bool& in_comment, const char* where, std::uint32_t lineno)
{
    std::size_t o = 0, n = line.size();
    auto report = [&](const char* seq) {
        if (!g_pp.quiet)
            msg_print_text(format("%s%s(%u): digraph sequence '%s' recognized\n", "preprocessor: ", where,
                                  lineno, seq));
    };
    // The line's splices are joined before digraphs are read, so two characters pair across
    // them; each splice stays in the line, where the reader counts it.
    auto after_splices = [&](std::size_t j) {
        while (j + 1 < n && line[j] == '\\' && line[j + 1] == '\n') j += 2;
        return j;
    };
    auto at = [&](std::size_t j) { return j < n ? line[j] : '\0'; };
    auto copy = [&](std::size_t from, std::size_t to) {
        while (from < to && from < n) line[o++] = line[from++];
    };
    for (std::size_t i = 0; i < n;) {
        if (std::size_t s = after_splices(i); s != i) {
            copy(i, s);
            i = s;
            continue;
        }
        char c = line[i];
        std::size_t j = after_splices(i + 1);  // the character paired with C
        char d = at(j);
        if (in_comment) {
            if (c == '*' && d == '/') {
                in_comment = false;
                copy(i, j + 1);
                i = j + 1;
                continue;
            }
            line[o++] = line[i++];
            continue;
        }
        if (c == '/' && d == '*') {
            in_comment = true;
            copy(i, j + 1);
            i = j + 1;
            continue;
        }
        if (c == '/' && d == '/') {
            copy(i, n);
            break;
        }
        if (c == '"' || c == '\'') {
            // Literals are left as they are.
            line[o++] = line[i++];
            for (;;) {
                std::size_t s = after_splices(i);
                copy(i, s);
                i = s;
                if (i >= n || line[i] == c || line[i] == '\n') break;
                if (line[i] == '\\') {
                    line[o++] = line[i++];
                    s = after_splices(i);
                    copy(i, s);
                    i = s;
                    if (i >= n) break;
                }
                line[o++] = line[i++];
            }
            if (i < n && line[i] == c) line[o++] = line[i++];
            continue;
        }
        char r = 0;
        if (c == '<' && d == '%') r = '{';
        else if (c == '%' && d == '>') r = '}';
        else if (c == '%' && d == ':') r = '#';
        else if (c == ':' && d == '>') r = ']';
        else if (c == '<' && d == ':') {
            // "<::" not followed by ':' or '>' is '<' and "::".
            const std::size_t k = after_splices(j + 1);
            const char e = at(k), f = at(after_splices(k + 1));
            if (!(e == ':' && f != ':' && f != '>')) r = '[';
        }
        if (r) {
            char seq[3] = {c, d, 0};
            report(seq);
            line[o++] = r;
            copy(i + 1, j);
            i = j + 1;
            continue;
        }
        line[o++] = line[i++];
    }
    line.resize(o);
}

// ---- reports ----

void pp_report(const char* kind, const std::string& message, bool text_ends_line)
{
    std::string s = "preprocessor: ";
    PpInputFrame* cur = pp_current();
    if (cur && cur->kind != PpFrameKind::file) s += "expanding macro ";
    if (cur) {
        s += cur->kind == PpFrameKind::file ? pp_frame_name(cur) : cur->filename;
    } else if (!g_pp.included.empty()) {
        s += g_pp.included.front()->name;
    }
    if (cur && cur->kind == PpFrameKind::file && !pp_frame_name(cur).empty())
        s += format("(%u)", static_cast<unsigned>(g_pp.line));
    s += format(": %s: ", kind);
    s += message;
    if (!text_ends_line) s += '\n';
    if (cur && cur->kind == PpFrameKind::file) s += frame_line(cur);
    bool nearest_file = cur && cur->kind == PpFrameKind::file;
    for (std::size_t i = g_pp.frames.size(); i-- > 1;) {
        const PpInputFrame* above = g_pp.frames[i].get();
        const PpInputFrame* f = g_pp.frames[i - 1].get();
        if (f->kind != PpFrameKind::file) {
            if (above->kind != PpFrameKind::file && above->filename == f->filename) continue;
            s += format("  from macro %s\n", f->filename.c_str());
            continue;
        }
        // A file below another file was left after its #include line.
        std::uint32_t line = nearest_file ? (f->line > 0 ? f->line - 1 : 0) : g_pp.line;
        nearest_file = true;
        s += format("  from file %s(%u)", pp_frame_name(f).c_str(), static_cast<unsigned>(line));
        if (f->depth > 0) s += format(" [include level %d]", f->depth);
        s += ":\n" + frame_line(f);
    }
    msg_print_text(s);
}

namespace {
bool ends_line(const std::string& s) { return !s.empty() && s.back() == '\n'; }
// printf-style formatting with one text argument, the text taken as it stands.
std::string with_text(const char* fmt, const std::string& arg)
{
    std::string out;
    for (const char* p = fmt; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += arg;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}
std::string with_number(const char* fmt, long arg)
{
    std::string out;
    for (const char* p = fmt; *p; ++p) {
        if (p[0] == '%' && (p[1] == 'd' || p[1] == 'u')) {
            out += std::to_string(arg);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}
}  // namespace

void pp_fatal(const char* fmt, const std::string& arg)
{
    pp_report("fatal error", with_text(fmt, arg), std::strstr(fmt, "%s") && ends_line(arg));
    if (g_pp.status != -1) g_pp.status = 1;
    throw PpStop{};
}

void pp_error(const char* fmt, const std::string& arg)
{
    ++g_pp.errors;
    if (!g_pp.silent) pp_report("error", with_text(fmt, arg), std::strstr(fmt, "%s") && ends_line(arg));
}

void pp_error_num(const char* fmt, long arg)
{
    ++g_pp.errors;
    if (!g_pp.silent) pp_report("error", with_number(fmt, arg), false);
}

void pp_warning(const char* fmt, const std::string& arg)
{
    if (!g_pp.silent) pp_report("warning", with_text(fmt, arg), std::strstr(fmt, "%s") && ends_line(arg));
}

static void pp_warning_num(const char* fmt, long arg)
{
    if (!g_pp.silent) pp_report("warning", with_number(fmt, arg), false);
}
