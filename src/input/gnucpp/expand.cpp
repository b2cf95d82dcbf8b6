// Macro expansion of the GNU-derived preprocessor: argument collection, substitution with
// `#` and `##`, the new input level that the scanner rescans, and the built-in symbols.
#include <cstring>
#include <string>
#include <vector>

#include "input/gnucpp/gcpp_internal.h"

namespace {

// An argument is kept in two forms because `#`, `##` and traditional mode substitute the text as
// written, while a plain use takes the expanded text. `expanded` is filled at the first plain use
// and stays empty if there is none.
struct MacroArg {
    std::string raw;       // as written, comments and backslash-newlines removed
    std::string expanded;  // fully macro-expanded, with the internal marks
    bool have_expanded = false;
};

// Macro and temporary levels have a null `fname` and are passed over, so a symbol met deep inside
// an expansion still gets the name and line of the file being read. Null means that no file is
// open.
GcppFileBuffer* innermost_file_level()
{
    for (int i = g_gcpp_indepth; i >= 0; --i)
        if (g_gcpp_instack[i].fname) return &g_gcpp_instack[i];
    return nullptr;
}

// Leaves the innermost level, which is a macro expansion whose text is used up.
void pop_macro_level()
{
    // The text of the level is freed here, so pointers into it are dead after the call. Callers
    // have to take the level, position and limit again from the stack.
    GcppFileBuffer* ip = &g_gcpp_instack[g_gcpp_indepth];
    // Leaving the expansion makes the macro's name expandable again. The type is put back only if
    // it is still GCPP_T_DISABLED; a node that has changed its type meanwhile is left as it is.
    if (ip->macro && ip->macro->type == GCPP_T_DISABLED) ip->macro->type = GCPP_T_MACRO;
    if (ip->free_ptr) xmem_free(ip->free_ptr);
    *ip = GcppFileBuffer{};
    --g_gcpp_indepth;
}

// Collects one argument from the input stack into `arg`. `term` receives the character that
// ended it (',' or ')'), 0 when the input ran out. Returns an error text or null.
const char* macarg(MacroArg& arg, bool rest_args, char* term)
{
    // Commas and closing parentheses count only at depth 0. For `f((a,b),c)` the inner `(` raises
    // the depth to 1, so the first comma is copied; the second one, back at depth 0, ends the
    // argument `(a,b)`.
    int depth = 0;
    *term = 0;
    for (;;) {
        // Taken anew on each round, because an argument may begin in one level and end in an outer
        // one after pop_macro_level has removed the first.
        GcppFileBuffer* ip = &g_gcpp_instack[g_gcpp_indepth];
        GcppUchar* bp = ip->bufp;
        GcppUchar* limit = ip->buf + ip->length;
        // Only a level with a file name has source lines to count. Every place below that passes a
        // newline must count it, or later messages and `__LINE__` would be off.
        bool counts_lines = ip->fname != nullptr;
        while (bp < limit) {
            GcppUchar c = *bp;
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth == 0) {
                    // The position is stored behind the terminator before returning, so the next
                    // call, or the scanner after the last argument, goes on from there.
                    ip->bufp = bp + 1;
                    *term = ')';
                    return nullptr;
                }
                --depth;
            } else if (c == ',' && depth == 0 && !rest_args) {
                ip->bufp = bp + 1;
                *term = ',';
                return nullptr;
            } else if (c == '\n') {
                // In a macro level a newline followed by `-` or a blank is an internal mark and is
                // copied as a pair. In a file the same two bytes are a real line end and the start
                // of the next line.
                if (ip->macro && bp + 1 < limit && (bp[1] == '-' || bp[1] == ' ')) {
                    arg.raw.append(reinterpret_cast<const char*>(bp), 2);
                    bp += 2;
                    continue;
                }
                if (counts_lines) ++ip->lineno;
                arg.raw += ' ';
                ++bp;
                continue;
            } else if (c == '\\' && bp + 1 < limit && bp[1] == '\n') {
                // A spliced line adds no blank, so a name broken over two lines becomes one again:
                // `ab\` followed by `cd` is collected as `abcd`.
                if (counts_lines) ++ip->lineno;
                bp += 2;
                continue;
            } else if (c == '/' && bp + 1 < limit && bp[1] == '*') {
                bp += 2;
                while (bp < limit && !(bp[0] == '*' && bp + 1 < limit && bp[1] == '/')) {
                    if (*bp == '\n' && counts_lines) ++ip->lineno;
                    ++bp;
                }
                bp = bp < limit ? bp + 2 : limit;
                if (!g_gcpp_opt.traditional) arg.raw += ' ';
                continue;
            } else if (c == '/' && bp + 1 < limit && bp[1] == '/' && g_gcpp_opt.cplusplus_comments) {
                while (bp < limit && *bp != '\n') {
                    // A backslash-newline continues a `//` comment on the next line. The newline
                    // that does end the comment is not consumed here; the main loop counts it.
                    if (*bp == '\\' && bp + 1 < limit && bp[1] == '\n') {
                        if (counts_lines) ++ip->lineno;
                        ++bp;
                    }
                    ++bp;
                }
                arg.raw += ' ';
                continue;
            } else if (c == '"' || c == '\'') {
                // A literal is copied whole; only its backslash-newlines go.
                arg.raw += static_cast<char>(*bp++);
                while (bp < limit && *bp != c) {
                    if (*bp == '\\' && bp + 1 < limit) {
                        if (bp[1] == '\n') {
                            if (counts_lines) ++ip->lineno;
                            bp += 2;
                            continue;
                        }
                        // The backslash is copied here and the character after it below, without
                        // being compared with the quote, so `\"` does not end a string.
                        arg.raw += static_cast<char>(*bp++);
                    } else if (*bp == '\n') {
                        if (counts_lines) ++ip->lineno;
                    }
                    arg.raw += static_cast<char>(*bp++);
                }
                if (bp < limit) arg.raw += static_cast<char>(*bp++);
                continue;
            }
            arg.raw += static_cast<char>(c);
            ++bp;
        }
        // Marks the text as used up. If the level is a file or a temporary buffer the call cannot
        // continue outside it, and this is the error. With `#define g f(1` and the input `g ,2)`,
        // the level of `g` ends inside the first argument, is popped, and the comma is found in
        // the file.
        ip->bufp = limit;
        // This level ends inside the argument: a macro level is left and collection goes on.
        if (!ip->macro || g_gcpp_indepth <= 0) return "unterminated macro call";
        pop_macro_level();
    }
}

// Tells an empty argument from a real one. Both kinds of internal mark count as nothing, so an
// argument that came from an empty expansion is empty too.
bool only_space(const std::string& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<GcppUchar>(s[i]);
        if (c == '\n' && i + 1 < s.size()) {
            ++i;
            if (s[i] != ' ' && s[i] != '-') return false;
            continue;
        }
        if (!g_gcpp_is_space[c]) return false;
    }
    return true;
}

// The raw argument as a string literal: white space runs become one blank, the internal marks
// go, and quotes and backslashes of literals inside are escaped.
std::string stringify(const std::string& raw)
{
    std::string out = "\"";
    bool pending_space = false;
    char in_literal = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Outside a literal a backslash is copied singly; inside one it is doubled. The argument
        // `"a\n"` becomes `"\"a\\n\""`, which prints as the source spelled it.
        char c = raw[i];
        if (!in_literal) {
            // The marks are token boundaries, not white space: `vers2` and `.h` from two
            // expansions stringify as "vers2.h".
            if (c == '\n' && i + 1 < raw.size() && (raw[i + 1] == '-' || raw[i + 1] == ' ')) {
                ++i;
                continue;
            }
            if (g_gcpp_is_space[static_cast<GcppUchar>(c)]) {
                pending_space = true;
                continue;
            }
            // A blank is written only when another character follows it and something stands
            // before it, since `out` already holds the opening quote. Leading and trailing white
            // space thus disappears without a separate trim.
            if (pending_space && out.size() > 1) out += ' ';
            pending_space = false;
            if (c == '"' || c == '\'') in_literal = c;
            out += c == '"' ? "\\\"" : std::string(1, c);
            continue;
        }
        // The escaped character is consumed together with its backslash, so an escaped quote
        // cannot be taken for the end of the literal.
        if (c == '\\' && i + 1 < raw.size()) {
            out += "\\\\";
            char n = raw[++i];
            if (n == '"') out += "\\\"";
            else if (n == '\\') out += "\\\\";
            else out += n;
            continue;
        }
        if (c == in_literal) in_literal = 0;
        out += c == '"' ? "\\\"" : std::string(1, c);
    }
    out += '"';
    return out;
}

// A raw argument beside `##`: white space and token-boundary marks at its ends removed; with
// `paste_front` also the no-expansion mark of its first name, which the paste makes a new token.
std::string trimmed(const std::string& raw, bool paste_front)
{
    // The kept text is the range from `b` up to but not including `e`. Both loops repeat because
    // blanks and marks can alternate at an end.
    std::size_t b = 0, e = raw.size();
    for (;;) {
        if (b < e && g_gcpp_is_space[static_cast<GcppUchar>(raw[b])] && raw[b] != '\n') ++b;
        else if (b + 1 < e && raw[b] == '\n' && (raw[b + 1] == ' ' || (paste_front && raw[b + 1] == '-'))) b += 2;
        else break;
    }
    for (;;) {
        // A blank that follows a newline is the second half of a mark. It must go together with
        // that newline, or a bare newline would be left at the end.
        if (e > b && g_gcpp_is_space[static_cast<GcppUchar>(raw[e - 1])] &&
            !(e >= 2 && raw[e - 2] == '\n' && raw[e - 1] == ' '))
            --e;
        else if (e >= b + 2 && raw[e - 2] == '\n' && raw[e - 1] == ' ') e -= 2;
        else break;
    }
    return raw.substr(b, e - b);
}

// Appends the expanded argument TEXT as it is substituted: the white space at its ends is not
// part of it (C90 6.8.3), so that a later stringizing of the result has no blank there. Where
// there was some, a token-boundary mark stands instead, which keeps the tokens beside it apart.
void append_without_edge_blanks(std::string& out, const std::string& text)
{
    // A newline is never taken for an edge blank, because in expanded text it can begin a mark.
    // With ` a ` as input, `a` is appended with a "\n " mark on each side.
    auto hor = [&text](std::size_t i) {
        auto c = static_cast<GcppUchar>(text[i]);
        return c != '\n' && g_gcpp_is_space[c];
    };
    std::size_t b = 0, e = text.size();
    while (b < e && hor(b)) ++b;
    // A blank right after a newline is the second byte of a mark, and stays.
    while (e > b && hor(e - 1) && !(e - 1 > b && text[e - 2] == '\n')) --e;
    // An argument of white space alone still leaves one mark, so the tokens around it stay apart.
    // A wholly empty one adds nothing.
    if (b == e) {
        if (!text.empty()) out += "\n ";
        return;
    }
    if (b > 0) out += "\n ";
    out.append(text, b, e - b);
    if (e < text.size()) out += "\n ";
}

// Runs the scanner over the text in a level of its own. Marks are requested in the output, so a
// name that was barred from expansion here stays barred when the result is rescanned.
std::string expand_text(const std::string& text)
{
    auto* start = reinterpret_cast<const GcppUchar*>(text.data());
    GcppFileBuffer obuf = gcpp_expand_to_temp_buffer(start, start + text.size(), 1, 0);
    std::string out;
    if (obuf.buf) {
        // In an output buffer `length` is the allocated size, so the amount of text is the
        // distance from `buf` to the write position. The buffer is ours to free once copied.
        out.assign(reinterpret_cast<const char*>(obuf.buf), static_cast<std::size_t>(obuf.bufp - obuf.buf));
        xmem_free(obuf.buf);
    }
    return out;
}

// Appends without a terminating zero. `op->bufp` is read only after the buffer has been grown, so
// a block that moves does no harm.
void put(GcppFileBuffer* op, const std::string& text)
{
    gcpp_grow_outbuf(op, static_cast<int>(text.size()) + 1);
    std::memcpy(op->bufp, text.data(), text.size());
    op->bufp += text.size();
}

// A file name quoted as in the line markers.
std::string quoted_name(const char* name)
{
    std::string out = "\"";
    // A null name gives an empty pair of quotes.
    for (const char* p = name ? name : ""; *p; ++p) {
        auto c = static_cast<GcppUchar>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            // Three octal digits are written even for small values, so a digit that follows in the
            // name cannot be read as part of the escape. Byte 0x0A becomes `\012`.
            out += format("\\%03o", c);
        }
    }
    out += '"';
    return out;
}

// Indexed by `tm_mon`, which counts from 0.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// Writes the value of a built-in symbol straight to `op`. Unlike a macro body it is not pushed as
// an input level, so the scanner does not read it again. The error paths return without writing
// anything.
static void gcpp_special_symbol(GcppHashNode* hp, GcppFileBuffer* op)
{
    GcppFileBuffer* ip = innermost_file_level();
    if (!ip) {
        gcpp_error("cccp error: not in any file?!");
        return;
    }
    std::string text;
    switch (hp->type) {
    case GCPP_T_FILE:
    case GCPP_T_BASE_FILE: {
        // The base file is always the bottom level of the stack. The nominal name is used for both
        // symbols, so a `#line` that renames the file shows here.
        const char* name = hp->type == GCPP_T_FILE ? ip->nominal_fname : g_gcpp_instack[0].nominal_fname;
        text = quoted_name(name);
        break;
    }
    case GCPP_T_INCLUDE_LEVEL: {
        int levels = 0;
        // Only levels with a file name count, and the main file itself is taken off. With a header
        // open inside the main file and a macro being expanded in it, two of three levels count
        // and the result is 1.
        for (int i = g_gcpp_indepth; i >= 0; --i)
            if (g_gcpp_instack[i].fname) ++levels;
        text = format("%d", levels - 1);
        break;
    }
    case GCPP_T_SIZE_TYPE: text = "long unsigned int"; break;
    case GCPP_T_PTRDIFF_TYPE: text = "long int"; break;
    case GCPP_T_WCHAR_TYPE: text = g_gcpp_wchar_type; break;
    case GCPP_T_USER_LABEL_PREFIX_TYPE: text = "_"; break;
    case GCPP_T_REGISTER_PREFIX_TYPE:
    case GCPP_T_IMMEDIATE_PREFIX_TYPE: break;
    case GCPP_T_CONST: text = hp->value.cpval ? hp->value.cpval : ""; break;
    case GCPP_T_SPECLINE: text = format("%u", ip->lineno); break;
    case GCPP_T_DATE:
    case GCPP_T_TIME: {
        const std::tm* t = gcpp_timestamp();
        // `%2d` pads a one-digit day with a blank, as the C standard wants for `__DATE__`;
        // `tm_year` counts from 1900.
        if (hp->type == GCPP_T_DATE)
            text = format("\"%s %2d %4d\"", kMonths[t->tm_mon], t->tm_mday, t->tm_year + 1900);
        else
            text = format("\"%02d:%02d:%02d\"", t->tm_hour, t->tm_min, t->tm_sec);
        break;
    }
    case GCPP_T_SPEC_DEFINED: {
        // The name after `defined`, with or without parentheses, at the innermost level.
        GcppFileBuffer* in = &g_gcpp_instack[g_gcpp_indepth];
        // The operand is taken directly from the input, before the scanner can see it, because a
        // macro name after `defined` must not be expanded.
        GcppUchar* bp = in->bufp;
        GcppUchar* limit = in->buf + in->length;
        auto skip_space = [&]() {
            for (;;) {
                if (bp < limit && g_gcpp_is_hor_space[*bp]) ++bp;
                else if (bp + 1 < limit && bp[0] == '\n' && (bp[1] == ' ' || bp[1] == '-')) bp += 2;
                else break;
            }
        };
        skip_space();
        bool paren = false;
        if (bp < limit && *bp == '(') {
            paren = true;
            ++bp;
            skip_space();
        }
        GcppUchar* name = bp;
        while (bp < limit && g_gcpp_is_idchar[*bp]) ++bp;
        if (bp == name || !g_gcpp_is_idstart[*name]) {
            gcpp_error("`defined' without an identifier");
            in->bufp = bp;
            return;
        }
        GcppHashNode* found = gcpp_lookup(name, static_cast<int>(bp - name), -1);
        // Any entry of the table counts as defined, built-in symbols and a macro under expansion
        // included. The blanks keep the digit from joining its neighbours.
        text = found ? " 1 " : " 0 ";
        if (g_gcpp_pcp_outfile) {
            // Built-in symbols give 1 but leave no line in this output; only real macros and
            // undefined names do.
            if (found && (found->type == GCPP_T_MACRO || found->type == GCPP_T_DISABLED)) {
                std::fprintf(g_gcpp_pcp_outfile, "#define %s\n", reinterpret_cast<const char*>(found->name));
            } else if (!found) {
                std::fprintf(g_gcpp_pcp_outfile, "#undef %.*s\n", static_cast<int>(bp - name),
                             reinterpret_cast<const char*>(name));
            }
        }
        if (paren) {
            skip_space();
            if (bp < limit && *bp == ')') ++bp;
            else gcpp_error("`defined' without an identifier");
        }
        // Moves the level past the operand, so the scanner does not read the name again.
        in->bufp = bp;
        break;
    }
    default:
        gcpp_error("cccp error: invalid special hash type");
        gcpp_fancy_abort();
    }
    put(op, text);
}

// For a real macro nothing is written to `op`: the substituted body becomes a new input level and
// the scanner reads it next. `op` is used only for the built-in symbols. On an error no level is
// pushed.
void gcpp_expand_macro(GcppHashNode* hp, GcppFileBuffer* op)
{
    // The last usable index is GCPP_INPUT_STACK_MAX - 1, which is 399, so at that depth there is
    // no slot left for another level.
    if (g_gcpp_indepth >= GCPP_INPUT_STACK_MAX - 1) {
        gcpp_error_too_deep();
        return;
    }
    if (hp->type != GCPP_T_MACRO) {
        gcpp_special_symbol(hp, op);
        return;
    }
    GcppDefinition* defn = hp->value.defn;
    int nargs = defn->nargs;
    std::vector<MacroArg> args;
    if (nargs >= 0) {
        // The scanner has read the "(": collect up to the matching ")".
        const char* err = nullptr;
        // Starting with a comma makes the loop run at least once, so `f()` first yields one empty
        // argument. Whether that counts is decided after the loop.
        char term = ',';
        int i = 0;
        while (term == ',') {
            args.emplace_back();
            // The last parameter of a variadic macro keeps its commas. With two parameters, `p(x,
            // a, b)` gives `x` and ` a, b`.
            bool rest = defn->rest_args && i == nargs - 1;
            err = macarg(args.back(), rest, &term);
            ++i;
            if (err) break;
        }
        if (err) {
            gcpp_error("%s", err);
            return;
        }
        int given = static_cast<int>(args.size());
        // One empty argument is no argument at all.
        if (given == 1 && only_space(args[0].raw) && nargs != 1) given = 0;
        bool ok = true;
        if (nargs == 0 && given > 0) {
            gcpp_error("arguments given to macro `%s'", reinterpret_cast<const char*>(hp->name));
            ok = false;
        } else if (given < nargs) {
            // A variadic macro may be called with its last argument left out altogether; the
            // resize below then supplies an empty one.
            bool omit_rest = defn->rest_args && given == nargs - 1;
            bool trad_empty = g_gcpp_opt.traditional && nargs == 1 && given == 0;
            if (!omit_rest && !trad_empty) {
                if (given == 0)
                    gcpp_error("macro `%s' used without args", reinterpret_cast<const char*>(hp->name));
                else if (given == 1)
                    gcpp_error("macro `%s' used with just one arg", reinterpret_cast<const char*>(hp->name));
                else
                    gcpp_error("macro `%s' used with only %d args", reinterpret_cast<const char*>(hp->name), given);
                ok = false;
            }
        } else if (given > nargs) {
            gcpp_error("macro `%s' used with too many (%d) args", reinterpret_cast<const char*>(hp->name), given);
            ok = false;
        }
        if (!ok) return;
        // From here on there is exactly one entry per parameter, so each `argno` of the pattern is
        // a valid index. The blank argument of a macro without parameters is dropped.
        args.resize(static_cast<std::size_t>(nargs > 0 ? nargs : 0));
    }

    const bool trad = g_gcpp_opt.traditional;
    std::string xbuf;
    // The marks at both ends keep the expansion from merging with the text around the call, so a
    // `-` before a macro that yields `-1` does not become `--`. Traditional mode has no such
    // marks.
    if (!trad) xbuf = "\n ";
    int offset = 0;
    // `expansion` holds only the literal text, and each node says how much of it precedes its
    // parameter. For a stored body `()+1` with `nchars` 1 and argument 7, `(` is copied, then `7`,
    // then the tail `)+1` after the loop.
    for (const GcppReflist* ap = defn->pattern; ap; ap = ap->next) {
        xbuf.append(reinterpret_cast<const char*>(defn->expansion + offset), static_cast<std::size_t>(ap->nchars));
        offset += ap->nchars;
        MacroArg& arg = args[static_cast<std::size_t>(ap->argno)];
        if (ap->stringify && !trad) {
            // Stringizing works on the raw text, so a macro name in the argument appears by its
            // name, not its value.
            xbuf += stringify(arg.raw);
        } else if (ap->raw_before || ap->raw_after || trad) {
            // A pasted operand is not expanded first. Its edges are trimmed because a blank or a
            // mark between the two halves would keep them from forming one token.
            std::string text = trad ? arg.raw : trimmed(arg.raw, ap->raw_before != 0);
            if (ap->raw_before && ap->rest_args && text.empty() && !trad) {
                // GNU: an empty variadic argument after ## takes the text before the ## back
                // to the previous white space with it (the comma of `fmt , ## args`).
                while (!xbuf.empty() && !g_gcpp_is_space[static_cast<GcppUchar>(xbuf.back())]) xbuf.pop_back();
            }
            xbuf += text;
        } else {
            // The expansion is done once and reused, however often the parameter occurs. The macro
            // itself is not yet disabled at this point, so in `f(f(1))` the inner call is expanded
            // as well.
            if (!arg.have_expanded) {
                arg.expanded = expand_text(arg.raw);
                arg.have_expanded = true;
            }
            append_without_edge_blanks(xbuf, arg.expanded);
        }
    }
    xbuf.append(reinterpret_cast<const char*>(defn->expansion + offset),
                static_cast<std::size_t>(defn->length - offset));
    if (!trad) xbuf += "\n ";

    if (g_gcpp_indepth >= GCPP_INPUT_STACK_MAX - 1) {
        gcpp_error_too_deep();
        return;
    }
    // One byte more than the text, for the zero that must follow the text of an input level;
    // `length` does not include it.
    auto* text = static_cast<GcppUchar*>(xmem_malloc(xbuf.size() + 1));
    std::memcpy(text, xbuf.data(), xbuf.size());
    text[xbuf.size()] = 0;
    GcppFileBuffer* ip2 = &g_gcpp_instack[++g_gcpp_indepth];
    *ip2 = GcppFileBuffer{};
    ip2->buf = ip2->bufp = text;
    // The level now owns the block. pop_macro_level, or whoever else leaves the level, frees it
    // through this pointer.
    ip2->free_ptr = text;
    ip2->length = static_cast<std::int32_t>(xbuf.size());
    ip2->macro = hp;
    ip2->if_stack = g_gcpp_if_stack;
    // Set last, after the arguments have been expanded. From now until the level is popped the
    // scanner leaves the name alone, which stops a macro that mentions itself from expanding
    // without end.
    hp->type = GCPP_T_DISABLED;
}

// Works in place and returns the new length. The write position never overtakes the read position,
// since a comment of two or more bytes shrinks to one blank and the rest is copied or dropped. No
// zero byte is written after the shortened text.
int gcpp_discard_comments(GcppUchar* start, int length, int newlines)
{
    GcppUchar* ibp = start;
    GcppUchar* limit = start + length;
    GcppUchar* obp = start;
    (void)newlines;
    while (ibp < limit) {
        GcppUchar c = *ibp++;
        if (c == '/' && ibp < limit && *ibp == '*') {
            ++ibp;
            while (ibp < limit && !(ibp[0] == '*' && ibp + 1 < limit && ibp[1] == '/')) ++ibp;
            // A comment that is not closed extends to the end of the text.
            ibp = ibp < limit ? ibp + 2 : limit;
            *obp++ = ' ';
        } else if (c == '/' && ibp < limit && *ibp == '/' && g_gcpp_opt.cplusplus_comments) {
            while (ibp < limit && *ibp != '\n') ++ibp;
            *obp++ = ' ';
        } else if (c == '"' || c == '\'') {
            *obp++ = c;
            while (ibp < limit && *ibp != c) {
                if (*ibp == '\\' && ibp + 1 < limit) *obp++ = *ibp++;
                *obp++ = *ibp++;
            }
            if (ibp < limit) *obp++ = *ibp++;
        } else if (c == '\\' && ibp < limit && *ibp == '\n') {
            ++ibp;
        } else {
            *obp++ = c;
        }
    }
    return static_cast<int>(obp - start);
}

// Also works in place. Each byte read yields one byte written, so the returned length equals the
// one given.
int gcpp_change_newlines(GcppUchar* start, int length)
{
    GcppUchar* ibp = start;
    GcppUchar* limit = start + length;
    GcppUchar* obp = start;
    while (ibp < limit) {
        GcppUchar c = *ibp++;
        if (c == '\n') {
            // A mark pair stays as it is; a real newline becomes a blank.
            if (ibp < limit && (*ibp == ' ' || *ibp == '-')) {
                *obp++ = c;
                *obp++ = *ibp++;
            } else {
                *obp++ = ' ';
            }
        } else if (c == '"' || c == '\'') {
            *obp++ = c;
            // Newlines inside a literal are kept, because the copy here does not look at them.
            while (ibp < limit && *ibp != c) {
                if (*ibp == '\\' && ibp + 1 < limit) *obp++ = *ibp++;
                *obp++ = *ibp++;
            }
            if (ibp < limit) *obp++ = *ibp++;
        } else {
            *obp++ = c;
        }
    }
    return static_cast<int>(obp - start);
}
