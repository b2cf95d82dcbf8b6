// Macros of the alternative preprocessor: the table, #define and #undef, -D and -U, argument
// collection, expansion with stringizing and pasting, the special macros and the recursion cap,
// and the lexical helpers that copy numbers and literals.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "input/altcpp/pp_internal.h"

namespace {

// Definitions are kept as encoded bodies, where marker bytes stand for parameters, stringizing,
// pasting and the macro's own name; #define and -D build them and expand_body turns them back into
// text. An expansion is not written out but pushed as a new input frame and read again, so macros
// inside it are met in turn. The recursion count and the outermost call saved in g_pp end
// expansions that would run on forever. The names in this list are left as they are by #define,
// #undef, -D and -U.
const char* const kProtected[] = {"__LINE__", "__FILE__", "__DATE__", "__TIME__"};

bool is_ident_char(int c) { return pp_is_letter(c) || pp_is_digit(c); }

void trim_right_blanks(std::string& s)
{
    while (!s.empty() && pp_is_blank(static_cast<unsigned char>(s.back()))) s.pop_back();
}

// Reports a definition fault: fatal, or with -Y only a warning.
void definition_fault(const char* fmt, const std::string& name)
{
    // Unlike pp_fatal, the warning returns, so each caller must go on with a body that can still
    // be expanded.
    if (g_pp.no_unsafe) pp_warning(fmt, name);
    else pp_fatal(fmt, name);
}

// Appends the byte C of source text to an encoded body.
void body_byte(std::string& body, int c)
{
    // Doubled, because expand_body takes a single PP_PARAM as the start of a parameter reference
    // and swallows the byte after it.
    if (c == PP_PARAM) body.push_back(static_cast<char>(PP_PARAM));
    // In a body these bytes are instructions, so the same bytes in source text are dropped rather
    // than stored.
    if (c == PP_STRINGIZE || c == PP_OWN_NAME || c == PP_PASTE) return;
    body.push_back(static_cast<char>(c));
}

// Encodes the value of a -D option: the macro's own name is marked, literals are kept whole.
std::string encode_value(const std::string& value, const std::string& name)
{
    std::string body;
    for (std::size_t i = 0; i < value.size();) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (pp_is_letter(c)) {
            std::size_t j = i;
            while (j < value.size() && is_ident_char(static_cast<unsigned char>(value[j]))) ++j;
            std::string word = value.substr(i, j - i);
            // With -D foo=foo+1 the body is the mark, then foo+1. On rereading, the mark makes
            // pp_macro_to_expand refuse the name, which would otherwise expand into itself again
            // and again.
            if (word == name) body.push_back(static_cast<char>(PP_OWN_NAME));
            body += word;
            i = j;
        } else if (pp_is_digit(c)) {
            // A number is taken whole with its letters: in -D L=10L the L is a suffix, not the
            // macro's own name, and must get no mark.
            while (i < value.size() && (is_ident_char(static_cast<unsigned char>(value[i])) || value[i] == '.'))
                body.push_back(value[i++]);
        } else if (c == '"' || c == '\'') {
            body.push_back(value[i++]);
            while (i < value.size() && static_cast<unsigned char>(value[i]) != c) {
                // The backslash and the byte after it are copied as a pair, so an escaped quote
                // does not end the literal. A backslash that ends the value is copied alone.
                if (value[i] == '\\' && i + 1 < value.size()) body_byte(body, static_cast<unsigned char>(value[i++]));
                body_byte(body, static_cast<unsigned char>(value[i++]));
            }
            // A literal without its closing quote simply ends with the value.
            if (i < value.size()) body.push_back(value[i++]);
        } else {
            body_byte(body, c);
            ++i;
        }
    }
    return body;
}

// The argument text as a string literal's contents.
std::string stringize(const std::string& arg)
{
    // Inside a literal each backslash is doubled, and a quote gets a backslash everywhere. The
    // argument "a\n", quotes included, becomes \"a\\n\", which a compiler reads back as the
    // argument's own spelling. A backslash outside a literal passes unchanged.
    std::string out;
    bool in_str = false, in_chr = false;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(arg[i]);
        if (c == PP_STRINGIZE || c == PP_OWN_NAME || c == PP_PASTE) continue;
        if ((in_str || in_chr) && c == '\\') {
            out += "\\\\";
            if (i + 1 < arg.size()) {
                char n = arg[++i];
                if (n == '"') out += "\\\"";
                else if (n == '\\') out += "\\\\";
                else out += n;
            }
            continue;
        }
        if (c == '"') {
            // A quote always gets its backslash; only outside a character constant does it
            // open or close a string.
            out += "\\\"";
            if (!in_chr) in_str = !in_str;
        } else if (c == '\'' && !in_str) {
            in_chr = !in_chr;
            out += '\'';
        } else if (pp_is_blank(c) || c == '\n') {
            // Blanks within a literal count and are kept; elsewhere a run of blanks and line ends
            // becomes one space, and leading ones vanish because out is still empty.
            if (in_str || in_chr) {
                out += static_cast<char>(c);
            } else if (!out.empty() && out.back() != ' ') {
                out += ' ';
            }
        } else {
            out += static_cast<char>(c);
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void trim_blanks(std::string& s)
{
    std::size_t b = 0;
    while (b < s.size() && pp_is_blank(static_cast<unsigned char>(s[b]))) ++b;
    s.erase(0, b);
    trim_right_blanks(s);
}

// Reads an identifier whose first character C was read.
std::string read_ident(int c)
{
    std::string name(1, static_cast<char>(c));
    pp_read_ident_rest(name);
    return name;
}

// Keeps the argument texts of one call inside the macro work area.
void area_take(std::size_t& used, std::size_t bytes)
{
    // The count belongs to one call, as collect_args starts it at 0, and every argument adds its
    // length plus one, so empty arguments use up room as well.
    used += bytes;
    if (used > kPpMacroArea) pp_fatal("macro work area overflow", "");
}

// Collects the arguments of a call of M whose '(' was read. False at the end of input.
bool collect_args(PpMacro* m, std::vector<std::string>& args)
{
    // keep_now is off while the arguments are read; both returns have to put the saved value back.
    bool saved_keep = g_pp.keep_now;
    g_pp.keep_now = false;
    std::size_t area = 0;
    int c = pp_get_char();
    for (;;) {
        while (pp_is_blank(c) || c == '\n') {
            if (c == '\n') {
                // In a directive the line end also ends the call. Leaving this loop hands the
                // newline to the argument loop below, which reports it.
                if (g_pp.in_directive) break;
                g_pp.out_of_step = true;
            }
            c = pp_get_char();
        }
        // F() leaves args empty here; a macro that has parameters gets its empty arguments from
        // the padding at the end.
        if (c == ')' && args.empty()) break;
        if (args.size() == static_cast<std::size_t>(kPpMaxParams))
            pp_fatal("too many arguments in macro '%s' expansion", m->name);
        std::string arg;
        // The last parameter of a variadic macro takes all that is left, commas included: with two
        // parameters, (a,b,c) gives "a" and "b,c".
        bool rest = m->variadic && static_cast<int>(args.size()) == m->nargs - 1;
        int depth = 0;
        for (;;) {
            if (c == 0 || (c == '\n' && g_pp.in_directive)) {
                // Given back so that whoever handles the line still sees its end. The arguments
                // read so far are lost with the call.
                pp_unget(c);
                g_pp.keep_now = saved_keep;
                pp_error("end of file within argument of macro '%s'", m->name);
                return false;
            }
            // Only a comma outside inner parentheses separates: F((a,b),c) has the two arguments
            // (a,b) and c.
            if (depth == 0 && (c == ')' || (c == ',' && !rest))) break;
            if (c == '(') ++depth;
            else if (c == ')') --depth;
            if (c == '"' || c == '\'') {
                // Copied in one go, so that commas and parentheses inside a literal are neither
                // separators nor counted in depth.
                pp_copy_literal(c, arg, false);
            } else if (c == '\\') {
                // The character after a backslash goes along unexamined, so an escaped quote opens
                // no literal here. At the end of input the loop is re-entered with c at 0, which
                // takes the error path.
                arg.push_back('\\');
                c = pp_get_char();
                if (c == 0) continue;
                arg.push_back(static_cast<char>(c));
            } else if (c == '\n') {
                // The argument becomes a single line. The output then has fewer lines than the
                // source, which out_of_step records.
                arg.push_back(' ');
                g_pp.out_of_step = true;
            } else {
                arg.push_back(static_cast<char>(c));
            }
            c = pp_get_char();
        }
        // Leading blanks were skipped before the argument began, so F( a ) and F(a) pass the same
        // text; the comparison with the macro's name in expand_body relies on that.
        trim_right_blanks(arg);
        area_take(area, arg.size() + 1);
        args.push_back(std::move(arg));
        if (c == ')') break;
        c = pp_get_char();
        if (c == ')') {
            args.emplace_back();  // a trailing comma gives an empty last argument
            break;
        }
    }
    g_pp.keep_now = saved_keep;
    // F(a) for a macro of three parameters gets two empty arguments and a warning for each. An
    // empty variadic part is normal and gives none.
    if (m->nargs > 0 && static_cast<int>(args.size()) <= m->nargs) {
        while (static_cast<int>(args.size()) < m->nargs) args.emplace_back();
        // format fills in the position and turns %%s into %s, which pp_warning then fills with the
        // macro's name.
        for (std::size_t i = 0; i < args.size(); ++i)
            if (args[i].empty() && !(m->variadic && static_cast<int>(i) == m->nargs - 1))
                pp_warning(format("%d. argument for macro '%%s' missing", static_cast<int>(i + 1)).c_str(),
                               m->name);
    }
    return true;
}

// Pushes the expansion of M with ARGS.
void expand_body(PpMacro* m, const std::vector<std::string>& args)
{
    std::string text;
    // Set when an argument is exactly the macro's name, as in f(f). While this frame is on the
    // stack, pp_macro_to_expand then leaves that name alone; an argument such as f+1 does not set
    // it.
    bool arg_flag = false;
    for (const std::string& a : args)
        if (a == m->name) arg_flag = true;
    const std::string& body = m->body;
    bool trim_next = false;  // after a paste point: blanks before the next piece go
    for (std::size_t i = 0; i < body.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(body[i]);
        if (c == PP_PASTE) {
            // With x = foo and y = 1, the body x ## y gives foo1: blanks already at the end of the
            // text go here, and trim_next removes those at the start of the next piece.
            trim_right_blanks(text);
            trim_next = true;
            continue;
        }
        if (c == PP_PARAM && i + 1 < body.size()) {
            unsigned char code = static_cast<unsigned char>(body[++i]);
            if (code == PP_PARAM) {
                text.push_back(static_cast<char>(PP_PARAM));
                trim_next = false;
                continue;
            }
            // The byte 0x41 gives 0x41 - 0x40 = 1, the second argument. An index past the
            // arguments stands for empty text.
            std::size_t idx = code - PP_PARAM_BASE;
            std::string arg = idx < args.size() ? args[idx] : std::string();
            bool before_paste = i + 1 < body.size() && static_cast<unsigned char>(body[i + 1]) == PP_PASTE;
            if (trim_next || before_paste) trim_blanks(arg);
            // The argument goes in as it was written; macros in it are met when the pushed text is
            // read again.
            text += arg;
            trim_next = false;
            continue;
        }
        if (c == PP_STRINGIZE) {
            if (i + 2 < body.size() && static_cast<unsigned char>(body[i + 1]) == PP_PARAM &&
                static_cast<unsigned char>(body[i + 2]) != PP_PARAM) {
                std::size_t idx = static_cast<unsigned char>(body[i + 2]) - PP_PARAM_BASE;
                text += '"';
                text += stringize(idx < args.size() ? args[idx] : std::string());
                text += '"';
                // A stringized parameter takes three bytes: the mark, PP_PARAM and the index. Two
                // are skipped here and the third by the loop's own step.
                i += 2;
            }
            trim_next = false;
            continue;
        }
        if (trim_next && pp_is_blank(c)) continue;
        trim_next = false;
        text.push_back(static_cast<char>(c));
    }
    if (text.size() >= kPpWorkSize) pp_fatal("out of space in macro '%s' argument expansion", m->name);
    PpInputFrame* parent = pp_current();
    // An expansion called straight from a file ends in a space, so its last token cannot merge
    // with what follows: with MINUS defined as -, the source MINUS-1 must not turn into --1.
    // Expansions inside other expansions get no space.
    if (parent && parent->kind == PpFrameKind::file) text.push_back(' ');
    PpInputFrame* f = pp_new_frame(PpFrameKind::macro, m->name);
    f->buffer = std::move(text);
    f->unrecur = 1;
    f->arg_flag = arg_flag;
}

std::string quoted_name(const std::string& name)
{
    std::string s = "\"";
    for (char ch : name) {
        if (ch == '"' || ch == '\\') s += '\\';
        s += ch;
    }
    return s + '"';
}

}  // namespace

// ---- lexical helpers ----

int pp_copy_number(int c, std::string& out)
{
    out.push_back(static_cast<char>(c));
    int prev = c;
    for (;;) {
        // Peeking does not leave the current frame, so a number that ends a macro's text is not
        // joined with digits that follow the call.
        int n = pp_peek_frame();
        // A sign belongs to the number only right after an exponent letter: 1e+5 is one number,
        // while 1+5 stops at the plus. prev is tested against 0 because strchr also finds the
        // terminating null of its string.
        bool take = n >= 0 && (is_ident_char(n) || n == '.' ||
                               ((n == '+' || n == '-') && std::strchr("eEpP", prev) && prev != 0));
        if (!take) break;
        pp_get_char();
        out.push_back(static_cast<char>(n));
        prev = n;
    }
    // 089 gets the warning. 08.5 and 08e1 are floating constants, and 089L fails the digits-only
    // test, so these pass without one. The number is copied unchanged in every case.
    if (out.size() > 1 && out[0] == '0' && out[1] != 'x' && out[1] != 'X' &&
        out.find_first_of(".eE") == std::string::npos && out.find_first_of("89") != std::string::npos) {
        bool digits_only = std::all_of(out.begin(), out.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (digits_only) pp_warning("illegal digit in octal number", "");
    }
    return pp_get_char();
}

void pp_copy_literal(int quote, std::string& out, bool in_body)
{
    out.push_back(static_cast<char>(quote));
    // in_string is set for the reader while the literal's characters are fetched, so each way out
    // has to clear it.
    g_pp.in_string = true;
    for (;;) {
        int c = pp_get_char();
        if (c == '\\') {
            int n = pp_get_char();
            // A backslash at the end of a line joins it with the next: neither character is
            // copied, and the lost source line puts the output out of step.
            if (n == '\n' && !g_pp.in_directive) {
                g_pp.out_of_step = true;
                continue;
            }
            if (n == '\n') {
                // A splice inside a directive's literal continues the line.
                g_pp.out_of_step = true;
                continue;
            }
            out.push_back('\\');
            if (n == 0) break;
            out.push_back(static_cast<char>(n));
            continue;
        }
        if (c == quote) {
            out.push_back(static_cast<char>(c));
            break;
        }
        if (c == '\n' || c == 0) {
            g_pp.in_string = false;
            // The line end goes back to the reader because the callers, collect_args and
            // pp_do_define, need it to find their own end. What was copied stays in out without a
            // closing quote.
            pp_unget(c);
            if (in_body)
                pp_error("unterminated %s constant in macro body", quote == '"' ? "string" : "character");
            else
                pp_error(quote == '"' ? "unterminated string" : "unterminated character constant", "");
            return;
        }
        out.push_back(static_cast<char>(c));
    }
    g_pp.in_string = false;
}

// ---- the table ----

PpMacro* pp_lookup(const std::string& name)
{
    auto it = g_pp.macros.find(name);
    return it == g_pp.macros.end() ? nullptr : it->second.get();
}

// Returns the existing entry unchanged or a new one. A new entry has nargs 0, which means
// function-like without parameters, so the caller must set nargs. The table owns the entry and its
// address holds until the name is deleted; deleting an unknown name does nothing.
PpMacro* pp_define_or_delete(const std::string& name, bool del)
{
    auto it = g_pp.macros.find(name);
    if (del) {
        if (it == g_pp.macros.end()) return nullptr;
        g_pp.macros.erase(it);
        return nullptr;
    }
    if (it != g_pp.macros.end()) return it->second.get();
    auto m = std::make_unique<PpMacro>();
    m->name = name;
    PpMacro* raw = m.get();
    g_pp.macros.emplace(name, std::move(m));
    return raw;
}

// Callers drop a protected name without a message.
static bool pp_may_define(const std::string& name)
{
    for (const char* p : kProtected)
        if (name == p) return false;
    return true;
}

void pp_init_predefined()
{
    // These have no body. The negative kind in nargs makes pp_expand_macro work out the text at
    // each use, since line and file change during the run.
    auto special = [](const char* name, int kind) {
        PpMacro* m = pp_define_or_delete(name, false);
        m->nargs = kind;
        m->def_file = "(predefined macro)";
    };
    special("__LINE__", PP_LINE);
    special("__FILE__", PP_FILE);
    special("__TIMESTAMP__", PP_TIMESTAMP);
    // The clock is read once, so __DATE__ and __TIME__ are ordinary object-like macros that agree
    // with each other and stay the same for the whole run.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto object = [](const char* name, const std::string& body) {
        PpMacro* m = pp_define_or_delete(name, false);
        m->nargs = PP_OBJECT;
        m->body = body;
        m->has_body = true;
        m->def_file = "(predefined macro)";
    };
    object("__DATE__", format("\"%s %2d %04d\"", months[tm.tm_mon % 12], tm.tm_mday, tm.tm_year + 1900));
    object("__TIME__", format("\"%02d:%02d:%02d\"", tm.tm_hour, tm.tm_min, tm.tm_sec));
}

void pp_define_option(const std::string& option)
{
    std::string text = option;
    pp_replace_trigraphs(text, "option -D ", 0);
    // cplusplus may itself come from -D__cplusplus, so digraphs are replaced only in the -D
    // options handled after that one.
    if (g_pp.cplusplus && !g_pp.no_digraph) {
        bool in_comment = false;
        pp_replace_digraphs(text, in_comment, "option -D ", 0);
    }
    if (text.empty() || !pp_is_letter(static_cast<unsigned char>(text[0])))
        pp_fatal("identifier needed for -D in \"%s\"", text);
    // The first = splits the option: A=b=c defines A as b=c. Without any = the value is 1, and A=
    // gives an empty body.
    std::size_t eq = text.find('=');
    std::string name = text.substr(0, eq);
    // A parenthesis fails this test, so F(x)=x is refused and -D makes object-like macros only.
    for (char ch : name)
        if (!is_ident_char(static_cast<unsigned char>(ch))) pp_fatal("incorrect identifier for -D in \"%s\"", text);
    std::string value = eq == std::string::npos ? "1" : text.substr(eq + 1);
    if (!pp_may_define(name)) return;
    // A repeated -D overwrites the earlier value without the warning that #define gives.
    PpMacro* m = pp_define_or_delete(name, false);
    m->nargs = PP_OBJECT;
    m->variadic = false;
    m->body = encode_value(value, name);
    m->has_body = !m->body.empty();
    m->def_file = "(user defined macro)";
    m->def_line = 0;
    // Some names also switch the preprocessor's own behaviour: gnu lets pp_do_define accept "..."
    // and retry_83 gives pp_do_include its second search. pp_undef_option deletes the macro but
    // does not reset these flags.
    if (name == "__GNUC__") {
        g_pp.gnu = true;
        g_pp.once_allowed = true;
    } else if (name == "_MSC_VER") {
        if (std::atol(value.c_str()) > 1000) g_pp.once_allowed = true;
    } else if (name == "__PRAGMA_ONCE__") {
        g_pp.pragma_once_defined = true;
    } else if (name == "__8P3__") {
        g_pp.retry_83 = true;
    } else if (name == "__cplusplus") {
        // 1 of old and 199711L to 202002L and on of the standards: any number but 0.
        g_pp.cplusplus = !value.empty() && value[0] >= '1' && value[0] <= '9';
    }
}

void pp_undef_option(const std::string& name)
{
    if (!pp_lookup(name)) {
        pp_warning("'%s' wasn't defined, can't undefine", name);
        return;
    }
    if (pp_may_define(name)) pp_define_or_delete(name, true);
}

// ---- #define and #undef ----

void pp_do_define()
{
    int c = pp_skip_blanks();
    if (!pp_is_letter(c)) {
        // c goes back first: if it is the newline, pp_skip_line must find it here and not run
        // through the following line. The newline is then returned, so this path leaves the line
        // end unread just as a good definition does.
        pp_unget(c);
        if (c == '\n' || c == 0) pp_error_num("#define syntax error at or near line %d", g_pp.line);
        else pp_error("#define syntax error", "");
        if (pp_skip_line()) pp_unget('\n');
        return;
    }
    std::string name = read_ident(c);
    if (name.size() >= kPpWorkSize) pp_fatal("work buffer overflow: %s", name);
    std::vector<std::string> params;
    int nargs = PP_OBJECT;
    bool variadic = false;
    // Read without skipping blanks, because only a parenthesis touching the name starts a
    // parameter list: F(x) has a parameter, while F (x) is object-like with the body (x).
    c = pp_get_char();
    auto syntax_error = [&]() {
        pp_unget(c);
        if (c == '\n' || c == 0) pp_error_num("#define syntax error at or near line %d", g_pp.line);
        else pp_error("#define syntax error", "");
        if (pp_skip_line()) pp_unget('\n');
    };
    auto read_dots = [&]() {
        // c is the first '.'; true when "..." follows.
        if (pp_get_char() != '.' || pp_get_char() != '.') return false;
        return true;
    };
    if (c == '(') {
        c = pp_skip_blanks();
        if (c != ')') {
            for (;;) {
                if (pp_is_letter(c)) {
                    std::string p = read_ident(c);
                    if (params.size() == static_cast<std::size_t>(kPpMaxParams)) pp_fatal("too many arguments for macro", "");
                    params.push_back(p);
                    c = pp_skip_blanks();
                    // The named form, as in args..., keeps the parameter's own name; a bare "..."
                    // below is stored as __VA_ARGS__.
                    if (c == '.' && g_pp.gnu) {
                        if (!read_dots()) return syntax_error();
                        variadic = true;
                        c = pp_skip_blanks();
                    }
                } else if (c == '.' && g_pp.gnu) {
                    if (!read_dots()) return syntax_error();
                    if (params.size() == static_cast<std::size_t>(kPpMaxParams)) pp_fatal("too many arguments for macro", "");
                    params.emplace_back("__VA_ARGS__");
                    variadic = true;
                    c = pp_skip_blanks();
                } else {
                    return syntax_error();
                }
                if (c == ')') break;
                // Nothing but the closing parenthesis may follow the variadic parameter.
                if (c != ',' || variadic) return syntax_error();
                // A name or dots must come next: in (a,) the parenthesis ends up in the syntax
                // error branch.
                c = pp_skip_blanks();
            }
        }
        // F() gives 0 and not PP_OBJECT, so its uses still need their parentheses.
        nargs = static_cast<int>(params.size());
        c = pp_get_char();
    }
    while (pp_is_blank(c)) c = pp_get_char();

    std::string body;
    auto param_index = [&](const std::string& word) {
        for (std::size_t i = 0; i < params.size(); ++i)
            if (params[i] == word) return static_cast<int>(i);
        return -1;
    };
    // For ADD(a,b) the text a+b is stored as PP_PARAM 0x40 + PP_PARAM 0x41. Parameters are looked
    // up first, so one that shares the macro's name is still replaced.
    auto add_word = [&](const std::string& word) {
        int idx = param_index(word);
        if (idx >= 0) {
            body.push_back(static_cast<char>(PP_PARAM));
            // With at most 31 parameters the highest code is 0x40 + 30 = 0x5E, which can never be
            // mistaken for the second byte of a doubled PP_PARAM.
            body.push_back(static_cast<char>(PP_PARAM_BASE + idx));
        } else {
            if (word == name) body.push_back(static_cast<char>(PP_OWN_NAME));
            body += word;
        }
    };
    while (c != '\n' && c != 0) {
        if (c == '#') {
            int n = pp_get_char();
            if (n == '#') {
                // Trimmed before the test, so that blanks alone in front of ## count as the start
                // of the definition.
                trim_right_blanks(body);
                if (body.empty()) definition_fault("## operator at start of macro definition '%s'", name);
                body.push_back(static_cast<char>(PP_PASTE));
                c = pp_skip_blanks();
                if (c == '\n' || c == 0) definition_fault("## operator at end of macro definition '%s'", name);
                continue;
            }
            // Only function-like macros stringize. In an object-like body # is plain text, and the
            // character after it is handled by the next pass.
            if (nargs >= 0) {
                pp_unget(n);
                c = pp_skip_blanks();
                std::string word;
                if (pp_is_letter(c)) word = read_ident(c);
                if (!word.empty() && param_index(word) >= 0) {
                    body.push_back(static_cast<char>(PP_STRINGIZE));
                    add_word(word);
                    c = pp_get_char();
                    continue;
                }
                definition_fault("error in macro '%s', stringizing # on nonformal argument", name);
                // Reached only when the fault was just a warning: the # stays as text and the word
                // after it is added like any other.
                body.push_back('#');
                if (!word.empty()) {
                    add_word(word);
                    c = pp_get_char();
                }
                continue;
            }
            body.push_back('#');
            c = n;
            continue;
        }
        if (pp_is_letter(c)) {
            add_word(read_ident(c));
            c = pp_get_char();
        } else if (pp_is_digit(c)) {
            // Copied whole so that its letters are not looked up: in 1e+5 the e must not be
            // replaced by a parameter called e.
            std::string num;
            c = pp_copy_number(c, num);
            body += num;
        } else if (c == '"' || c == '\'') {
            std::string lit;
            pp_copy_literal(c, lit, true);
            // Names inside a literal are not compared with the parameters; body_byte only keeps
            // its bytes from acting as markers.
            for (char ch : lit) body_byte(body, static_cast<unsigned char>(ch));
            c = pp_get_char();
        } else if (pp_is_blank(c)) {
            // Each run of blanks is stored as one space, so two definitions that differ only in
            // the width of their spacing compare equal below.
            body.push_back(' ');
            c = pp_skip_blanks();
        } else if (c == '\\') {
            body.push_back('\\');
            c = pp_get_char();
            if (c != '\n' && c != 0) {
                body_byte(body, c);
                c = pp_get_char();
            }
        } else {
            body_byte(body, c);
            c = pp_get_char();
        }
        if (body.size() >= kPpWorkSize) pp_fatal("work buffer overflow: %s", name);
    }
    // The line end is left for the caller to read.
    pp_unget(c);
    if (!body.empty() && body.back() == ' ') body.pop_back();
    // Tested only after the whole line was read, so a protected name still has its syntax checked
    // and its text consumed.
    if (!pp_may_define(name)) return;

    PpMacro* old = pp_lookup(name);
    PpInputFrame* ff = pp_file_frame();
    std::string here = g_pp.current_entry ? g_pp.current_entry->name
                                          : (ff ? ff->filename : std::string("(predefined macro)"));
    if (old) {
        // The encoded bodies are compared, so renaming a parameter is no difference: F(a) a and
        // F(b) b are stored alike.
        bool differs = old->has_body != !body.empty() || old->body != body;
        if (differs) {
            pp_warning("redefining defined macro '%s'", name);
            if (!g_pp.silent)
                msg_print_text(format("previously defined in '%s' (%u)\n", old->def_file.c_str(), old->def_line));
        }
    }
    // An existing entry is refilled in place, which keeps pointers to it valid. The new definition
    // wins whether or not a warning was given.
    PpMacro* m = old ? old : pp_define_or_delete(name, false);
    m->body = std::move(body);
    m->has_body = !m->body.empty();
    m->nargs = nargs;
    m->variadic = variadic;
    m->def_file = here;
    m->def_line = g_pp.line;
}

void pp_do_undef()
{
    int c = pp_skip_blanks();
    if (!pp_is_letter(c)) {
        pp_unget(c);
        if (c == '\n' || c == 0) pp_error_num("illegal/missing #undef argument at or near line %d", g_pp.line);
        else pp_error("illegal/missing #undef argument", "");
        if (pp_skip_line()) pp_unget('\n');
        return;
    }
    std::string name = read_ident(c);
    // A name without a macro is accepted silently, and whatever follows it on the line is left
    // unread.
    if (pp_may_define(name)) pp_define_or_delete(name, true);
}

// ---- expansion ----

PpMacro* pp_macro_to_expand(const std::string& name, bool own_marked)
{
    if (own_marked) return nullptr;
    PpMacro* m = pp_lookup(name);
    if (!m) return nullptr;
    // All frames are searched, not just the top one, because the argument may have been passed on
    // through further macros.
    for (const auto& f : g_pp.frames)
        if (f->kind == PpFrameKind::macro && f->arg_flag && f->filename == name) return nullptr;
    return m;
}

bool pp_expand_macro(PpMacro* m)
{
    // Count 0 means that this is the outermost call; its name is kept in case the cap is reached
    // further in.
    if (g_pp.recursion == 0) {
        g_pp.outer_name = m->name;
        g_pp.outer_call.clear();
    }
    ++g_pp.recursion;
    if (g_pp.recursion >= kPpRecursionCap) {
        // Runaway expansion: the rest of it goes, the outermost call is written as it stood.
        while (!g_pp.frames.empty() && g_pp.frames.back()->kind != PpFrameKind::file) pp_pop_frame();
        g_pp.last_frame = pp_current();
        g_pp.recursion = 0;
        // With A defined as B and B as A, the chain ends at the cap and A is written, followed by
        // a space. Inside a directive nothing is written. The result is true, so the caller does
        // not write the name a second time.
        if (!g_pp.in_directive) pp_out(g_pp.outer_name + " " + g_pp.outer_call);
        return true;
    }
    PpInputFrame* ff = pp_file_frame();
    // The special kinds push their text as input instead of writing it, so that directives can
    // read it too. Object-like and function-like macros fall through to the body expansion.
    switch (m->nargs) {
    case PP_FILE:
        pp_push_text(quoted_name(ff ? pp_frame_name(ff) : std::string()), m->name);
        return true;
    case PP_LINE:
        pp_push_text(format("%u", g_pp.line), m->name);
        return true;
    case PP_INCLUDE_LEVEL:
        pp_push_text(format("%d", g_pp.include_level), m->name);
        return true;
    case PP_TIMESTAMP: {
        std::string stamp = "\"??? ??? ?? ??:??:?? ????\"";
        struct stat st{};
        // This is the file's modification time, looked up under its nominal name, so a #line name
        // decides which file is asked. If that fails, the question marks stay.
        if (ff && ::stat(pp_frame_name(ff).c_str(), &st) == 0) {
            std::tm tm{};
            localtime_r(&st.st_mtime, &tm);
            char buf[64];
            if (std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &tm)) stamp = format("\"%s\"", buf);
        }
        pp_push_text(stamp, m->name);
        return true;
    }
    default:
        break;
    }
    std::vector<std::string> args;
    if (m->nargs >= 0) {
        // A function-like name needs its '(': blanks and line ends before it are skipped.
        int c = pp_get_char();
        int newlines = 0;
        // In a directive the search stops at the line end: a name that ends an #if line must not
        // take a parenthesis from the next line.
        while (pp_is_blank(c) || (c == '\n' && !g_pp.in_directive)) {
            if (c == '\n') ++newlines;
            c = pp_get_char();
        }
        if (c != '(') {
            // Characters given back are read in reverse order, so c goes first and the newline
            // after it. Only one newline is returned however many were passed, and with more than
            // one the output is out of step.
            pp_unget(c);
            if (newlines > 0) {
                pp_unget('\n');
                if (newlines > 1) g_pp.out_of_step = true;
            }
            // Nothing was pushed, so the count is taken back; false tells the caller to write the
            // name itself.
            if (--g_pp.recursion < 0) g_pp.recursion = 0;
            return false;
        }
        if (newlines > 0) g_pp.out_of_step = true;
        if (!collect_args(m, args)) {
            if (--g_pp.recursion < 0) g_pp.recursion = 0;
            // The fault was already reported and the call's text is used up, so this counts as
            // handled and the name is not written.
            return true;
        }
        // Only the outermost call is saved, rebuilt from its trimmed arguments as (a,b), for the
        // text written at the cap.
        if (g_pp.recursion == 1) {
            std::string call = "(";
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (i) call += ',';
                call += args[i];
            }
            g_pp.outer_call = call + ")";
        }
    }
    expand_body(m, args);
    return true;
}

int pp_expand_identifier(int c)
{
    bool own = false;
    if (c == PP_OWN_NAME) {
        own = true;
        c = pp_get_char();
        // A mark with no name after it is dropped, and the character that follows is handed on.
        if (!pp_is_letter(c)) return c;
    }
    PpInputFrame* cur = pp_current();
    // A name read directly from a file belongs to no running expansion, so the count starts again.
    // The frame is looked at before the rest of the name is read.
    if (cur && cur->kind == PpFrameKind::file) g_pp.recursion = 0;
    std::string name = read_ident(c);
    PpMacro* m = pp_macro_to_expand(name, own);
    // Only an unexpanded name is written here; an expansion comes back through pp_get_char as the
    // next input.
    if (!m || !pp_expand_macro(m)) pp_out(name);
    return pp_get_char();
}
