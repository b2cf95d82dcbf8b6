// VEK's aggregate bodies: every member declaration is collected into one text, split into its
// type and its name, and recorded with its access and parameter count; nested aggregates recurse.
#include "vek/body.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "input/cxx_forms.h"
#include "input/macro_words.h"
#include "input/scan.h"
#include "input/word_sets.h"
#include "vek/decl.h"
#include "vek/decl_words.h"
#include "vek/member.h"
#include "vek/tokens.h"
#include "vek/type_table.h"
#include "vek/vek_state.h"

namespace {

constexpr const char* kJoinOps = "+-*/%!()[]:?=<>|&~^";

inline bool cpp_mode() { return opt_on(opt_cplusplus); }
inline std::uint32_t current_line() { return g_cur_file ? g_cur_file->line : 0; }
inline bool is_defined(const TypeDef* d) { return d->uses != nullptr || (d->kind & TK_BODY); }

// Words, numbers and the operators that take part in a member text.
bool is_join_token()
{
    if (g_token_class == TC_IDENT || g_token_class == TC_KEYWORD || g_token_class == TC_NUMBER)
        return true;
    return g_token_class == TC_OPERATOR && !g_token.empty() && std::strchr(kJoinOps, g_token[0]);
}

// Reads the value of a skipped initializer up to one of STOPS at parenthesis depth 0.
int skip_value(const char* stops)
{
    int depth = 0;
    for (;;) {
        if (tok_next() == -1) return -1;
        if (tok_is('(')) ++depth;
        else if (tok_is(')') && depth > 0) --depth;
        else if (depth == 0 && g_token.size() == 1 && std::strchr(stops, g_token[0])) return 1;
        else if (tok_is('}')) return 1;
    }
}

// True when the member text T begins with an aggregate keyword (marked or not).
bool starts_with_aggregate_word(const std::string& t)
{
    std::size_t e = 0;
    while (e < t.size() && decl_is_name_char(t[e])) ++e;
    return word_is_aggregate(std::string_view(t).substr(0, e));
}

// True when TEXT ends in an identifier that looks like a macro: a '(' after it opens that
// macro's group.
bool ends_in_macro_word(const std::string& text)
{
    std::size_t w = text.size();
    while (w > 0 && decl_is_name_char(text[w - 1])) --w;
    return w < text.size() && !std::isdigit(static_cast<unsigned char>(text[w])) &&
           macro_looks_like(std::string_view(text).substr(w));
}

// True when TEXT ends in the ')' of a parenthesised pointer declarator, (*f), (**pp), (*a[2]),
// (C::*pm): a '(' after it opens a parameter list, also inside a further such group, as in
// void (*(*sig)(int))(int), a pointer to a function returning a pointer.
bool ends_in_pointer_group(std::string_view text)
{
    if (text.empty() || text.back() != ')') return false;
    int depth = 0;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == ')') {
            ++depth;
        } else if (text[i] == '(' && --depth == 0) {
            const std::string_view inner = text.substr(i + 1);
            const std::size_t at = inner.find_first_not_of(' ');
            if (at == std::string_view::npos) return false;
            if (inner[at] == '*' || inner[at] == '&') return true;
            const std::size_t scope = inner.find("::*");
            return scope != std::string_view::npos &&
                   std::all_of(inner.begin() + static_cast<std::ptrdiff_t>(at),
                               inner.begin() + static_cast<std::ptrdiff_t>(scope),
                               [](char c) { return decl_is_name_char(c) || c == ':'; });
        }
    }
    return false;
}

// True for an identifier that begins with "__", a name reserved to the compiler and its library.
bool is_reserved_word(const std::string& w)
{
    return w.starts_with("__") && std::all_of(w.begin(), w.end(), decl_is_name_char);
}

// T name {...} in a class body is a member with its initializer, not a nested aggregate: the
// text names a declarator after its type (a plain type and a name, dimensions, or a tag and a
// name after the keyword, macro words aside).
bool is_brace_initializer(const std::string& marked)
{
    std::string t = marked;
    decl_unmark(t);
    const std::vector<std::string> words = blank_words(t);
    std::size_t k = 0;
    while (k < words.size() && word_in_storage_set(words[k], SW_MEMBER_HEAD)) ++k;
    if (k >= words.size()) return false;
    if (t.find('[') != std::string::npos) return true;
    if (!word_is_aggregate(words[k])) return words.size() - k >= 2;
    int names = 0;
    for (std::size_t i = k + 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "final" || word_scopes_enum(w) || macro_looks_like(w)) continue;
        if (is_name_word(w)) ++names;
    }
    return names >= 2;
}

bool first_colon_before_digit(const std::string& text)
{
    std::size_t c = text.find(':');
    return c != std::string::npos && c + 1 < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[c + 1]));
}

// True when the member text T, read up to a '(', names the constructor or the destructor of a
// class whose constructor is named WORD. Specifiers before the name (explicit K, inline ~K) and
// template arguments after it are no part of it.
bool names_ctor_or_dtor(std::string_view t, const std::string& word)
{
    for (bool again = true; again;) {
        again = false;
        for (const StorageWord& s : STORAGE_WORDS) {
            const std::string_view w = s.word;
            if (!(s.sets & SW_CTOR_LEAD)) continue;
            if (t.substr(0, w.size()) != w || t.size() == w.size() || decl_is_name_char(t[w.size()])) continue;
            t.remove_prefix(w.size());
            while (!t.empty() && (t[0] == '#' || t[0] == ' ')) t.remove_prefix(1);
            again = true;
        }
    }
    if (!t.empty() && t[0] == '~') t.remove_prefix(1);
    // A class template's constructor may carry its arguments: V<T>().
    if (!t.empty() && t.back() == '>') t = t.substr(0, t.find('<'));
    return !word.empty() && t == word;
}

// Appends the current token to the member text by the joining rules.
void join_token(Body& b, Decl& d, bool force_blank)
{
    const bool cpp = cpp_mode();
    const bool keyword = g_token_class == TC_KEYWORD;
    std::string& t = d.text;
    if (d.after_sizeof) {
        if (!tok_is('(')) t += '#';
        d.after_sizeof = false;
    }
    if (cpp && tok_is('(') && !d.ctor && !d.first_paren && names_ctor_or_dtor(t, b.ctor_word)) d.ctor = true;
    if (cpp && (std::string_view(g_token) == "new" || std::string_view(g_token) == "delete")) force_blank = true;
    if (d.ctor && tok_is('(')) {
        // A constructor's name is followed by its "()" directly.
    } else if (force_blank) {
        if (!t.empty() && t.back() != ' ') t += ' ';
    } else if (tok_is(':')) {
        if (d.prev_keyword) t += '#';
    } else if (t.empty() || t.back() == '(' || t.back() == '~' || t.back() == ' ' || d.bracket > 0 ||
               (g_token.starts_with("::") && decl_is_name_char(t.back()))) {
        // A scope stands right after its class's name: (C::*pm).
    } else if (d.blank_wanted && !tok_is('[')) {
        t += ' ';
    } else if (decl_tok_is_word() && decl_is_name_char(t.back())) {
        // Two words are never one: the reading of the declarator's words tells them apart.
        t += ' ';
    }
    t += g_token;
    if (keyword && std::string_view(g_token) != "sizeof" && !(cpp && std::string_view(g_token) == "operator")) t += '#';
    if (g_token_class == TC_OPERATOR) d.blank_wanted = false;
    if (std::string_view(g_token) == "sizeof") d.after_sizeof = true;
    d.prev_keyword = keyword;
}

// How a declaration's reading ends; REREAD: it goes on with the current token.
enum Outcome { DONE = 1, MISSING = 2, REREAD = 3 };

// From a current '(' or '{', reads to the token that closes it; parentheses and braces nest in
// each other (a(T{1, 2}), a([] { return 1; })). A ';' outside every brace ends the declaration
// and a '}' that closes no brace of the group closes the class: both stop the reading, so a
// group left open ends where the member does. Returns DONE, MISSING at such a '}', or -1.
int skip_group()
{
    int parens = tok_is('(') ? 1 : 0, braces = tok_is('{') ? 1 : 0;
    while (parens + braces > 0) {
        if (tok_next() == -1) return -1;
        if (tok_is('(')) {
            ++parens;
        } else if (tok_is(')')) {
            if (parens > 0) --parens;
        } else if (tok_is('{')) {
            ++braces;
        } else if (tok_is('}')) {
            if (braces == 0) return MISSING;
            --braces;
        } else if (tok_is(';') && braces == 0) {
            return DONE;
        }
    }
    return DONE;
}

// Reads a declarator's initializer, its '=' or '{' current, up to the ',' or ';' after it, or
// to a '}' that closes the class; that token is left current. 1, or -1 at the end.
int skip_initializer()
{
    for (bool first = true;; first = false) {
        if (!first || tok_is('=')) {
            if (tok_next() == -1) return -1;
        }
        if (tok_is(',') || tok_is(';') || tok_is('}')) return 1;
        if (tok_is('(') || tok_is('{')) {
            const int r = skip_group();
            if (r == -1) return -1;
            if (r == MISSING || tok_is(';')) return 1;
        }
    }
}

// Reads what follows a member function's parameter list (qualifiers, "= default", a
// constructor's initialiser list) up to its ';', or to its inline body, which is skipped: the
// '{' after the whole initialiser list, whose items are written name(...) or name{...} (the name
// may be qualified and carry template arguments). IN_LIST: the list's ':' was the last token.
// Returns DONE, MISSING when a '}' closes the class, or -1.
int skip_function_tail(bool in_list)
{
    enum { outside_list, item_expected, in_name, after_item } state = in_list ? item_expected : outside_list;
    CxxAngleList args;  // the template arguments of an item's name
    for (;;) {
        if (tok_next() == -1) return -1;
        if (tok_is(';')) return DONE;
        if (tok_is('}')) return MISSING;
        const bool group = tok_is('(') || tok_is('{');
        if ((group && state == in_name && args.closed()) || tok_is('(')) {
            // An initialiser's value, or the group of noexcept(...) or throw(...).
            const int r = skip_group();
            if (r == -1 || r == MISSING) return r;
            if (tok_is(';')) return DONE;
            if (state == in_name && args.closed()) state = after_item;
        } else if (tok_is('{')) {
            return decl_skip_braces() == -1 ? -1 : DONE;
        } else if (tok_is(':') || (tok_is(',') && state != outside_list)) {
            state = item_expected;
            args = CxxAngleList();
        } else if (state == item_expected && (g_token_class == TC_IDENT || g_token.starts_with("::"))) {
            state = in_name;
        } else if (state == in_name) {
            args.take();
            if (args.count < 0) args.count = 0;  // a '>' that closes no list
        }
    }
}

// Reads a constructor's or destructor's parameters (counting them), then what follows them up
// to the end of the declaration.
int finish_ctor(Decl& d)
{
    d.text += ')';
    int depth = 1;
    bool first = true, prev_ident = false, reuse = false;
    while (depth > 0) {
        if (!reuse && tok_next() == -1) return -1;
        reuse = false;
        if (tok_is(';')) return DONE;
        if (first) {
            if (decl_tok_is_word()) d.params = 1;
            first = false;
        }
        // A ',' in a template argument list separates no parameters (std::map<int, int> m).
        if (tok_is('<') && prev_ident) {
            std::string list;
            int r = decl_append_angles(list);
            if (r == -1) return -1;
            prev_ident = false;
            reuse = r == 2;
            continue;
        }
        prev_ident = g_token_class == TC_IDENT;
        // Braces nest here too: a default argument may be written {}.
        if (tok_is('(') || tok_is('{') || tok_is('[')) {
            ++depth;
        } else if (tok_is(')') || tok_is('}') || tok_is(']')) {
            if (--depth < 0 || (depth == 0 && !tok_is(')'))) return MISSING;
        } else if (tok_is(',') && depth == 1) {
            ++d.params;
        }
    }
    return skip_function_tail(false);
}

int parse_members(Body& b, bool* missing);
// Reads the body whose '{' is current, telling whether it was closed by a member without its ';'
// (the current token is then the one after the '}').
int decl_parse_body(TypeEntry* owner, bool* closed_by_missing);
// An enumeration's body: its enumerators.
int decl_parse_enum_body(TypeEntry* owner);
// A class or interface body read in C mode: its nested aggregates, no members.
int decl_parse_class_body_c(TypeEntry* owner);

// The name under which a type that HEAD ("class X") names inside the body of B's owner is
// known outside it: "class Owner::X"; empty when the owner has no name of its own.
std::string nested_name(const Body& b, const std::string& head)
{
    const TypeDef* od = b.owner->tdef();
    std::size_t blank = head.find(' ');
    if (!od || (od->kind & TK_ANON) || blank == std::string::npos || b.owner_word.empty()) return std::string();
    return head.substr(0, blank) + " " + b.owner_word + "::" + head.substr(blank + 1);
}

// The forward declaration and the definition name one class: the declared name joins the
// definition (a retyping of a name would keep the two apart, as two types of their own).
void add_forward_synonym(const std::string& name, TypeEntry* e)
{
    TypeEntry* f = type_lookup(name);
    if (!f || f->def == e->def || (f->tdef() && f->tdef()->members())) return;
    type_merge_defs(f, e);
}

// [0, END) of D's text unmarked; with ARGS_OUT without its template argument lists (a
// specialisation, struct R<T, int>, is the template's own type).
std::string unmarked_head(const Decl& d, std::size_t end, bool args_out)
{
    std::string t;
    std::size_t k = 0;
    for (const GroupSpan& g : d.groups) {
        if (!args_out || !g.angles || g.b == 0 || g.b - 1 < k || g.b > end) continue;
        t.append(d.text, k, g.b - 1 - k);
        k = g.e == std::string::npos ? end : std::min(end, g.e + 1);
    }
    if (k < end) t.append(d.text, k, end - k);
    decl_unmark(t);
    return t;
}

// A declaration that names an aggregate and no declarator (struct Later; class API Forward;)
// declares the type and no member. In C it declares nothing; in C++ it names a nested type,
// known outside the body as Owner::Name, which a later "class Owner::Name { ... }" defines.
bool declare_forward(Body& b, const Decl& d)
{
    if (d.op || d.friend_ || d.ctor || d.paren != 0 || d.colon_seen || !starts_with_aggregate_word(d.text))
        return false;
    const std::string t = unmarked_head(d, d.text.size(), cpp_mode());
    const std::vector<std::string> words = blank_words(t);
    if (words.size() < 2 || words.size() > 3 || !word_is_aggregate(words[0])) return false;
    for (std::size_t i = 1; i < words.size(); ++i)
        if (word_is_aggregate(words[i]) || scan_keyword_lookup(words[i], false) != 0 || !is_name_word(words[i]))
            return false;
    if (words.size() == 3 && !(cpp_mode() && decl_is_export_macro_pair(words[1], words[2]))) return false;
    if (!cpp_mode()) return true;
    std::string name = nested_name(b, words[0] + " " + words.back());
    if (name.empty()) return true;
    std::uint32_t kind = type_kind_of(name, true);
    TypeEntry* e = type_find_or_add(name, kind);
    e->tdef()->used = 1;
    std::string n = name;
    TypeEntry* tag = type_add_tag_synonyms(n, e, kind);
    if (!is_defined(e->tdef())) {
        type_stamp_def(e->tdef());
        type_stamp_entry(e);
        if (tag) type_stamp_entry(tag);
    }
    return true;
}

// The tag of nested type E, named TEXT, that names another type already: the body's members
// of that tag are E's.
void note_nested_tag(Body& b, const std::string& text, const TypeEntry* e)
{
    if (e->tdef()->kind & TK_ANON) return;
    const std::string& word = type_base_word(text);
    if (word.empty() || word == text) return;
    const TypeEntry* other = type_lookup(word);
    if (other && other->tdef() != e->tdef()) b.nested_tags[word] = text;
}

// A nested aggregate: its type is registered and its body parsed; the declarators after its '}'
// give one member of the owner.
// The base list of a nested head, D's text from FROM on, into the emptied g_pending_bases: split
// at the commas outside the template argument lists that its tokens opened (as the shared
// reader recorded them), each item cut at the '<' of its first list.
void pend_nested_bases(const Decl& d, std::size_t from)
{
    strlist_free(&g_pending_bases);
    std::string in_list(d.text.size(), '0');
    for (const GroupSpan& g : d.groups)
        if (g.angles)
            for (std::size_t k = g.b; k < g.e && k < in_list.size(); ++k) in_list[k] = '1';
    std::string item;
    bool cut = false;
    auto flush = [&]() {
        decl_unmark(item);
        if (!item.empty()) strlist_append(item, &g_pending_bases);
        item.clear();
        cut = false;
    };
    for (std::size_t k = from; k < d.text.size(); ++k) {
        if (in_list[k] == '1') continue;
        const char c = d.text[k];
        if (c == ',') {
            flush();
            continue;
        }
        if (c == '<') cut = true;  // a list's '<' stands just before its span
        if (!cut) item += c;
    }
    flush();
}

int parse_nested(Body& b, Decl& d)
{
    const bool cpp = cpp_mode();
    std::size_t end = d.text.size();
    std::size_t bases_from = std::string::npos;
    if (d.colon_seen) {
        // The first ':' outside the head's template arguments that is no "::".
        const std::string m = member_masked(d.text, member_held(d.text, d.groups));
        std::size_t c = 0;
        while ((c = m.find(':', c)) != std::string::npos && c + 1 < m.size() && m[c + 1] == ':') c += 2;
        if (c != std::string::npos) {
            bases_from = c + 1;
            // "struct S : ::B" is read as "S::" and ":": that "::" begins the global base name.
            end = c >= 2 && m[c - 1] == ':' && m[c - 2] == ':' ? c - 2 : c;
        }
    }
    std::string text = unmarked_head(d, end, false);
    if (cpp && type_kind_of(text, true) != TK_PLAIN) {
        text = unmarked_head(d, end, true);
        // "final" after the name is no part of it, as at file level (class In final).
        if (text.ends_with(" final") && std::count(text.begin(), text.end(), ' ') >= 2)
            text.resize(text.size() - 6);
    }
    // The head names its tag as a head outside a body does: struct __aligned(8) s,
    // class LIB_API Wrapping.
    if (type_kind_of(text, true) != TK_PLAIN) decl_drop_macro_words(text, 0, DeclPart::head);
    std::uint32_t kind = type_kind_of(text, false);
    if (kind != TK_PLAIN) {
        decl_make_noname(text);
        kind |= TK_ANON;
    } else {
        if (text == "const") text += " int";
        kind = type_kind_of(text, true);
    }
    TypeEntry* e = type_find_or_add(text, kind | TK_PLAIN);
    e->tdef()->used = 1;
    if (cpp && (kind & TK_AGGREGATE)) {
        std::string n = text;
        type_add_tag_synonyms(n, e, kind);
        note_nested_tag(b, text, e);
        // A forward declaration of this class earlier in the body named it by its owner.
        std::string forward = nested_name(b, text);
        if (!forward.empty()) add_forward_synonym(forward, e);
    }
    if (bases_from != std::string::npos)
        pend_nested_bases(d, bases_from);
    else
        strlist_free(&g_pending_bases);
    bool closed_by_missing = false;
    if (!is_defined(e->tdef())) {
        type_stamp_def(e->tdef());
        type_stamp_entry(e);
        if (!(kind & TK_ANON)) e->tdef()->name_line = d.line;
        if (cpp && !(kind & TK_ANON)) e->tdef()->enclosing = b.owner;
        // A member template: its layout depends on its arguments, as a class template's does.
        if (b.member_template) e->tdef()->templated = 1;
        if (kind & TK_CLASS_KINDS) type_attach_pending_bases(e);
        if (decl_parse_body(e, &closed_by_missing) == -1) return -1;
    } else if (model_note_redefinition(e, e->name)) {
        if (decl_parse_redefined_body(e) == -1) return -1;
    } else if (decl_skip_braces() == -1) {
        return -1;
    }
    if (!closed_by_missing && tok_next() == -1) return -1;
    // Each declarator after the '}' is a member of the nested type, its tokens joined without
    // blanks; the ',' between declarators at parenthesis and bracket depth 0 separates them. The
    // parameter list after a parenthesised declarator becomes "()", as in any member.
    std::string member;
    bool declared = false;
    int depth = 0;
    const bool anonymous_member = (kind & TK_ANON) && (kind & (TK_STRUCT | TK_UNION)) && !opt_on(opt_preprocess);
    auto add = [&]() {
        member = decl_declarator_text(std::move(member));
        // A word #defined in the files read is no declarator of its own: } __packed;. Read
        // without -P, neither is a reserved word after an anonymous structure or union (an
        // attribute macro such as __packed, whose definition was not read): it stays the
        // anonymous member.
        if (macro_is_defined(member) || (anonymous_member && is_reserved_word(member))) member.clear();
        if (member.empty()) return;
        std::string t = e->name;
        if (b.record) type_add_member(t, member, b.owner, b.access, 0);
        member.clear();
        declared = true;
    };
    for (;;) {
        // An initializer (= value, {value}) names nothing; a ',' after it goes on to the next
        // declarator.
        if (depth == 0 && !member.empty() && (tok_is('=') || tok_is('{'))) {
            if (skip_initializer() == -1) return -1;
        }
        if (tok_is(';') || tok_is('{') || tok_is('}')) break;
        if (tok_is('(') && ((depth == 0 && member.find(')') != std::string::npos && !ends_in_macro_word(member)) ||
                            ends_in_pointer_group(member))) {
            for (int inner = 1; inner > 0;) {
                if (tok_next() == -1) return -1;
                if (tok_is('(')) ++inner;
                else if (tok_is(')')) --inner;
                else if (tok_is(';') || tok_is('{') || tok_is('}')) break;
            }
            if (!tok_is(')')) continue;
            member += "()";
            if (tok_next() == -1) return -1;
            continue;
        }
        if (tok_is(',') && depth == 0) {
            add();
        } else if (is_join_token()) {
            // Two words keep a blank between them until the declarator's words are read.
            if (decl_tok_is_word() && !member.empty() && decl_is_name_char(member.back())) member += ' ';
            member += g_token;
            if (tok_is('(') || tok_is('[')) ++depth;
            else if ((tok_is(')') || tok_is(']')) && depth > 0) --depth;
        }
        if (tok_next() == -1) return -1;
    }
    bool missing = tok_is('}');
    if (missing && warn_level(1)) msg_error("missing ';'");
    add();
    // A structure or union without a tag and without a declarator is an anonymous member: its
    // members are members of the owner (C11, C++). It is recorded under its generated tag, so
    // the owner's tree, the nesting report and the offset program reach it.
    if (!declared && b.record && (kind & TK_ANON) && (kind & (TK_STRUCT | TK_UNION))) {
        std::size_t blank = e->name.rfind(' ');
        std::string t = e->name;
        type_add_member(t, e->name.substr(blank + 1), b.owner, b.access, 0);
    }
    return missing ? MISSING : DONE;
}

// A '<' outside brackets in C++ (current): after "operator" it is that operator's; otherwise a
// template argument list, appended whole and recorded as a group. 1; 2 when a token that ended
// the list early is current and still to be read; -1 at the end.
int append_template_list(Decl& d)
{
    d.text += '<';
    if (d.text.ends_with("operator<")) {
        d.blank_wanted = false;
        return 1;
    }
    GroupSpan g;
    g.b = d.text.size();
    g.angles = true;
    const int r = decl_append_angles(d.text);
    if (r == -1) return -1;
    g.e = r == 1 ? d.text.size() - 1 : std::string::npos;
    d.groups.push_back(g);
    return r;
}

// "operator" after the first word (current): the declaration is an operator. 2 when the token
// after it is current and still to be read, 1 when it was taken, -1 at the end.
int take_operator(Body& b, Decl& d)
{
    d.op = true;
    if (tok_next() == -1) return -1;
    if (tok_is('<')) {
        d.text += " operator <";
        d.blank_wanted = false;
        return 1;
    }
    std::string held(g_token);
    std::uint32_t held_class = g_token_class;
    g_token = "operator";
    g_token_class = TC_KEYWORD;
    join_token(b, d, false);
    g_token = held;
    g_token_class = held_class;
    return 2;
}

// A '(' (current) after a type word or after "explicit": the group of the type word belongs to
// the type text (decltype(1+2) d, _Atomic(int) c) and is recorded as a group; explicit(true) is
// explicit. 0 when the '(' is neither's; 1 when the group was read; 2 when a token that ended it
// early is current and still to be read; -1 at the end.
int take_word_group(Decl& d)
{
    std::string_view t = d.text;
    if (!t.empty() && t.back() == '#') t.remove_suffix(1);
    const std::string_view word = member_word_before(t, t.size());
    if (word_owns_group(word)) {
        if (!d.text.empty() && d.text.back() == '#') d.text.pop_back();
        GroupSpan g;
        g.b = d.text.size();
        d.text += '(';
        const int r = decl_append_parens(d.text);
        if (r == -1) return -1;
        g.e = r == 1 ? d.text.size() : std::string::npos;
        d.groups.push_back(g);
        d.after_sizeof = d.prev_keyword = false;
        d.blank_wanted = true;
        return r;
    }
    if (cpp_mode() && d.paren == 0 && word == "explicit") {
        std::string condition = "(";
        const int r = decl_append_parens(condition);
        return r == -1 ? -1 : r;
    }
    return 0;
}

// The parameter list after a parenthesised declarator (its '(' current) is not kept: it is read
// to its ')', which alone is appended. 1; REREAD when a '}' closing the class came first (left
// current); -1 at the end.
int skip_declarator_parameters(Body& b, Decl& d, bool force)
{
    join_token(b, d, force);
    int depth = 1, braces = 0;  // a default argument may hold braces
    while (depth > 0) {
        if (tok_next() == -1) return -1;
        if (tok_is('(')) ++depth;
        else if (tok_is(')')) --depth;
        else if (tok_is('{')) ++braces;
        else if (tok_is('}') && braces-- == 0) return REREAD;
    }
    d.text += ')';
    d.closed_paren = true;
    return 1;
}

// A ':' outside brackets, already appended: an access label (the declaration is dropped), the
// initialiser list of a constructor not named as its class (the member is recorded), or a base
// list or bit field. 0 when the declaration goes on; DONE, MISSING or -1 when it ended.
int take_colon(Body& b, Decl& d)
{
    std::string_view t = d.text;
    // Words before an access label (a macro that expands to nothing, IGNORE_WARNING public:)
    // name nothing: no declaration has an identifier before an access word.
    if (cpp_mode()) {
        const std::size_t blank = t.rfind(' ');
        const std::string_view before = blank == std::string_view::npos ? std::string_view() : t.substr(0, blank);
        if (!before.empty() && std::all_of(before.begin(), before.end(),
                                           [](char c) { return c == ' ' || decl_is_name_char(c); }))
            t.remove_prefix(blank + 1);
    }
    auto label = [t](std::string_view word) {
        if (!t.starts_with(word)) return false;
        const std::size_t e = t.find_first_not_of('#', word.size());
        return e != std::string_view::npos && t[e] == ':';
    };
    const AccessWord* access = nullptr;
    for (const AccessWord& a : ACCESS_WORDS)
        if (!access && label(a.word)) access = &a;
    if (access) {
        b.access = access->code;
    } else if (cpp_mode() && d.first_paren && d.closed_paren && d.paren == 0 && !d.op) {
        while (!d.text.empty() && (d.text.back() == ':' || d.text.back() == '#')) d.text.pop_back();
        int r = skip_function_tail(true);
        if (r == -1) return -1;
        register_member(b, d);
        if (r == MISSING && warn_level(1)) msg_error("missing ';'");
        return r;
    } else {
        d.colon_seen = true;
        return 0;
    }
    g_in_brackets = 0;
    return DONE;
}

// Appends a join token (current) and moves the declarator state by it. 0 when the declaration
// goes on; REREAD when the current token is still to be read; DONE, MISSING or -1 when it ended.
int take_join_token(Body& b, Decl& d, bool macro_group)
{
    const bool outside = d.bracket == 0;
    const bool force = outside && cpp_mode() && std::string_view(g_token) == "const" && (d.closed_paren || d.op);
    if (tok_is('(') && d.first_paren && outside && !macro_group && (d.paren == 0 || ends_in_pointer_group(d.text))) {
        const int r = skip_declarator_parameters(b, d, force);
        return r == 1 ? 0 : r;
    }
    const bool first_word = !d.continuation && !d.op && !d.friend_ && d.paren == 0 && !d.text.empty() &&
                            !std::isdigit(static_cast<unsigned char>(d.text[0])) &&
                            std::all_of(d.text.begin(), d.text.end(), decl_is_name_char) &&
                            d.text != b.ctor_word;  // the class's own name is its constructor's, also in C
    join_token(b, d, force);
    if (tok_is('(')) {
        // The class's own name is its constructor's, also where no constructor is read (C).
        if (first_word && !d.ctor) d.call_head = true;
        if (macro_group) {
            d.macro_group = d.macro_group_opened = true;
        } else if (!d.first_paren) {
            d.first_paren = true;
            d.blank_wanted = true;
        }
        ++d.paren;
        if (d.ctor) {
            int r = finish_ctor(d);
            if (r == -1) return -1;
            register_member(b, d);
            if (r == MISSING && warn_level(1)) msg_error("missing ';'");
            return r;
        }
    } else if (tok_is(')')) {
        if (d.paren > 0) --d.paren;
        if (d.paren == 0 && d.call_head && d.call_end == 0) {
            d.call_end = d.text.size();
            d.call_line = current_line();
        }
        if (d.paren == 0 && d.macro_group) {
            // The group stands as a word does: the next word gets a blank before it.
            d.macro_group = false;
            d.blank_wanted = true;
            d.macro_group_seen = true;
        }
        d.closed_paren = true;
    } else if (tok_is('[')) {
        ++d.bracket;
        g_in_brackets = 1;
    } else if (tok_is(']')) {
        if (d.bracket > 0) --d.bracket;
        g_in_brackets = d.bracket > 0;
    } else if (tok_is(':') && d.bracket == 0) {
        // A ':' in a dimension (N ? 4 : M) is part of its expression.
        return take_colon(b, d);
    }
    return 0;
}

// A '{' (current) in a member declaration: a default argument's braces, an inline body, a
// member's brace initializer, or the body of a nested aggregate. 0 when the declaration goes
// on; DONE, MISSING or -1 when it ended.
int take_brace(Body& b, Decl& d)
{
    const bool cpp = cpp_mode();
    if (d.paren > 0) {
        // A default argument's braces (_Pred p = {}, S s = S{1, 2}) are no body.
        return decl_skip_braces() == -1 ? -1 : 0;
    }
    // After a ')' a brace is an inline body, unless every group was a macro's in an aggregate
    // head (struct __aligned(8) s {).
    const bool macro_head = d.macro_group_seen && !d.first_paren && starts_with_aggregate_word(d.text);
    if (cpp && (d.closed_paren || d.op) && !macro_head) {
        if (decl_skip_braces() == -1) return -1;
        register_member(b, d);
        return DONE;
    }
    // After a '=' outside the type's groups the braces are the member's initializer, in C too
    // (struct P p = {1}; a function body read as a body holds such lines): no body follows a '='.
    const bool after_sign = !d.colon_seen &&
                            member_masked(d.text, member_held(d.text, d.groups)).find('=') != std::string::npos;
    if (after_sign || (cpp && !d.colon_seen && is_brace_initializer(d.text)))
        return decl_skip_braces() == -1 ? -1 : 0;
    g_in_brackets = 0;
    return parse_nested(b, d);
}

// Begins a member declaration with the current token.
void start_declaration(Decl& d)
{
    const bool cpp = cpp_mode();
    d = Decl();
    d.restart();
    d.line = current_line();
    d.text = g_token;
    d.prev_keyword = g_token_class == TC_KEYWORD;
    if (cpp && std::string_view(g_token) == "operator") d.op = true;
    if (cpp && std::string_view(g_token) == "friend") d.friend_ = true;
    if (std::string_view(g_token) == "sizeof") d.after_sizeof = true;
    if (g_token_class == TC_OPERATOR) d.blank_wanted = false;
}

// Whether the token after the current one ends a declarator that the current word names: ';',
// ',', '[', ':' or the class's '}' (not '=': a statement of a body read as a class, x = 1;,
// begins so). The token is read ahead and given back.
bool next_token_ends_declarator()
{
    FileContext* ctx = g_cur_file;
    if (!ctx) return false;
    const TokMark mark = tok_mark();
    const std::string token = g_token.str();
    const std::uint32_t token_class = g_token_class;
    const std::uint8_t replay = ctx->replay;
    ctx->replay = 1;  // directives met are interpreted when they are read again
    const int r = tok_next();
    const bool ends = r != -1 && g_token_class == TC_OPERATOR &&
                      (tok_is(';') || tok_is(',') || tok_is('[') || tok_is(':') || tok_is('}'));
    ctx->replay = replay;
    if (!tok_rewind(mark)) return ends;
    g_token = token;
    g_token_class = token_class;
    return ends;
}

// The token after a declaration's first NAME(...) (current): no member has a call group for its
// declarator without a type before it (but a constructor), so that was a macro call. Ended by
// ';' or by the class's '}', it declares nothing; before a keyword, '~' or the constructor's
// name the next declaration begins (an access label, a member); before a declarator the group
// is the member's type, a macro type (TAILQ_ENTRY(conn) link). 0 when the declaration goes on,
// REREAD when a new one begins with the current token, DONE or MISSING when it ended.
int after_call_head(const Body& b, Decl& d)
{
    d.call_head = false;
    if (tok_is(';')) return DONE;
    if (tok_is('}')) return MISSING;
    if (g_token_class == TC_KEYWORD || tok_is('~') || (g_token_class == TC_IDENT && g_token == b.ctor_word))
        return REREAD;
    // A macro call alone on its line, without ';' (DEF(a, b) before the next line's member):
    // the word on a later line begins the next declaration, unless it is the macro type's
    // member name, written on its own line (TAILQ_ENTRY(conn) before link;).
    if (g_token_class == TC_IDENT && current_line() > d.call_line && !next_token_ends_declarator()) return REREAD;
    if (g_token_class == TC_IDENT || decl_tok_is_stars() || tok_is('&')) {
        // The type is written as a macro call is: TAILQ_ENTRY(conn), LIST_HEAD(, conn).
        std::string call;
        for (std::size_t i = 0; i < d.text.size(); ++i) {
            const char c = d.text[i];
            if (c == ' ' && !(i > 0 && decl_is_name_char(d.text[i - 1]) && i + 1 < d.text.size() &&
                              decl_is_name_char(d.text[i + 1])))
                continue;
            call += c;
            if (c == ',') call += ' ';
        }
        d.text = call;
        GroupSpan g;
        g.b = d.text.find('(');
        g.e = d.text.size();
        d.groups.push_back(g);
        d.first_paren = d.closed_paren = false;
        d.blank_wanted = true;
    }
    return 0;
}

// A lone name before ';' or the class's '}' (BASE; where BASE was #defined to members) has no
// type, so it declares no member; read with -P it is a macro that was not defined.
bool is_macro_statement(const Decl& d)
{
    return !d.continuation && !d.text.empty() && !std::isdigit(static_cast<unsigned char>(d.text[0])) &&
           std::all_of(d.text.begin(), d.text.end(), decl_is_name_char);
}

// Collects one member declaration that starts with the current token and records it.
int parse_declaration(Body& b)
{
    const bool cpp = cpp_mode();
    Decl d;
    start_declaration(d);
    bool reuse = false;
    for (;;) {
        if (!reuse && tok_next() == -1) return -1;
        reuse = false;
        const bool outside = d.bracket == 0;
        int r = 0;
        if (d.call_head && d.call_end == d.text.size()) {
            r = after_call_head(b, d);
            if (r == REREAD) {
                start_declaration(d);
                continue;
            }
            if (r != 0) return r;
        }
        if (tok_is(';')) {
            if (!d.continuation && declare_forward(b, d)) return DONE;
            if (is_macro_statement(d)) return DONE;
            register_member(b, d);
            return DONE;
        }
        if (tok_is('{')) {
            r = take_brace(b, d);
            if (r != 0) return r;
            continue;
        }
        if (tok_is('}')) {
            // A macro statement last in the body needs no ';' (struct s { FIELDS };).
            if (is_macro_statement(d)) return MISSING;
            if (warn_level(1)) msg_error("missing ';'");
            register_member(b, d);
            return MISSING;
        }
        if (tok_is(',') && d.paren == 0 && (!d.colon_seen || first_colon_before_digit(d.text))) {
            std::size_t len = register_member(b, d);
            if (!d.continuation) d.cont_len = len;
            if (d.ctor) {
                d.text.clear();
                d.groups.clear();
            } else {
                d.keep_prefix(d.cont_len);
            }
            d.restart();
            d.continuation = true;
            continue;
        }
        // The groups and words read apart: 1 when read, 2 when the current token is still to be
        // read, 0 when the token is none of them.
        if (outside && cpp && tok_is('<')) {
            r = append_template_list(d);
        } else if (outside && cpp && std::string_view(g_token) == "operator" && !d.text.empty()) {
            r = take_operator(b, d);
        } else if (outside && tok_is('(')) {
            r = take_word_group(d);
        } else if (outside && cpp && d.paren == 0 && d.first_paren && d.closed_paren && tok_is("->") &&
                   !member_has_initializer(d)) {
            r = member_take_trailing_type(d);
            if (r == 1) r = 2;
        }
        if (r == -1) return -1;
        if (r != 0) {
            reuse = r == 2;
            continue;
        }
        if (outside && cpp && std::string_view(g_token) == "friend") d.friend_ = true;
        // enum class E names the enumeration E: the word makes it scoped.
        if (cpp && d.text == "enum" && decl_scoped_enum_word()) continue;
        // override and final after a method's parameters (and const, noexcept, = 0) are no part
        // of its name.
        if (outside && cpp && d.first_paren && d.closed_paren && d.paren == 0 && g_token_class == TC_IDENT &&
            word_is_virt_specifier(g_token))
            continue;
        // A "::" before a name after a keyword (struct ::timeval, friend ::C) says that the name
        // is global; it is no part of the name.
        if (outside && d.paren == 0 && tok_is("::") && d.prev_keyword && !d.op) continue;
        if (outside && d.paren == 0 && g_token.starts_with("::")) {
            d.text += g_token;
            d.blank_wanted = true;
            d.prev_keyword = false;
            continue;
        }
        // A macro word's group (__aligned(8)) is kept in the text as it stands, for the reading
        // of the declarator's words; it is no parameter list of the declarator.
        const bool macro_group = outside && d.paren == 0 && !d.op && tok_is('(') && ends_in_macro_word(d.text);
        // Stars right after that '(' show a parenthesised declarator after a type spelled like a
        // macro (CORE_ADDR (*fp)(int)): it is the declaration's first parenthesis after all.
        if (d.macro_group_opened && d.paren == 1 && (decl_tok_is_stars() || tok_is('&') || tok_is('^'))) {
            d.macro_group = false;
            d.first_paren = true;
        }
        d.macro_group_opened = false;
        if (is_join_token()) {
            r = take_join_token(b, d, macro_group);
            if (r == REREAD) {
                reuse = true;
                continue;
            }
            if (r != 0) return r;
            continue;
        }
        if (tok_is(',') && (d.paren > 0 || d.colon_seen)) d.text += ',';
    }
}

// Passes over the constraint after a current "requires" of a template head: primaries (a name
// with its scopes and template arguments, or a parenthesised group), each after any '!',
// joined by && and ||. The first token of the declaration is left current.
int skip_constraint()
{
    for (;;) {
        if (tok_next() == -1) return -1;
        while (tok_is('!'))
            if (tok_next() == -1) return -1;
        if (tok_is('(')) {
            int r = skip_group();
            if (r == -1) return -1;
            if (r == MISSING || !tok_is(')')) return DONE;
            if (tok_next() == -1) return -1;
        } else {
            bool want_name = true;
            for (;;) {
                if (want_name && decl_tok_is_word()) {
                    want_name = false;
                } else if (!want_name && tok_is("::")) {
                    want_name = true;
                } else if (!want_name && tok_is('<')) {
                    std::string list;
                    int r = decl_append_angles(list);
                    if (r == -1) return -1;
                    if (r == 2) return DONE;
                } else {
                    break;
                }
                if (tok_next() == -1) return -1;
            }
        }
        if (!tok_is("&&") && !tok_is("||")) return DONE;
    }
}

int parse_members(Body& b, bool* missing)
{
    const bool cpp = cpp_mode();
    if (tok_next() == -1) return -1;
    for (;;) {
        if (tok_is('}')) return 1;
        if (cpp && std::string_view(g_token) == "template") {
            int r = decl_skip_angles();
            if (r == -1) return -1;
            b.member_template = true;
            if (r == 2) continue;
            if (tok_next() == -1) return -1;
            if (tok_is("requires") && skip_constraint() == -1) return -1;
            continue;
        } else if (cpp && std::string_view(g_token) == "typedef") {
            // A typedef declares no member; it names its type as one at file level does.
            b.member_template = false;
            int r = decl_parse_member_typedef(b.owner);
            if (r == -1) return -1;
            // A typedef whose type the reader does not take (template arguments,
            // typedef std::vector<int> V;) ends at its ';' all the same: none of it is a member.
            // So does one whose declarator the reader stopped in (typedef double (C::*PF)() const;).
            if (!tok_is(';') && !tok_is('}') && !tok_is('{')) {
                if (skip_value(";") == -1) return -1;
                r = 1;
            }
            if (r == 2 || tok_is('}')) continue;
        } else if (std::string_view(g_token) == "typedef" || (cpp && std::string_view(g_token) == "using")) {
            b.member_template = false;
            // A typedef in a C body is not registered: skipped to its ';', blocks whole. A using
            // declaration or alias declares no member either.
            for (;;) {
                if (tok_next() == -1) return -1;
                if (tok_is(';') || tok_is('}')) break;
                if (tok_is('{') && decl_skip_braces() == -1) return -1;
            }
            if (tok_is('}')) continue;
        } else if (tok_is("static_assert") || tok_is("_Static_assert")) {
            // An assertion declares nothing.
            if (tok_next() == -1) return -1;
            if (tok_is('(')) {
                int r = skip_group();
                if (r == -1) return -1;
                if (r == MISSING) continue;
            }
            if (tok_is('}')) continue;
        } else if (cpp && tok_is("catch")) {
            // A handler of a function-try-block, after the body of its function.
            if (tok_next() == -1) return -1;
            if (tok_is('(')) {
                int r = skip_group();
                if (r == -1) return -1;
                if (r == MISSING || tok_is(';')) continue;
                if (tok_next() == -1) return -1;
            }
            if (!tok_is('{')) continue;
            if (decl_skip_braces() == -1) return -1;
        } else if (decl_tok_is_word() || tok_is('~')) {
            int r = parse_declaration(b);
            b.member_template = false;
            g_in_brackets = 0;
            if (r == -1) return -1;
            if (r == MISSING) {
                *missing = true;
                return 1;
            }
        }
        if (tok_next() == -1) return -1;
    }
}

}  // namespace

void decl_unmark(std::string& text)
{
    for (char& c : text)
        if (c == '#') c = ' ';
    str_trim_collapse(text);
}

// Bodies nest through recursive calls (the reading state's body_nesting counts them): a bound
// keeps a pathological file from exhausting the stack. No real declaration comes near it.
namespace {
constexpr unsigned kMaxBodyNesting = 1000;

struct NestingGuard {
    NestingGuard() { ++g_vek_read.body_nesting; }
    ~NestingGuard() { --g_vek_read.body_nesting; }
    // False, with the message, when this body lies too deep.
    bool within_bound() const
    {
        if (g_vek_read.body_nesting <= kMaxBodyNesting) return true;
        msg_error("data type bodies nested more than %u levels deep, processing stopped", kMaxBodyNesting);
        return false;
    }
};

// The reading state of a body of OWNER.
Body body_of(TypeEntry* owner)
{
    Body b;
    b.owner = owner;
    b.owner_word = type_base_word(owner->name);
    const std::size_t scope = b.owner_word.rfind("::");
    b.ctor_word = scope == std::string::npos ? b.owner_word : b.owner_word.substr(scope + 2);
    b.access = (owner->tdef()->kind & (TK_CLASS | TK_INTERFACE)) ? ACC_PRIVATE : ACC_NONE;
    return b;
}

int decl_parse_body(TypeEntry* owner, bool* closed_by_missing)
{
    *closed_by_missing = false;
    NestingGuard nesting;
    if (!nesting.within_bound()) return -1;
    if (g_cur_record) ++g_cur_record->CNT;
    TypeDef* def = owner->tdef();
    def->kind |= TK_BODY;
    // The bodies nested in a type share its place.
    if (g_vek_read.body_nesting == 1) g_vek_read.body_is_local = decl_in_function_body();
    if (g_vek_read.body_is_local) def->local = 1;
    type_stamp_def(def);
    type_stamp_entry(owner);
    std::uint32_t start = current_line();
    std::uint32_t kind = def->kind;
    if (cpp_mode() && (kind & TK_AGGREGATE)) {
        std::string n = owner->name;
        if (TypeEntry* tag = type_add_tag_synonyms(n, owner, kind)) type_stamp_entry(tag);
    }
    int r;
    if (kind & TK_ENUM) {
        r = decl_parse_enum_body(owner);
        return r;
    }
    if ((kind & (TK_CLASS | TK_INTERFACE)) && !cpp_mode()) {
        r = decl_parse_class_body_c(owner);
        if (r != -1) {
            std::uint32_t now = current_line();
            owner->tdef()->body_lines = now > start ? now - start : 1;
        }
        return r;
    }
    Body b = body_of(owner);
    r = parse_members(b, closed_by_missing);
    g_in_brackets = 0;
    if (r == -1) return -1;
    std::uint32_t now = current_line();
    owner->tdef()->body_lines = now > start ? now - start : 1;
    if (*closed_by_missing) return tok_next();
    return 1;
}


int decl_parse_enum_body(TypeEntry* owner)
{
    std::uint32_t start = owner->tdef()->line;
    if (tok_next() == -1) return -1;
    for (;;) {
        if (tok_is('}')) break;
        if (decl_tok_is_word()) {
            std::string type = "[enum]";
            std::string name(g_token);
            type_add_member(type, name, owner, ACC_NONE, 0);
        } else if (tok_is('=')) {
            if (skip_value(",") == -1) return -1;
            continue;
        }
        if (tok_next() == -1) return -1;
    }
    std::uint32_t now = current_line();
    owner->tdef()->body_lines = now > start ? now - start : 1;
    return 1;
}

int decl_parse_class_body_c(TypeEntry* owner)
{
    if (tok_next() == -1) return -1;
    for (;;) {
        if (tok_is('}')) return 1;
        std::uint32_t kind = type_kind_of(g_token, false);
        if (kind == TK_PLAIN) {
            if (tok_next() == -1) return -1;
            continue;
        }
        std::string name(g_token);
        if (tok_next() == -1) return -1;
        if (kind & (TK_CLASS | TK_INTERFACE)) {
            while (decl_tok_is_word()) {
                name += ' ';
                name += g_token;
                if (tok_next() == -1) return -1;
            }
            while (g_token.empty() || !std::strchr("{;=(),", g_token[0]))
                if (tok_next() == -1) return -1;
            // An export macro before the class name is no part of it, as in any head.
            decl_drop_macro_words(name, 0, DeclPart::head);
        } else if (g_token_class == TC_IDENT) {
            name += ' ';
            name += g_token;
            if (tok_next() == -1) return -1;
        }
        if (type_kind_of(name, false) != TK_PLAIN) {
            decl_make_noname(name);
            kind |= TK_ANON;
        }
        TypeEntry* e = type_find_or_add(name, kind);
        e->tdef()->used = 1;
        if (!is_defined(e->tdef())) {
            type_stamp_def(e->tdef());
            type_stamp_entry(e);
            while (!tok_is(';') && !tok_is('{') && !tok_is('}'))
                if (tok_next() == -1) return -1;
            if (tok_is('}')) return 1;
            if (tok_is('{')) {
                // The nested body; its '}' ends the declaration.
                bool missing = false;
                if (decl_parse_body(e, &missing) == -1) return -1;
                if (missing) continue;
            }
        } else {
            // Further bodies of a defined type are redefinitions, skipped up to the ';'.
            for (;;) {
                while (!tok_is(';') && !tok_is('{') && !tok_is('}'))
                    if (tok_next() == -1) return -1;
                if (tok_is('}')) return 1;
                if (tok_is(';')) break;
                model_note_redefinition(e, e->name);
                if (decl_skip_braces() == -1) return -1;
                if (tok_next() == -1) return -1;
            }
        }
        if (tok_next() == -1) return -1;
    }
}

}  // namespace

int decl_parse_aggregate_body(TypeEntry* owner)
{
    bool missing = false;
    return decl_parse_body(owner, &missing);
}

int decl_parse_redefined_body(TypeEntry* owner)
{
    const std::uint32_t kind = owner->tdef()->kind;
    if ((kind & TK_ENUM) || ((kind & (TK_CLASS | TK_INTERFACE)) && !cpp_mode())) return decl_skip_braces();
    NestingGuard nesting;
    if (!nesting.within_bound()) return -1;
    Body b = body_of(owner);
    b.record = false;
    bool missing = false;
    const int r = parse_members(b, &missing);
    g_in_brackets = 0;
    return r;
}
