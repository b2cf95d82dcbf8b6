// WUF's declaration parser: collects the text of each file-scope declaration, decides at each
// '(' whether a function is defined or prototyped, and records the calls and metrics of bodies.
#include "wuf/parser.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/blank_words.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "input/attributes.h"
#include "input/cxx_forms.h"
#include "input/macro_words.h"
#include "input/scan.h"
#include "input/word_sets.h"
#include "wuf/func_table.h"
#include "wuf/parser_internal.h"
#include "wuf/tokens.h"
#include "wuf/wuf_state.h"

using namespace wuf_parse;

namespace {

// Gives an untagged aggregate type text its NONAME_n tag (struct -> struct NONAME_1).
void name_anonymous_aggregate(std::string& text);
bool type_is_modifiers_only(const std::string& text);

bool is_word_class(std::uint32_t c) { return c == TC_IDENT || c == TC_KEYWORD; }

bool is_ident_byte(char c) { return scan_is_ident_char(static_cast<unsigned char>(c)); }

// True when W stands in TEXT as a word of its own: no letter, digit or '_' touches it on either
// side ("const" of "static const", not of "constexpr").
bool contains_word(std::string_view text, std::string_view w)
{
    for (std::size_t at = text.find(w); at != std::string_view::npos; at = text.find(w, at + 1)) {
        const std::size_t end = at + w.size();
        if ((at == 0 || !is_ident_byte(text[at - 1])) && (end == text.size() || !is_ident_byte(text[end])))
            return true;
    }
    return false;
}

bool has_aggregate_word(const std::string& t)
{
    for (std::string_view w : AGGREGATE_WORDS)
        if (contains_word(t, w))
            return true;
    return false;
}




// The text up to and including its last blank (a one-word text stays whole).
void remove_last_word(std::string& text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::size_t p = text.find_last_of(' ');
    if (p != std::string::npos)
        text.erase(p + 1);
    else if (!text.empty())
        text += ' ';
}

// Runs FN with the current context's line counters set to the place of the function's name.
template <class Fn>
void at_name_place(std::uint32_t line, std::uint32_t phys, Fn fn)
{
    FileContext* c = g_cur_file;
    if (!c) {
        fn();
        return;
    }
    std::uint32_t sl = c->line, sp = c->phys_lines;
    c->line = line;
    c->phys_lines = phys;
    fn();
    c = g_cur_file;
    if (c) {
        c->line = sl;
        c->phys_lines = sp;
    }
}

// Appends a token of class CLS to a declaration text by the blank rules of the declaration
// loop; false when it would overflow.
bool append_text(std::string& text, std::string_view t, std::uint32_t cls)
{
    if (text.size() + t.size() + 2 > kDeclLimit)
        return false;
    if (t == "::" || t == "::~" || t == "::*") {
        if (!text.empty() && text.back() == ' ')
            text.pop_back();
        text += t;
        return true;
    }
    if (is_word_class(cls)) {
        if (!text.empty()) {
            char e = text.back();
            if (e != ' ' && e != '*' && e != '(' && e != ':' && e != '~')
                text += ' ';
        }
        text += t;
        text += ' ';
        return true;
    }
    text += t;
    return true;
}

// Appends the current token to the declaration text; false when it would overflow.
bool append_token(std::string& text) { return append_text(text, g_token, g_token_class); }

// A word that a plain reader takes for a macro: written in capitals only, or beginning with
// "__" (such words annotate a declaration and name no function of their own). A lower-case name
// that is only #defined is more often a renamed function, so it does not count here.
bool looks_like_macro(std::string_view w) { return macro_spelled_like(w); }

// The text without its last word (the word after the last blank, '*' or '(').
std::string without_last_word(const std::string& text)
{
    std::string t = text;
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    std::size_t p = t.find_last_of(" *(");
    t.erase(p == std::string::npos ? 0 : p + 1);
    return t;
}

// Looks one token ahead without consuming it: the token's text, empty at the end of the input.

std::string peek_token()
{
    if (!g_cur_file)
        return std::string();
    return look_ahead([] { return next_code_token() > 0 ? g_token.str() : std::string(); });
}

// The names of a parameter list. Most lists have a few, kept in a vector that is searched
// from end to end; a long list (a K&R one, a macro's) is indexed as well, so asking stays cheap.
class ParamNames {
public:
    void insert(std::string_view name)
    {
        if (count(name))
            return;
        names_.emplace_back(name);
        if (!index_.empty())
            index_.insert(names_.back());
        else if (names_.size() > kIndexFrom)
            index_.insert(names_.begin(), names_.end());
    }
    bool count(std::string_view name) const
    {
        if (!index_.empty())
            return index_.count(std::string(name)) != 0;
        for (const std::string& n : names_)
            if (n == name)
                return true;
        return false;
    }

private:
    static constexpr std::size_t kIndexFrom = 8;
    std::vector<std::string> names_;
    std::unordered_set<std::string> index_;
};

// After a '(': true unless the group begins with '(' or '*', or is one of PARAMS alone, the
// names of an old-style parameter list (T (a), an old-style declaration). A group that goes on
// after such a name declares parameters of its own: API(size_t) f(size_t n).
bool declarator_list_follows(const ParamNames& params)
{
    if (!g_cur_file)
        return false;
    return look_ahead([&params] {
        if (next_code_token() <= 0 || tok_is("(") || tok_is("*"))
            return false;
        if (!params.count(g_token))
            return true;
        return next_code_token() > 0 && !tok_is(")");
    });
}

// A declarator that begins later than its first parameter list (ATTR(2, 3) int f(...), or
// (f) (int n)): classify_declarator leaves the declaration text of the real declarator in the
// reading state, with the place of its name, and stops at that declarator's '(', which the
// declaration loop reads again.
void set_restart(std::string text, std::uint32_t line, std::uint32_t phys)
{
    WufReadState::Restart& r = g_wuf_read.restart;
    r.on = true;
    r.text = std::move(text);
    r.line = line;
    r.phys = phys;
}

// The tokens that may follow a parameter list: annotations (words with an optional argument
// group, such as __THROW, __attribute__((...)), __asm__("..."), const, throw()), a C++
// initialiser list, or old-style parameter declarations that name one of the parameters.
// With RESTART, an identifier followed by a parameter list of its own is the real declarator
// and what came before was an attribute macro: always when the first list was no parameter list
// (LIST_IS_PARAMS false), such as (2, 3), and otherwise when the identifier does not look like a macro and its list does not
// begin with '(', '*' or a parameter's name (an annotation such as __nonnull((1)), or an
// old-style declaration such as T (*a)() or T (a)). The words between the two lists belong to
// the real declarator's type.
// The words read after a parameter list end in an aggregate's head: an aggregate keyword,
// alone or followed by its tag (struct, struct s, enum class e).
bool ends_in_aggregate_head(const std::string& words)
{
    std::vector<std::string_view> last;
    std::string_view w(words);
    while (!w.empty() && last.size() < 3) {
        while (!w.empty() && w.back() == ' ')
            w.remove_suffix(1);
        const std::size_t b = w.find_last_of(' ');
        const std::size_t from = b == std::string_view::npos ? 0 : b + 1;
        if (from < w.size())
            last.push_back(w.substr(from));
        w = w.substr(0, from);
    }
    if (last.empty() || last[0].find('*') != std::string_view::npos)
        return false;
    return word_is_aggregate(last[0]) || (last.size() > 1 && word_is_aggregate(last[1]));
}

// C++: MACRO(x) followed by `namespace n {` (the token stream drops the word namespace): the
// declaration text is one word that looks like a macro and a single name stands between the
// list and the '{'. A macro call at file level is no function, and a namespace block holds none
// that WUF records.
bool namespace_after_macro_call(const std::string& between)
{
    if (!opt_on(opt_cplusplus))
        return false;
    std::string text = g_decl_buffer;
    str_trim_collapse(text);
    if (text.empty() || text.find_first_of(" *(") != std::string::npos || !macro_looks_like(text))
        return false;
    std::string word = between;
    str_trim_collapse(word);
    return !word.empty() && word.find_first_of(" *") == std::string::npos &&
           scan_keyword_lookup(word, false) == 0;
}

// The blanks that the declaration text's rules put around brackets and commas, taken out of a
// type read whole: std::map < int , T >* becomes std::map<int, T> *.
void tidy_type_text(std::string& t)
{
    std::string out;
    for (char c : t) {
        if (c == ' ' && !out.empty() && (out.back() == '<' || out.back() == '(' || out.back() == ' '))
            continue;
        if (std::strchr("<>,()[]", c) && !out.empty() && out.back() == ' ')
            out.pop_back();
        if (c == '*' && !out.empty() && !std::strchr(" *(", out.back()))
            out += ' ';  // char *, as a type written in front of the name
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    t = std::move(out);
}

// Reads the trailing return type after "->" (the shared reader decides where it ends); the token
// that ended it is left current, the type goes to the reading state's trailing_type. -1 at the
// end of input.
int read_trailing_type()
{
    std::string t;
    const int r = cxx_read_trailing_type(next_parser_token, [&t](const CxxTypeToken&) {
        append_text(t, g_token, g_token_class);  // a type past the limit stays cut
    });
    if (r < 0)
        return -1;
    tidy_type_text(t);
    g_wuf_read.trailing_type = std::move(t);
    return 1;
}


// Passes over a variable's declarator from the current token to the ';' that ends it at file
// scope, initialiser braces included; with TO_BODY a '{' before any '=' ends the pass too (a
// block that the declaration loop skips). -1 at the end of the input.
int pass_variable(bool to_body)
{
    for (;;) {
        if (tok_is(";") && depth() == 0)
            return 1;
        if (tok_is("="))
            to_body = false;
        if (to_body && tok_is("{") && g_token_class == TC_BRACE)
            return 1;
        if (next_parser_token() < 0)
            return -1;
    }
}

int finish_declarator(bool first, bool knr, const ParamNames& params,
                      std::uint32_t* kind, bool restart = false, bool list_is_params = true)
{
    std::string between;  // the type words and '*' after the first list
    bool group = false;   // a parenthesised group was passed over after the first list
    for (;;) {
        if (tok_is("{") && g_token_class == TC_BRACE) {
            if (!group && ends_in_aggregate_head(between)) {
                // MACRO(a, b) struct s { ... }: a macro's group before an aggregate; the
                // declaration goes on with the aggregate, whose body is read as one.
                std::string text = between;
                str_trim_collapse(text);
                set_restart(std::move(text), g_cur_file->line, g_cur_file->phys_lines);
                *kind = 0;
                return 1;
            }
            if (!group && restart && namespace_after_macro_call(between)) {
                // The block is skipped as it is without the macro call before it.
                set_restart(std::string(), g_cur_file->line, g_cur_file->phys_lines);
                *kind = 0;
                return 1;
            }
            *kind = FK_DEFINED;
            return 1;
        }
        if (tok_is("=") && g_token_class == TC_OPERATOR) {
            // An initialiser: the declarator is a variable (ATTR(64) static int t[4] = {...}),
            // passed over to its ';'. "= 0", "= delete" and "= default" end a function's
            // declaration in C++.
            const std::string t = peek_token();
            if (t != "0" && t != "delete" && t != ";") {
                *kind = 0;
                return pass_variable(false);
            }
        }
        if (tok_is("[") && g_token_class == TC_OPERATOR) {
            // An array: the declarator is a variable (const char PRIV(u)[] = ...;).
            *kind = 0;
            return pass_variable(true);
        }
        if (opt_on(opt_cplusplus) && tok_is("->") && g_token_class == TC_OPERATOR) {
            if (read_trailing_type() < 0)
                return -1;
            first = false;
            continue;
        }
        if (tok_is(";")) {
            *kind = FK_PROTOTYPE;
            return 1;
        }
        if (tok_is(",")) {
            *kind = FK_DECL_LIST;
            return 1;
        }
        if (first && tok_is("*")) {
            *kind = 0;
            while (!tok_is(";") && !(tok_is("{") && g_token_class == TC_BRACE))
                if (next_parser_token() < 0)
                    return -1;
            return 1;
        }
        first = false;
        if (opt_on(opt_cplusplus) && tok_is(":") && g_token_class == TC_OPERATOR) {
            // A constructor's initializer list: its calls are the constructor's.
            if (pass_ctor_initializers() < 0)
                return -1;
            *kind = tok_is(";") ? FK_PROTOTYPE : FK_DEFINED;
            return 1;
        }
        if (tok_is(":") || (is_word_class(g_token_class) && knr && params.count(g_token))) {
            // Initialiser list or old-style declarations: the body follows.
            while (!(tok_is("{") && g_token_class == TC_BRACE) && !(tok_is(";") && !knr))
                if (next_parser_token() < 0)
                    return -1;
            *kind = tok_is(";") ? FK_PROTOTYPE : FK_DEFINED;
            return 1;
        }
        if (is_word_class(g_token_class)) {
            const std::string word(g_token);
            const std::uint32_t wcls = g_token_class;
            const std::uint32_t wline = g_cur_file->line, wphys = g_cur_file->phys_lines;
            if (next_parser_token() < 0)
                return -1;
            // noexcept(...) after the parameters belongs to no name, as bare noexcept does.
            const bool noexcept_group = opt_on(opt_cplusplus) && word == "noexcept";
            if (tok_is("(") && restart && wcls == TC_IDENT && !attr_is_word(word) &&
                !noexcept_group &&
                (!list_is_params || (!looks_like_macro(word) && declarator_list_follows(params)))) {
                std::string text = without_last_word(g_decl_buffer);
                if (!append_text(text, between, TC_OPERATOR) || !append_text(text, word, wcls))
                    return -1;
                set_restart(std::move(text), wline, wphys);
                *kind = 0;
                return 1;
            }
            if (!tok_is("(")) {
                between += word;
                between += ' ';
            }
            if (tok_is("(")) {
                group = true;
                g_literal_lenient = 1;
                int r = skip_parens(next_parser_token);
                g_literal_lenient = 0;
                if (r < 0 || next_parser_token() < 0)
                    return -1;
            }
            continue;
        }
        if (tok_is("*"))
            between += '*';
        if (next_parser_token() < 0)
            return -1;
    }
}

struct DeclState {
    std::uint32_t kind = 0;
    FunctionEntry* entry = nullptr;
    std::uint32_t prev = TC_ILLEGAL;  // no token yet
    std::uint32_t name_pos = 0;
    std::uint32_t word_line = 0, word_phys = 0;
    // The word before the last one, for a name followed by a macro: f OF((int a)).
    std::uint32_t last_word_pos = 0, prev_word_pos = 0;
    std::uint32_t prev_word_line = 0, prev_word_phys = 0;
    bool missing_type = false;
    bool again = false;  // the body follows a further definition of the entry
    std::string again_type;
    std::string after_body;  // the text kept after an aggregate's body (struct S {...} ...)
    // The first word of the declaration text, its line and the line of the word after it.
    std::string head_word;
    std::uint32_t head_line = 0, head_next_line = 0;
};

// A word that looks like a macro at the start of a head belongs to no return type where it
// stands before the storage class (NS_BEGIN static int f()) or on a line of its own before the
// type's keywords (a macro that opens a namespace): it is taken out of TYPE.
void drop_leading_macro_word(DeclState& st, std::string& type)
{
    const std::size_t blank = st.head_word.size();
    if (blank == 0 || type.size() <= blank || type[blank] != ' ' ||
        type.compare(0, blank, st.head_word) != 0)
        return;
    // The word after it must be a storage class or type keyword (a capitals type name of its
    // own, BOOL or FILE *, stays the type).
    const std::string_view rest = std::string_view(type).substr(blank + 1);
    const std::string_view next = rest.substr(0, rest.find_first_of(" *("));
    if (next.empty() || scan_keyword_lookup(next, true) == 0)
        return;
    if ((next == "static" || (st.head_next_line != 0 && st.head_line < st.head_next_line)) &&
        macro_looks_like(st.head_word))
        type.erase(0, blank + 1);
}

// Words that all look like macros before the storage class (__attr_a __attr_b static int f())
// belong to no return type, however many stand there: they are taken out of TYPE.
void drop_macro_words_before_static(std::string& type)
{
    std::size_t at = 0;
    for (;;) {
        const std::size_t blank = type.find(' ', at);
        if (blank == std::string::npos)
            return;
        const std::string_view w = std::string_view(type).substr(at, blank - at);
        if (w == "static")
            break;
        if (!macro_looks_like(w))
            return;
        at = blank + 1;
    }
    type.erase(0, at);
}

// A word that looks like a macro before '(' stands for an attribute macro, not for a function,
// where the text before it declares no name: after an aggregate keyword (struct __aligned(8)
// s) or right after an aggregate's body (struct S { ... } __aligned(8);).
bool macro_group_of_aggregate(const DeclState& st, const std::string& text, std::string_view last_word)
{
    if (!looks_like_macro(last_word)) return false;
    std::string rest = without_last_word(text);
    str_trim_collapse(rest);
    if (!st.after_body.empty() && rest == st.after_body) return true;
    std::size_t b = rest.find_last_of(" *(");
    const std::string_view before = std::string_view(rest).substr(b == std::string::npos ? 0 : b + 1);
    return word_is_aggregate(before);
}

// The word auto of a type text (static auto) replaced by a trailing return type (static int).
void replace_auto_word(std::string& type, const std::string& trailing)
{
    for (std::size_t p = type.find("auto"); p != std::string::npos; p = type.find("auto", p + 1)) {
        const std::size_t e = p + 4;
        if ((p == 0 || type[p - 1] == ' ') && (e == type.size() || type[e] == ' ')) {
            type.replace(p, 4, trailing);
            return;
        }
    }
}

// The blank, '*' or '(' before the name that ends at FROM in a declarator's text (npos when
// the name begins the text). In C++ a template argument list of a qualifier is part of the name
// (A<int, long>::f).
std::size_t name_separator(const std::string& work, std::size_t from)
{
    const bool cpp = opt_on(opt_cplusplus);
    int angles = 0;
    for (std::size_t i = from; i-- > 0;) {
        const char c = work[i];
        if (cpp && c == '>' && i + 2 < work.size() && (work[i + 1] == ':' || angles > 0))
            ++angles;
        else if (cpp && c == '<' && angles > 0)
            --angles;
        else if (angles == 0 && (c == ' ' || c == '*' || c == '('))
            return i;
    }
    return std::string::npos;
}

// Records the function of a classified declarator. Returns false when the parse must end.
void record_declarator(DeclState& st, std::uint32_t kind, bool comma_next)
{
    std::string& text = g_decl_buffer;
    std::string work = text;
    str_trim_collapse(work);
    // The name: back from the end (or from "operator" in C++) to a blank, '*' or '('.
    std::size_t from = work.size();
    if (opt_on(opt_cplusplus)) {
        std::size_t op = work.find("operator");
        if (op != std::string::npos)
            from = op + 1;
    }
    const std::size_t sep = name_separator(work, from);
    std::string name = sep == std::string::npos ? work : work.substr(sep + 1);
    std::string type = sep == std::string::npos ? std::string() : work.substr(0, sep);
    if (sep != std::string::npos && work[sep] == '*')
        type += '*';
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    st.missing_type = false;
    drop_leading_macro_word(st, type);
    drop_macro_words_before_static(type);
    st.head_word.clear();
    if (!g_wuf_read.trailing_type.empty())
        replace_auto_word(type, g_wuf_read.trailing_type);
    if (!g_wuf_read.array_suffix.empty()) {
        type += ")";  // int (*  becomes  int (*)[3]
        type += g_wuf_read.array_suffix;
    }
    // A constructor or destructor has no return type: a word before it (a macro line such as
    // NS_BEGIN) is no part of its text.
    if (name.find("::") != std::string::npos && is_ctor_dtor_name(name)) {
        type.clear();
    } else if (type.empty()) {
        type = "int";
        if (name.find("::") == std::string::npos)
            st.missing_type = true;
    } else if (!has_aggregate_word(type)) {
        if (type_is_modifiers_only(type)) {
            if (contains_word(type, "static") || contains_word(type, "const"))
                type += " int";
            else
                type = "int " + type;
            st.missing_type = true;
        }
    } else {
        name_anonymous_aggregate(type);
    }
    if (scan_keyword_lookup(name, true) != 0)
        kind = 0;

    if (!(kind & (FK_DEFINED | FK_PROTOTYPE | FK_DECL_LIST))) {
        if (!comma_next)
            text.clear();
        st.kind = 0;
        return;
    }
    if (kind & (FK_PROTOTYPE | FK_DECL_LIST)) {
        std::uint32_t k = (kind & ~FK_DECL_LIST) | FK_PROTOTYPE;
        FunctionEntry* e = nullptr;
        at_name_place(st.word_line, st.word_phys, [&] { e = func_record(name, type, k); });
        if (warn_level(4) && st.missing_type)
            msg_warning("function prototype '%s' lacks type or storage class", name.c_str());
        func_mark_declared(fdef(e));
        if (!(kind & FK_DECL_LIST)) {
            text.clear();
            st.kind = 0;
            return;
        }
        // The next declarator of the list keeps the type.
        std::string t = type;
        if ((kind & FK_FUNCPTR) || !g_wuf_read.array_suffix.empty()) {
            std::size_t cut = t.find_first_of("*(");
            if (cut != std::string::npos)
                t.erase(cut);
        }
        while (!t.empty() && (t.back() == '*' || t.back() == ' '))
            t.pop_back();
        text = t + " ";
        st.prev = TC_IDENT;
        st.kind = 0;
        return;
    }
    // A definition.
    FunctionEntry* e = nullptr;
    bool redefined = false, again = false;
    at_name_place(st.word_line, st.word_phys, [&] {
        e = func_lookup(name, type.c_str(), nullptr, FK_DEFINED);
        // A body is a definition of its own name: it makes a macro of that name a defined
        // function too, and never joins a body of another name through a #define.
        const bool own = e && func_needs_own_definition(e);
        if (own || !e || !(fdef(e)->kind & FK_DEFINED)) {
            if (own)
                func_split_definition(e, type, kind);
            else
                e = func_record(name, type, kind);
            FunctionDef* d = fdef(e);
            if (warn_level(4) && !opt_on(opt_no_prot_warn) && d->declared_in_unit == 0 &&
                name.find("::") == std::string::npos)
                msg_warning("function '%s' definition used as prototype", name.c_str());
            if (warn_level(4) && st.missing_type)
                msg_warning("function '%s' return-type defaults to 'int'", name.c_str());
            func_mark_declared(d);
            d->name_offset = st.name_pos;
        } else {
            // A definition read in this unit declares its name here, also when an earlier unit
            // read the same text (a static function of a header).
            func_mark_declared(fdef(e));
            func_intern(type);
            // A body in a new place keeps its calls on the one entry; the same text read
            // again (a header included twice) has given them already.
            again = func_note_redefinition(e, type);
            redefined = !again;
        }
    });
    text.clear();
    if (redefined) {
        g_wuf_read.init_calls.clear();
        st.kind = 0;
        st.entry = nullptr;
        skip_block();
        return;
    }
    record_initializer_calls(e);
    st.again = again;
    st.again_type = again ? type : std::string();
    st.kind = kind;
    st.entry = e;
}

// ---- helpers ----

void name_anonymous_aggregate(std::string& text)
{
    std::string_view w;
    for (std::string_view k : AGGREGATE_WORDS)
        if (text.find(k) != std::string::npos) {
            w = k;
            break;
        }
    if (w.empty())
        return;
    const std::size_t wl = w.size();
    if (text.compare(0, wl, w) != 0)
        return;
    if (text.size() == wl) {
        text += format(g_noname_fmt, ++g_noname_counter);
        return;
    }
    if (text[wl] != ' ')
        return;
    for (std::size_t i = wl + 1; i < text.size(); ++i)
        if (is_ident_byte(text[i]))
            return;
    std::string rest = text.substr(wl + 1);
    text = std::string(w) + format(g_noname_fmt, ++g_noname_counter) + rest;
}

bool type_is_modifiers_only(const std::string& text)
{
    const bool cpp = opt_on(opt_cplusplus);
    // A word is tested from its first letter on ("*const" as "const").
    return !any_blank_word(text, [cpp](std::string_view w) {
        std::size_t k = 0;
        while (k < w.size() && !is_ident_byte(w[k]))
            ++k;
        if (k == w.size())
            return false;
        w.remove_prefix(k);
        // In C++ auto is a type (auto f()), in C a storage class.
        return !(scan_keyword_lookup(w, true) & KW_VENDOR) || (cpp && w == "auto");
    });
}



// Passes over a typedef. A plain one (`typedef unsigned long uLong;`: words and '*' only) is
// noted, so that the return-type check sees `uLong` and `unsigned long` as one type.
int skip_typedef()
{
    std::string text, name;
    bool plain = true;
    for (;;) {
        if (next_parser_token() < 0)
            return -1;
        if (tok_is(";") && depth() == 0) {
            if (plain && !name.empty() && !text.empty())
                func_note_type_alias(name, text);
            return 1;
        }
        if (tok_is("{") && g_token_class == TC_BRACE)
            return skip_block();
        if (is_word_class(g_token_class)) {
            if (!name.empty())
                text += (text.empty() ? "" : " ") + name;
            name = g_token;
        } else if (tok_is("*") && !name.empty()) {
            text += (text.empty() ? "" : " ") + name + " *";
            name.clear();
        } else {
            plain = false;
        }
    }
}

// The declarator (*name(params)) of a function that returns a pointer, whose INNER text is
// "*name", with the token after what follows its parameter list current: the declaration text
// ends in "(*name", so that the name found is the function's; the kind is read on from the
// current token, with RETURNS (FK_FUNCPTR for a pointer to a function) added.
int finish_returned_pointer(std::string inner, const WufReadState::NamePlace& name,
                            std::uint32_t returns, std::uint32_t* kind)
{
    while (!inner.empty() && inner.back() == ' ')
        inner.pop_back();
    std::string& text = g_decl_buffer;
    if (text.empty())
        text = "int ";
    else if (text.back() != '*' && text.back() != ' ')
        text += ' ';
    text += "(";
    text += inner;
    std::uint32_t k = 0;
    static const ParamNames none;
    if (finish_declarator(false, false, none, &k) < 0)
        return -1;
    *kind = returns | k;
    g_wuf_read.funcptr_name = name;
    g_wuf_read.funcptr_name.on = true;
    return 1;
}

int classify_declarator(std::uint32_t* kind)
{
    *kind = 0;
    g_wuf_read.trailing_type.clear();
    g_wuf_read.init_calls.clear();
    g_wuf_read.array_suffix.clear();
    g_wuf_read.restart.on = false;
    g_wuf_read.macro_name_dropped = false;
    g_wuf_read.funcptr_name.on = false;
    std::string inner;
    bool nested = false, comma = false, inner_done = false;
    bool knr = true, expect_name = true, any = false;
    bool words = false;         // a word anywhere in the list
    bool number_item = false;   // an item of the list begins with a number: (fn, 1)
    bool item_start = true;
    bool one_group = false;     // the list is one parenthesised group: ((int a))
    std::uint32_t at_top = 0;   // tokens at depth 1, a nested group counting as one
    std::uint32_t name_line = 0, name_phys = 0;
    WufReadState::NamePlace first_name;  // the first name of the list (pick of (*pick(int a)))
    ParamNames params;
    int d = 1;
    for (;;) {
        if (next_parser_token() < 0)
            return -1;
        if (is_word_class(g_token_class))
            words = true;
        if (tok_is("(")) {
            if (d == 1) {
                one_group = at_top == 0;
                ++at_top;
                item_start = false;
                nested = true;
                inner_done = true;
                knr = false;
                for (int nd = 1; nd > 0;) {
                    if (next_parser_token() < 0)
                        return -1;
                    if (tok_is("("))
                        ++nd;
                    else if (tok_is(")"))
                        --nd;
                    else if (is_word_class(g_token_class))
                        words = true;
                }
                continue;
            }
            ++d;
        } else if (tok_is(")")) {
            if (--d == 0)
                break;
        } else if (d == 1 && tok_is(",")) {
            comma = true;
            one_group = false;
            ++at_top;
            item_start = true;
            inner_done = true;
            if (expect_name)
                knr = false;
            expect_name = true;
            continue;
        }
        if (d == 1) {
            if (item_start && g_token_class == TC_NUMBER)
                number_item = true;
            item_start = false;
            if (at_top++ == 0) {
                name_line = g_cur_file->line;
                name_phys = g_cur_file->phys_lines;
            }
            one_group = false;
            if (g_token_class == TC_IDENT && expect_name) {
                params.insert(g_token);
                expect_name = false;
                if (!any) {
                    first_name.line = g_cur_file->line;
                    first_name.phys = g_cur_file->phys_lines;
                    first_name.pos = g_ident_offset;
                }
                any = true;
            } else {
                knr = false;
            }
        }
        if (!inner_done) {
            inner += g_token;
            if (g_token_class != TC_OPERATOR)
                inner += ' ';
        }
    }
    knr = knr && any && !expect_name;
    // f OF((int a)): the parameter list is the argument of a macro after the name; the macro's
    // name is no part of the declarator.
    if (one_group && !comma) {
        std::string& text = g_decl_buffer;
        std::string rest = without_last_word(text);
        std::size_t e = rest.find_last_not_of(' ');
        if (rest.size() < text.size() && e != std::string::npos &&
            is_ident_byte(rest[e]) &&
            is_ident_byte(text.back())) {
            text = rest.substr(0, e + 1);
            g_wuf_read.macro_name_dropped = true;
            nested = false;
        }
    }
    // (f) (int n) after a type; after a word that looks like a macro, NAME(x)(int n) is a name
    // that the macro makes, and the macro's name stands for it.
    const bool paren_name = at_top == 1 && !nested && !comma && any &&
                            !looks_like_macro(std::string_view(g_decl_buffer).substr(
                                without_last_word(g_decl_buffer).size()));
    if (next_parser_token() < 0)
        return -1;
    if (tok_is("(")) {
        if (paren_name) {
            // (f) (int n): a parenthesised name, whose parameter list follows.
            std::string text = g_decl_buffer;
            std::string name = inner;
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            if (!append_text(text, name, TC_IDENT))
                return -1;
            set_restart(std::move(text), name_line, name_phys);
            return 1;
        }
        if (skip_parens(next_parser_token) < 0)
            return -1;
        if (!nested && inner.compare(0, 1, "*") != 0 && inner.compare(0, 1, "&") != 0) {
            // Not (*fp)(...): the second group is a throw() exception list whose word the
            // token stream dropped (throw()); the declarator goes on after it.
            if (next_parser_token() < 0)
                return -1;
            return finish_declarator(false, knr, params, kind);
        }
        if (!(nested && !comma)) {
            *kind = 0;
            while (!tok_is(";") && !tok_is(","))
                if (next_parser_token() < 0)
                    return -1;
            return 1;
        }
        if (next_parser_token() < 0)
            return -1;
        return finish_returned_pointer(inner, first_name, FK_FUNCPTR, kind);
    }
    if (tok_is("[") && nested && !comma && inner.compare(0, 1, "*") == 0) {
        // int (*rows(int a))[3]: a function that returns a pointer to an array.
        std::string suffix;
        while (tok_is("[")) {
            int d = 0;
            do {
                if (tok_is("["))
                    ++d;
                else if (tok_is("]"))
                    --d;
                suffix += g_token;
                if (next_parser_token() < 0)
                    return -1;
            } while (d > 0 && !tok_is(";") && !(tok_is("{") && g_token_class == TC_BRACE));
        }
        g_wuf_read.array_suffix = std::move(suffix);
        return finish_returned_pointer(inner, first_name, 0, kind);
    }
    // A list none of whose items could declare a parameter, (2, 3) or (fn, 1), is an
    // attribute macro's argument list.
    return finish_declarator(true, knr, params, kind, true,
                             (words || at_top == 0) && !number_item);
}

// How the declaration loop goes on after a skip: the input has ended; a ',' ended the declarator
// (the next one follows the same type); or the loop goes on with the current token.
enum class Flow { end, after_comma, go_on };

// A declarator ends at an operator or a number: skips its initialiser or bit field, and a braced
// initialiser with what follows it up to the next ',', ';' or word.
Flow skip_initializer(DeclState& st)
{
    std::string& text = g_decl_buffer;
    while (!tok_is(",") && !tok_is(";") && !(tok_is("{") && depth() > 0))
        if (next_parser_token() < 0)
            return Flow::end;
    if (!tok_is(";") && !tok_is(",")) {
        if (skip_block() < 0)
            return Flow::end;
        for (;;) {
            if (next_parser_token() < 0)
                return Flow::end;
            if (tok_is(",") || tok_is(";") || is_word_class(g_token_class))
                break;
        }
        if (!tok_is(";") && !tok_is(",")) {
            text = g_token + " ";
            st.head_word = g_token;
            st.head_line = g_cur_file->line;
            st.head_next_line = 0;
            return Flow::go_on;
        }
    }
    if (tok_is(";")) {
        // The declaration ends: what followed an aggregate's body ends with it.
        text.clear();
        st.after_body.clear();
        return Flow::go_on;
    }
    remove_last_word(text);
    st.prev = TC_IDENT;
    return Flow::after_comma;
}

// C++: after the body of a function-try-block (int f() try { ... } catch (...) { ... }; the token
// stream drops try and catch), each handler's group and body: the handlers' calls are the
// function's. -1 at the end of the input.
int parse_try_handlers(FunctionEntry* entry)
{
    while (peek_token() == "(") {
        if (next_parser_token() < 0 || skip_parens(next_parser_token) < 0 || next_parser_token() < 0)
            return -1;
        if (!(tok_is("{") && g_token_class == TC_BRACE))
            return 1;
        const FunctionDef* d = fdef(entry);
        const std::string type = d && d->type_text ? d->type_text : "";
        if (parse_function_body(entry, &type) < 0)
            return -1;
    }
    return 1;
}

// Template declarations are not recorded: skips up to the body, or the ';', passing each
// template argument list with the shared reader. -1 at the end of the input.
int skip_template()
{
    for (;;) {
        if (next_parser_token() < 0)
            return -1;
        if (tok_is("<")) {
            // A list that never closed leaves the token that showed it current.
            const int r = cxx_read_angle_list(next_parser_token, [](const CxxAngleList&) {});
            if (r < 0)
                return -1;
            if (r == 1)
                continue;
        }
        if (tok_is(";") && depth() == 0)
            break;
        if (tok_is("{") && g_token_class == TC_BRACE) {
            if (skip_block() < 0)
                return -1;
            break;
        }
    }
    g_decl_buffer.clear();
    return 1;
}

}  // namespace

namespace wuf_parse {

// An asm word as a whole blank-separated word of the text.
bool has_asm_word(std::string_view text) { return any_blank_word(text, word_is_asm); }

// C++: the template argument list whose '<' is current, after a word of TEXT (the return type
// std::vector<const T*>, the qualifier of A<int>::f), read whole with the shared reader and put
// to TEXT's last word without the blanks of the text's rules. 1 when it closed (its '>' is
// current), 2 when it never closed (the token that showed it is current), 0 when TEXT would
// overflow, -1 at the end of the input.
int append_angle_list(std::string& text)
{
    std::string list = "<";
    const int r = cxx_read_angle_list(next_parser_token, [&list](const CxxAngleList&) {
        append_text(list, g_token, g_token_class);  // the limit is checked on the whole below
    });
    if (r != 1)
        return r;
    tidy_type_text(list);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (text.size() + list.size() + 2 > kDeclLimit)
        return 0;
    text += list;
    return 1;
}

int skip_block()
{
    if (depth() == 0) {
        while (!(tok_is("{") && g_token_class == TC_BRACE && depth() > 0))
            if (next_parser_token() < 0)
                return -1;
    }
    while (depth() > 0)
        if (next_parser_token() < 0)
            return -1;
    return 1;
}

}  // namespace wuf_parse

void parse_declarations()
{
    // This file's reading state; an includer's is taken up again after, on every way out.
    WufReadScope read_scope;
    std::string& text = g_decl_buffer;
    DeclState st;
    const bool cpp = opt_on(opt_cplusplus);
    bool have = next_parser_token() > 0;
    while (have) {
        bool reread = true;  // false: the current token is handled once more
        if (depth() > 0) {
            if ((st.kind & FK_DEFINED) && st.entry) {
                if (parse_function_body(st.entry, st.again ? &st.again_type : nullptr) < 0)
                    break;
                if (cpp && parse_try_handlers(st.entry) < 0)
                    break;
                st.kind = 0;
                st.entry = nullptr;
                st.again = false;
                text.clear();
            } else {
                if (skip_block() < 0)
                    break;
                if (next_parser_token() < 0)
                    break;
                if (!tok_is(",") && !has_aggregate_word(text))
                    text.clear();
                st.after_body = text;
                str_trim_collapse(st.after_body);
                st.kind = 0;
                continue;
            }
        } else if (!tok_is("(")) {
            const std::uint32_t cls = g_token_class;
            const bool scope_op = tok_is("::") || tok_is("::~") || tok_is("::*");
            bool unclosed_list = false;
            if (cpp && tok_is("<") && st.prev == TC_IDENT && !text.empty()) {
                // A template argument list of the return type or of a qualifier.
                const int r = append_angle_list(text);
                if (r < 0)
                    break;
                if (r == 0) {
                    if (warn_level(1))
                        msg_error("expression too long");
                    break;
                }
                if (r == 1) {
                    st.prev = TC_IDENT;
                    have = next_parser_token() > 0;
                    continue;
                }
                // A list that never closed ends the declarator where it showed that.
                unclosed_list = true;
            }
            if (unclosed_list ||
                (cls == TC_OPERATOR && token_ends_name(false) && !scope_op &&
                 !(cpp && tok_is("&"))) ||
                cls == TC_NUMBER) {
                const Flow f = skip_initializer(st);
                if (f == Flow::end)
                    break;
                if (f == Flow::after_comma) {
                    have = next_parser_token() > 0;
                    continue;
                }
            } else if (cpp && tok_is("template")) {
                if (skip_template() < 0)
                    break;
            } else if (cls == TC_KEYWORD && tok_is("typedef")) {
                if (skip_typedef() < 0)
                    break;
            } else {
                const bool first_word = is_word_class(cls) && text.find_first_not_of(' ') == std::string::npos;
                if (!append_token(text)) {
                    if (warn_level(1))
                        msg_error("expression too long");
                    break;
                }
                if (first_word) {
                    // A keyword is no macro word: only a name needs to be kept.
                    if (cls == TC_IDENT)
                        st.head_word = g_token;
                    else
                        st.head_word.clear();
                    st.head_line = g_cur_file->line;
                    st.head_next_line = 0;
                } else if (is_word_class(cls) && st.head_next_line == 0) {
                    st.head_next_line = g_cur_file->line;
                }
                if (is_word_class(cls)) {
                    st.prev_word_line = st.word_line;
                    st.prev_word_phys = st.word_phys;
                    st.prev_word_pos = st.last_word_pos;
                    st.word_line = g_cur_file->line;
                    st.word_phys = g_cur_file->phys_lines;
                    st.last_word_pos = g_ident_offset;
                }
                if (cpp && tok_is("operator")) {
                    if (next_parser_token() < 0)
                        break;
                    std::string op(g_token);
                    if (op == "(" || op == "[") {
                        if (next_parser_token() < 0)
                            break;
                        op = tok_is(")") ? "()" : "[]";
                    }
                    g_token = op;
                    g_token_class = TC_OPERATOR;
                    if (!append_token(text)) {
                        if (warn_level(1))
                            msg_error("expression too long");
                        break;
                    }
                    st.prev = TC_IDENT;
                    have = next_parser_token() > 0;
                    continue;
                }
            }
        } else {
            // '(' at file scope.
            st.name_pos = g_ident_offset;
            str_trim_collapse(text);
            const std::size_t last = text.find_last_of(" *(");
            const std::string_view last_word =
                std::string_view(text).substr(last == std::string::npos ? 0 : last + 1);
            if (text == "__based" || text == "_based") {
                if (skip_parens(next_parser_token) < 0)
                    break;
                text.clear();
            } else if (attr_is_word(last_word) || macro_group_of_aggregate(st, text, last_word)) {
                // An attribute group is no part of the declaration, wherever it stands.
                if (skip_parens(next_parser_token) < 0)
                    break;
                text = without_last_word(text);
                st.prev = text.empty() ? TC_ILLEGAL : TC_IDENT;
                have = next_parser_token() > 0;
                continue;
            } else if (word_is_asm(text)) {
                g_literal_lenient = 1;
                int r = skip_parens(next_parser_token);
                g_literal_lenient = 0;
                if (r < 0)
                    break;
                text.clear();
            } else if ((text.size() > 1 || (text.size() == 1 && text[0] != '*')) &&
                       (may_open_call(st.prev) ||
                        (st.prev == TC_OPERATOR && !text.empty() && text.back() == '*'))) {
                std::uint32_t kind = 0;
                if (classify_declarator(&kind) < 0)
                    break;
                WufReadState::Restart& restart = g_wuf_read.restart;
                if (restart.on) {
                    // The declarator begins at the current '(': it is read again.
                    restart.on = false;
                    text = std::move(restart.text);
                    st.word_line = restart.line;
                    st.word_phys = restart.phys;
                    st.prev = TC_IDENT;
                    continue;
                }
                if (g_wuf_read.macro_name_dropped) {
                    st.name_pos = st.prev_word_pos;
                    st.word_line = st.prev_word_line;
                    st.word_phys = st.prev_word_phys;
                }
                if (g_wuf_read.funcptr_name.on) {
                    st.name_pos = g_wuf_read.funcptr_name.pos;
                    st.word_line = g_wuf_read.funcptr_name.line;
                    st.word_phys = g_wuf_read.funcptr_name.phys;
                }
                record_declarator(st, kind, tok_is(","));
                if (depth() > 0) {
                    reread = false;
                    // classify stopped at a brace: the block branch at the top of the loop
                    // takes it (a definition's body is parsed, any other block skipped).
                    if (!(st.kind & FK_DEFINED))
                        st.kind = 0;
                    if (st.kind & FK_DEFINED)
                        continue;
                }
                if (tok_is(",") && (kind & FK_DECL_LIST)) {
                    have = next_parser_token() > 0;
                    continue;
                }
            }
        }
        if (!reread)
            continue;
        st.prev = g_token_class;
        have = next_parser_token() > 0;
    }
    if (g_include_level > 0 && opt_on(opt_inc_trace))
        msg_print("%s(%u): [leaving include level %u]\n", g_cur_file_name.c_str(),
                  g_cur_file ? g_cur_file->line : 0, g_include_level);
}
