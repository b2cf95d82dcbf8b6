// #define and #undef of the GNU-derived preprocessor: parameter lists, the body with its
// parameter uses, `#` and `##`, redefinition checks and the pass-through of directives.
#include <cstring>
#include <string>
#include <vector>

#include "input/gnucpp/gcpp_internal.h"

namespace {

// Turns the text of a `#define` line into a macro definition and puts it in, or takes it out of,
// the name table. gcpp_do_define has the name and parameters parsed by gcpp_create_definition,
// which gives the rest of the line to collect_expansion. The result is literal text plus a list of
// parameter uses, each placed by the count of literal characters before it. An existing entry is
// checked with gcpp_compare_defs, then pointed at the new definition. Parameter names and the
// macro name stay pointers into the directive buffer, so that buffer must live until the entry is
// installed.
const GcppFileBuffer* innermost_file()
{
    // Levels without a file name are passed over, so a definition made inside one is recorded at
    // the line of the file around it.
    for (int i = g_gcpp_indepth; i >= 0; --i)
        if (g_gcpp_instack[i].fname) return &g_gcpp_instack[i];
    return nullptr;
}


// Makes a null-terminated copy on the xmem heap, so the definition no longer depends on the
// std::string the text was built in.
GcppUchar* registry_copy(const std::string& text)
{
    // The extra byte holds the terminator: gcpp_compare_defs runs strcmp on argnames, while the
    // expansion is measured by its length field.
    auto* p = static_cast<GcppUchar*>(xmem_malloc(text.size() + 1));
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    return p;
}

// One formal parameter while the directive is being parsed. The name points into the directive
// text and is not terminated, so it must be used together with length. rest marks a parameter
// written with a trailing `...`.
struct Param {
    const GcppUchar* name;
    int length;
    bool rest;
};

// The parameter that the identifier at p (length len) names, or -1.
int param_index(const std::vector<Param>& params, const GcppUchar* p, int len)
{
    // Length is compared first, so `ab` does not match a parameter `abc` and memcmp stays inside
    // both names.
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].length == len && std::memcmp(params[i].name, p, static_cast<std::size_t>(len)) == 0)
            return static_cast<int>(i);
    return -1;
}

// Length of the # or ## operator at p (1, 2 for `%:`, 2 or 4 for `##`/`%:%:`), 0 when none.
int sharp_at(const GcppUchar* p, const GcppUchar* limit, bool* twice)
{
    *twice = false;
    // n is the length of the first half. The second half is tested separately, so mixed spellings
    // work too: `#%:` gives 1 + 2 = 3. The digraph forms are not recognised in traditional mode.
    int n = 0;
    if (p < limit && *p == '#') n = 1;
    else if (!g_gcpp_opt.traditional && p + 1 < limit && p[0] == '%' && p[1] == ':') n = 2;
    if (!n) return 0;
    const GcppUchar* q = p + n;
    if (q < limit && *q == '#') {
        *twice = true;
        return n + 1;
    }
    if (!g_gcpp_opt.traditional && q + 1 < limit && q[0] == '%' && q[1] == ':') {
        *twice = true;
        return n + 2;
    }
    return n;
}

// Folds two facts about an operator into one code: whether it was spelled `%:`, and whether white
// space stood beside it. The code goes into the stringify, raw_before and raw_after fields, where
// gcpp_compare_defs tests it just for being nonzero.
int spelling_code(bool percent, bool white)
{
    if (percent) return white ? GCPP_WHITE_PERCENT_COLON_TOKEN : GCPP_PERCENT_COLON_TOKEN;
    return white ? GCPP_WHITE_SHARP_TOKEN : GCPP_SHARP_TOKEN;
}

}  // namespace

// Measures the name at symname and reports one that is empty, starts wrongly, is `defined`, or is
// the L prefix of a literal. The length is returned even after an error, so a caller that must
// reject the name has to test it again.
int gcpp_check_macro_name(const GcppUchar* symname, const char* usage)
{
    // No limit is passed in, so the scan relies on a character outside the identifier set
    // following the name.
    const GcppUchar* p = symname;
    while (g_gcpp_is_idchar[*p]) ++p;
    int sym_length = static_cast<int>(p - symname);
    if (sym_length == 0 || (sym_length == 1 && *symname == 'L' && (*p == '\'' || *p == '"'))) {
        gcpp_error("invalid %s name", usage);
    } else if (!g_gcpp_is_idstart[*symname] ||
               (sym_length == 7 && std::memcmp(symname, "defined", 7) == 0)) {
        gcpp_error("invalid %s name `%.*s'", usage, sym_length, reinterpret_cast<const char*>(symname));
    }
    return sym_length;
}

// The body [p, limit) of a macro with the given parameters (nargs -1: object-like).
static GcppDefinition* collect_expansion(const GcppUchar* p, const GcppUchar* limit, int nargs,
                                         const std::vector<Param>& params)
{
    while (p < limit && g_gcpp_is_space[*p]) ++p;
    while (limit > p && g_gcpp_is_space[limit[-1]]) --limit;

    // exp collects the body without its parameters. For parameters a and b, the body `(a)+b`
    // leaves `()+` here and two uses with nchars 1 and 2.
    std::string exp;
    std::vector<GcppReflist*> refs;
    std::size_t last_use_end = 0;  // expansion length at the last parameter use
    // Survives from a ## to the next token, where it becomes raw_before of a parameter or is
    // cleared by other text.
    int pending_paste = 0;         // ## seen, spelling code of it
    bool error = false;
    bool function_like = nargs >= 0;
    bool trad = g_gcpp_opt.traditional;

    // Records a parameter use at the current end of exp. Uses must be added in body order, because
    // nchars counts from the previous use and nothing stores an absolute offset.
    auto add_ref = [&](int argno, int stringify, int raw_before) {
        auto* ap = static_cast<GcppReflist*>(xmem_calloc(1, sizeof(GcppReflist)));
        ap->argno = argno;
        ap->stringify = stringify;
        ap->raw_before = raw_before;
        ap->rest_args = params[static_cast<std::size_t>(argno)].rest ? 1 : 0;
        ap->nchars = static_cast<std::int32_t>(exp.size() - last_use_end);
        last_use_end = exp.size();
        refs.push_back(ap);
    };

    bool twice = false;
    // A leading ## has no left operand. It has to be caught before the loop, which would take it
    // as an ordinary paste.
    if (!trad && sharp_at(p, limit, &twice) && twice) {
        gcpp_error("`##' at start of macro definition");
        error = true;
    }

    while (p < limit && !error) {
        GcppUchar c = *p;
        bool is_twice = false;
        int slen = trad ? 0 : sharp_at(p, limit, &is_twice);
        if (slen && is_twice) {
            bool percent = *p == '%';
            // The blank before the operator is noted now, because the loop below strips it from
            // exp.
            bool white = !exp.empty() && g_gcpp_is_space[static_cast<GcppUchar>(exp.back())];
            // Stripping stops at last_use_end, so text already counted in the nchars of an earlier
            // use is never removed.
            while (exp.size() > last_use_end && g_gcpp_is_space[static_cast<GcppUchar>(exp.back())])
                exp.pop_back();
            p += slen;
            if (p < limit && g_gcpp_is_space[*p]) white = true;
            while (p < limit && g_gcpp_is_space[*p]) ++p;
            // Trailing white space was trimmed on entry, so reaching the limit here means that ##
            // has no right operand.
            if (p >= limit) {
                gcpp_error("`##' at end of macro definition");
                error = true;
                break;
            }
            // With parameters a and b, the body `a ## b` ends with an empty exp and two uses of
            // nchars 0: the first gets raw_after and the second raw_before, both set to this code.
            // If literal text stands between the last use and the operator, raw_after stays zero.
            int code = spelling_code(percent, white);
            // A parameter right before the ## pastes raw.
            if (!refs.empty() && exp.size() == last_use_end) refs.back()->raw_after = code;
            pending_paste = code;
            continue;
        }
        // In an object-like macro a single # is no operator and falls through to be copied as an
        // ordinary character.
        if (slen && function_like) {
            // # before a parameter stringifies it.
            bool percent = *p == '%';
            const GcppUchar* q = p + slen;
            bool white = false;
            while (q < limit && g_gcpp_is_hor_space[*q]) {
                ++q;
                white = true;
            }
            const GcppUchar* id = q;
            while (q < limit && g_gcpp_is_idchar[*q]) ++q;
            int idlen = static_cast<int>(q - id);
            if (idlen == 0 || !g_gcpp_is_idstart[*id] || params.empty()) {
                gcpp_error("`#' operator is not followed by a macro argument name");
                error = true;
                break;
            }
            int argno = param_index(params, id, idlen);
            if (argno < 0) {
                gcpp_error("`#' operator should be followed by a macro argument name");
                error = true;
                break;
            }
            // The name has been consumed together with the operator, so this is one use marked for
            // stringifying. A ## just before the # is kept as raw_before.
            add_ref(argno, spelling_code(percent, white), pending_paste);
            pending_paste = 0;
            p = q;
            continue;
        }
        // A literal is taken whole, so a # or a parameter name inside it is not treated as an
        // operator or use by the main loop.
        if (c == '"' || c == '\'') {
            const GcppUchar* q = p + 1;
            while (q < limit && *q != c) {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the literal. An unterminated literal runs to the limit.
                if (*q == '\\' && q + 1 < limit) ++q;
                ++q;
            }
            if (q < limit) ++q;
            // Parameter names inside the literal: stringified in traditional mode.
            if (function_like && (trad || g_gcpp_opt.warn_traditional)) {
                // s searches for names while p marks the start of the text not yet copied. Both
                // move past a name that is replaced.
                const GcppUchar* s = p + 1;
                while (s < q) {
                    if (g_gcpp_is_idstart[*s]) {
                        const GcppUchar* e = s;
                        while (e < q && g_gcpp_is_idchar[*e]) ++e;
                        int argno = param_index(params, s, static_cast<int>(e - s));
                        if (argno >= 0) {
                            if (!trad) {
                                gcpp_warning("macro arg `%.*s' would be stringified with -traditional.",
                                             static_cast<int>(e - s), reinterpret_cast<const char*>(s));
                            } else {
                                gcpp_warning("macro argument `%.*s' is stringified.",
                                             static_cast<int>(e - s), reinterpret_cast<const char*>(s));
                                // Flushes the literal up to the name, then records the use there.
                                // stringify is 0 because the quotes already stand in exp around
                                // the argument. For `"x=a"` with parameter a, exp gets `"x=`, the
                                // use follows, and the closing quote is added by the append after
                                // the loop.
                                exp.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(s - p));
                                add_ref(argno, 0, 0);
                                p = e;
                            }
                        }
                        s = e;
                    } else {
                        if (*s == '\\' && s + 1 < q) ++s;
                        ++s;
                    }
                }
            }
            exp.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(q - p));
            p = q;
            pending_paste = 0;
            continue;
        }
        // The whole run is consumed at once. A run that begins with a character that cannot start
        // a name is copied unchanged, so a parameter name buried in it is not replaced.
        if (g_gcpp_is_idchar[c]) {
            const GcppUchar* q = p;
            while (q < limit && g_gcpp_is_idchar[*q]) ++q;
            int argno = function_like && g_gcpp_is_idstart[c]
                            ? param_index(params, p, static_cast<int>(q - p)) : -1;
            if (argno >= 0) {
                add_ref(argno, 0, pending_paste);
            } else {
                exp.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(q - p));
            }
            pending_paste = 0;
            p = q;
            continue;
        }
        if (c == '/' && p + 1 < limit && p[1] == '*') {
            // A comment left in the line counts as one blank.
            const GcppUchar* q = p + 2;
            while (q + 1 < limit && !(q[0] == '*' && q[1] == '/')) ++q;
            p = q + 1 < limit ? q + 2 : limit;
            if (!trad) exp += ' ';
            continue;
        }
        // A backslash-newline disappears without a blank, so the text on both sides is joined.
        if (c == '\\' && p + 1 < limit && p[1] == '\n') {
            p += 2;
            continue;
        }
        exp += static_cast<char>(c == '\n' ? ' ' : c);
        pending_paste = 0;
        ++p;
    }

    // Until the definition is built, the uses are owned by the local vector alone and must be
    // freed here. The null return tells the caller that an error was already reported.
    if (error) {
        for (GcppReflist* ap : refs) xmem_free(ap);
        return nullptr;
    }
    // The zeroed block leaves argnames, line, file and predefined unset; the callers fill them in.
    auto* defn = static_cast<GcppDefinition*>(xmem_calloc(1, sizeof(GcppDefinition)));
    defn->nargs = nargs;
    defn->length = static_cast<std::int32_t>(exp.size());
    defn->expansion = registry_copy(exp);
    // Chains the uses in body order, which readers of nchars depend on. Text after the last use
    // has no entry: it runs from the sum of all nchars up to length.
    for (std::size_t i = 0; i < refs.size(); ++i) refs[i]->next = i + 1 < refs.size() ? refs[i + 1] : nullptr;
    defn->pattern = refs.empty() ? nullptr : refs.front();
    defn->rest_args = !params.empty() && params.back().rest ? 1 : 0;
    return defn;
}

// Parses name, parameter list and body of one `#define`. On failure defn is null and the error has
// been reported. On success the caller gets the new definition and a symnam that points into buf.
static GcppCreatedDefinition gcpp_create_definition(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op)
{
    GcppCreatedDefinition result{};
    const GcppFileBuffer* ip = innermost_file();
    GcppLine line = ip ? ip->lineno : 0;
    const char* file = ip ? ip->nominal_fname : "";

    GcppUchar* bp = buf;
    while (bp < limit && g_gcpp_is_hor_space[*bp]) ++bp;
    GcppUchar* symname = bp;
    int sym_length = gcpp_check_macro_name(symname, "macro");
    bp += sym_length;
    // gcpp_check_macro_name only reports, so unusable names must be stopped here before anything
    // is allocated.
    if (sym_length == 0 || !g_gcpp_is_idstart[*symname] ||
        (sym_length == 7 && std::memcmp(symname, "defined", 7) == 0))
        return result;

    std::vector<Param> params;
    GcppDefinition* defn = nullptr;
    // The parenthesis must touch the name to open a parameter list. `f(x)` takes a parameter,
    // while `f (x)` is object-like with the body `(x)`.
    if (bp < limit && *bp == '(') {
        ++bp;
        while (bp < limit && g_gcpp_is_hor_space[*bp]) ++bp;
        bool ok = true;
        // An empty list is valid and gives nargs 0, which stays distinct from the -1 of an
        // object-like macro.
        if (bp < limit && *bp == ')') {
            ++bp;
        } else {
            for (;;) {
                while (bp < limit && g_gcpp_is_hor_space[*bp]) ++bp;
                if (bp >= limit || *bp == '\n') {
                    gcpp_error("unterminated parameter list in `#define'");
                    ok = false;
                    break;
                }
                // Just a pedantic diagnostic: unless something else is wrong, the extra parameter
                // is still accepted.
                if (!params.empty() && params.back().rest) {
                    gcpp_pedwarn("another parameter follows `%s'", "...");
                }
                if (!g_gcpp_is_idstart[*bp] && g_gcpp_is_idchar[*bp])
                    gcpp_pedwarn("invalid character in macro parameter name");
                Param prm{bp, 0, false};
                while (bp < limit && g_gcpp_is_idchar[*bp]) ++bp;
                prm.length = static_cast<int>(bp - prm.name);
                // `args...` gives the name `args` with rest set. A bare `...` leaves the length at
                // 0 and is rejected by the next test.
                if (limit - bp >= 3 && std::memcmp(bp, "...", 3) == 0) {
                    prm.rest = true;
                    bp += 3;
                }
                if (prm.length == 0) {
                    gcpp_error("badly punctuated parameter list in `#define'");
                    ok = false;
                    break;
                }
                // Names must be unique, since param_index returns the first match and a second
                // parameter of that name could never be reached.
                if (param_index(params, prm.name, prm.length) >= 0) {
                    gcpp_error("duplicate argument name `%.*s' in `#define'", prm.length,
                               reinterpret_cast<const char*>(prm.name));
                    ok = false;
                    break;
                }
                params.push_back(prm);
                while (bp < limit && g_gcpp_is_hor_space[*bp]) ++bp;
                if (bp >= limit || *bp == '\n') {
                    gcpp_error("unterminated parameter list in `#define'");
                    ok = false;
                    break;
                }
                if (*bp == ')') {
                    ++bp;
                    break;
                }
                if (*bp != ',') {
                    gcpp_error("badly punctuated parameter list in `#define'");
                    ok = false;
                    break;
                }
                ++bp;
            }
        }
        if (!ok) return result;
        defn = collect_expansion(bp, limit, static_cast<int>(params.size()), params);
        if (!defn) return result;
        // The names are joined in one fixed form, so `(a,b)` and `( a , b )` both store `a, b` and
        // compare equal on redefinition.
        std::string names;
        for (const Param& prm : params) {
            if (!names.empty()) names += ", ";
            names.append(reinterpret_cast<const char*>(prm.name), static_cast<std::size_t>(prm.length));
        }
        defn->argnames = registry_copy(names);
    } else {
        // The character after the name begins the body either way. Listed punctuation gets a plain
        // warning, anything else a pedantic one, which can count as an error.
        if (bp < limit && !g_gcpp_is_space[*bp]) {
            if (std::strchr("!\"#%&')*+,-./:;<=>?[\\]^{|}~", *bp))
                gcpp_warning("missing white space after `#define %.*s'", sym_length,
                             reinterpret_cast<const char*>(symname));
            else
                gcpp_pedwarn("missing white space after `#define %.*s'", sym_length,
                             reinterpret_cast<const char*>(symname));
        }
        defn = collect_expansion(bp, limit, -1, params);
        if (!defn) return result;
        defn->argnames = registry_copy("");
    }
    (void)op;
    // The file name is stored as a pointer, not copied, so it must outlive the definition: the
    // redefinition message prints it later.
    defn->line = line;
    defn->file = file;
    result.defn = defn;
    result.symnam = symname;
    result.length = sym_length;
    return result;
}

// Bodies are equal when they differ only in the amount of white space.
static bool bodies_differ(const GcppUchar* p1, const GcppUchar* e1, const GcppUchar* p2,
                          const GcppUchar* e2)
{
    while (p1 < e1 && g_gcpp_is_space[*p1]) ++p1;
    while (p2 < e2 && g_gcpp_is_space[*p2]) ++p2;
    // White space matches only white space at the same place. `a  + b` equals `a + b`, but `a+b`
    // differs because `+` meets a blank.
    while (p1 < e1 && p2 < e2) {
        if (g_gcpp_is_space[*p1] && g_gcpp_is_space[*p2]) {
            while (p1 < e1 && g_gcpp_is_space[*p1]) ++p1;
            while (p2 < e2 && g_gcpp_is_space[*p2]) ++p2;
        } else if (*p1 == *p2) {
            ++p1;
            ++p2;
        } else {
            return true;
        }
    }
    while (p1 < e1 && g_gcpp_is_space[*p1]) ++p1;
    while (p2 < e2 && g_gcpp_is_space[*p2]) ++p2;
    // Trailing white space has been skipped on both sides, so anything left belongs to the longer
    // body.
    return p1 != e1 || p2 != e2;
}

// Returns 0 when two definitions count as the same and 1 otherwise. Parameter names matter: `f(a)
// a` and `f(b) b` are different.
static int gcpp_compare_defs(const GcppDefinition* d1, const GcppDefinition* d2)
{
    if (d1->nargs != d2->nargs) return 1;
    if (d1->rest_args != d2->rest_args) return 1;
    if (std::strcmp(reinterpret_cast<const char*>(d1->argnames ? d1->argnames : reinterpret_cast<const GcppUchar*>("")),
                    reinterpret_cast<const char*>(d2->argnames ? d2->argnames : reinterpret_cast<const GcppUchar*>(""))) != 0)
        return 1;
    const GcppReflist* a1 = d1->pattern;
    const GcppReflist* a2 = d2->pattern;
    // The offsets advance separately, because matching pieces may have different lengths when
    // their white space differs.
    int off1 = 0, off2 = 0;
    for (; a1 && a2; a1 = a1->next, a2 = a2->next) {
        if (bodies_differ(d1->expansion + off1, d1->expansion + off1 + a1->nchars,
                          d2->expansion + off2, d2->expansion + off2 + a2->nchars))
            return 1;
        // The codes are compared as zero or nonzero, so `#` against `%:`, or blanks around the
        // operator, make no difference.
        if ((a1->stringify != 0) != (a2->stringify != 0) || (a1->raw_before != 0) != (a2->raw_before != 0) ||
            (a1->raw_after != 0) != (a2->raw_after != 0) || a1->argno != a2->argno)
            return 1;
        off1 += a1->nchars;
        off2 += a2->nchars;
    }
    if (a1 || a2) return 1;
    // Compares the text after the last use. An object-like macro has no uses, so this call
    // compares its whole body.
    return bodies_differ(d1->expansion + off1, d1->expansion + d1->length, d2->expansion + off2,
                         d2->expansion + d2->length) ? 1 : 0;
}

void gcpp_pass_thru_directive(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op,
                              const GcppDirective* keyword)
{
    if (!op || !keyword) return;
    int len = static_cast<int>(limit - buf);
    // Room for `#`, the keyword, a blank, the text and a newline. bufp is read again after this
    // call, because growing may move the buffer.
    gcpp_grow_outbuf(op, 1 + keyword->length + 1 + len + 1);
    *op->bufp++ = '#';
    std::memcpy(op->bufp, keyword->name, static_cast<std::size_t>(keyword->length));
    op->bufp += keyword->length;
    // A blank is added unless the text already starts with one, so the keyword does not run into
    // the name.
    if (len > 0 && buf[0] != ' ') *op->bufp++ = ' ';
    std::memcpy(op->bufp, buf, static_cast<std::size_t>(len));
    op->bufp += len;
    // Ends the output on exactly one line break, which the lineno increment below accounts for.
    if (len == 0 || limit[-1] != '\n') {
        *op->bufp++ = '\n';
    }
    ++op->lineno;
}

// Defines or redefines a macro. A null op marks a predefined one and suppresses all output of the
// directive. The result is always 0, even after an error.
int gcpp_do_define(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* keyword)
{
    // Runs before parsing, so with a pcp output file even a directive that is then rejected is
    // passed on.
    if (g_gcpp_pcp_outfile && op) gcpp_pass_thru_directive(buf, limit, op, keyword);
    GcppCreatedDefinition mdef = gcpp_create_definition(buf, limit, op);
    if (!mdef.defn) return 0;
    mdef.defn->predefined = op ? 0 : 1;
    // The same hash value serves the lookup and the later install, so the two must agree on name
    // and length.
    int hashcode = static_cast<int>(gcpp_hashf(mdef.symnam, mdef.length, GCPP_HASHSIZE));
    GcppHashNode* hp = gcpp_lookup(mdef.symnam, mdef.length, hashcode);
    // A redefinition passes silently over a PCSTRING entry, an equal macro, or a constant during
    // initialisation. Other cases are diagnosed, yet the new definition still takes effect.
    if (hp) {
        bool ok = false;
        if (hp->type == GCPP_T_PCSTRING) ok = true;
        else if ((hp->type == GCPP_T_MACRO || hp->type == GCPP_T_DISABLED) &&
                 !gcpp_compare_defs(mdef.defn, hp->value.defn))
            ok = true;
        else if (hp->type == GCPP_T_CONST && !g_gcpp_opt.done_initializing)
            ok = true;
        if (!ok) {
            gcpp_pedwarn("`%.*s' redefined", mdef.length, reinterpret_cast<const char*>(mdef.symnam));
            if (hp->type == GCPP_T_MACRO || hp->type == GCPP_T_DISABLED)
                gcpp_pedwarn_with_file_and_line(hp->value.defn->file, hp->value.defn->line,
                                                "this is the location of the previous definition");
        }
        // A macro in the middle of its expansion keeps its disabled state.
        if (hp->type != GCPP_T_DISABLED) hp->type = GCPP_T_MACRO;
        // The old definition stays allocated (an expansion in progress may still read it);
        // the registry frees it at the end of the run.
        hp->value.defn = mdef.defn;
        // An accepted repeat adds nothing to the debug output, so the directive is not written
        // again.
        if (ok && op && g_gcpp_opt.debug_output) return 0;
    } else {
        gcpp_install(mdef.symnam, mdef.length, GCPP_T_MACRO, GcppHashValue{.defn = mdef.defn}, hashcode);
    }
    // The pcp case was already written at the top; testing it here avoids printing the directive
    // twice.
    if (op && g_gcpp_opt.debug_output && !g_gcpp_pcp_outfile)
        gcpp_pass_thru_directive(buf, limit, op, keyword);
    return 0;
}

// Removes every entry for the name. Undefining an unknown name is silent, and an entry that is not
// an ordinary macro draws a warning but is deleted as well.
int gcpp_do_undef(GcppUchar* buf, GcppUchar* limit, GcppFileBuffer* op, const GcppDirective* keyword)
{
    if (op && (g_gcpp_pcp_outfile || g_gcpp_opt.debug_output))
        gcpp_pass_thru_directive(buf, limit, op, keyword);
    while (buf < limit && g_gcpp_is_hor_space[*buf]) ++buf;
    int sym_length = gcpp_check_macro_name(buf, "macro");
    GcppHashNode* hp;
    // Looks the name up afresh after each deletion, because hp is no longer usable then and an
    // older entry of the same name may surface.
    while (sym_length > 0 && (hp = gcpp_lookup(buf, sym_length, -1)) != nullptr) {
        if (hp->type != GCPP_T_MACRO && hp->type != GCPP_T_DISABLED)
            gcpp_warning("undefining `%s'", reinterpret_cast<const char*>(hp->name));
        gcpp_delete_macro(hp);
    }
    // buf still points at the name here, so it is moved past it before looking for leftover text.
    if (g_gcpp_opt.pedantic) {
        buf += sym_length;
        while (buf < limit && g_gcpp_is_space[*buf]) ++buf;
        if (buf != limit) gcpp_pedwarn("garbage after `#undef' directive");
    }
    return 0;
}
