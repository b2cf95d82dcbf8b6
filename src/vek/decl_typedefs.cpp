// VEK's typedef readers: the declarator list after a typedef's type, the typedef of a
// non-aggregate type, the look-ahead for an anonymous body's typedef name, and the synonyms
// they register.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "vek/vek_state.h"
#include "input/macro_words.h"
#include "input/scan.h"
#include "input/word_sets.h"
#include "vek/decl.h"
#include "vek/decl_internal.h"
#include "vek/decl_words.h"
#include "vek/tokens.h"
#include "vek/type_table.h"

namespace {

constexpr const char* kDeclaratorOps = "+-*/%!()[]:";

inline std::uint32_t current_line() { return g_cur_file ? g_cur_file->line : 0; }

// Places what is registered while it lives at LINE, an earlier line of the current file (the
// line of a typedef name whose declaration ends further down); 0 keeps the current line.
struct LineAt {
    std::uint32_t saved = 0;
    explicit LineAt(std::uint32_t line)
    {
        if (!g_cur_file || line == 0 || line >= g_cur_file->line) return;
        saved = g_cur_file->line;
        g_cur_file->line = line;
    }
    ~LineAt()
    {
        if (saved) g_cur_file->line = saved;
    }
    LineAt(const LineAt&) = delete;
    LineAt& operator=(const LineAt&) = delete;
};
// Marks a synonym entry as the parser introduced it; with SAME_PLACE a name declared in the
// definition's file takes the definition's line.
void mark_synonym(TypeEntry* syn, TypeEntry* target, bool same_place)
{
    if (!syn) return;
    if (syn->tdef()) syn->tdef()->used = 1;
    // A name that kept a type of its own is left as it was.
    if (syn->def != target->def) return;
    syn->is_synonym = 1;
    // The first typedef of the name places it; a header read again by a further source
    // declares it again and moves nothing.
    const bool first = !syn->name_line;
    type_stamp_name(syn);
    if (syn != target) {
        syn->by_typedef = 1;
        if (first) type_place_at_name(syn);
    }
    TypeDef* d = target->tdef();
    // An anonymous body is named where its typedef name stands.
    if (syn == target && d && (d->kind & TK_ANON) && !d->name_line && syn->name_file == d->file)
        d->name_line = syn->name_line;
    if (same_place && d && syn->file == d->file) syn->line = d->line;
}

}  // namespace

// ---- synonyms ----

TypeEntry* decl_add_synonym(std::string name, TypeEntry* target, bool same_place)
{
    if (name.empty()) return nullptr;
    TypeEntry* syn = name == target->name ? target : type_add_synonym(name, target);
    mark_synonym(syn, target, same_place);
    if (syn && syn != target && !syn->typedef_owner && opt_on(opt_cplusplus))
        syn->typedef_owner = g_vek_read.typedef_owner;
    // A typedef of a pointer typedef is a pointer typedef too.
    if (syn && syn != target && target->is_declarator && syn->def == target->def)
        syn->is_declarator = 1;
    return syn;
}

void decl_mark_declarator(TypeEntry* syn, const TypeEntry* target)
{
    if (syn && syn != target && syn->def == target->def) syn->is_declarator = 1;
}

// ---- declarator texts ----

namespace {

// A '(' after TEXT opens a parameter list when TEXT ends in a name or in the ')' of a
// parenthesised declarator such as (*FP).
bool opens_parameter_list(const std::string& text)
{
    if (text.empty()) return false;
    unsigned char c = static_cast<unsigned char>(text.back());
    return std::isalnum(c) || c == '_' || c == '$' || c == ')';
}

}  // namespace

int decl_skip_parameter_list()
{
    int depth = 1;
    while (depth > 0) {
        if (tok_next() == -1) return -1;
        if (tok_is(';') || tok_is('{') || tok_is('}')) return 2;
        if (tok_is('(')) ++depth;
        else if (tok_is(')')) --depth;
    }
    return 1;
}

namespace {

// What one declarator has read so far beside its text.
struct DeclaratorState {
    bool array = false;  // a '[' group was passed over
    std::uint32_t name_line = 0;  // the line of the last identifier before the dimensions
};

// Adds the current token to the text of a typedef declarator: a '[' group is passed over (ARRAY
// set), a parameter list (or a macro word's group) is kept as "()", and identifiers, numbers and
// the declarator operators are appended without blanks, two identifiers with one between them
// until the declarator's words are read (decl_declarator_text). 1; 2 when a ';' or a brace ended a
// parameter list early (left current); -1 at the end.
int add_declarator_token(std::string& text, DeclaratorState& st)
{
    if (tok_is('[')) {
        st.array = true;
        return decl_skip_to_char(']');
    }
    if (tok_is('(') && opens_parameter_list(text)) {
        int r = decl_skip_parameter_list();
        if (r != -1) text += "()";
        return r;
    }
    if (g_token_class == TC_IDENT && !text.empty() && decl_is_name_char(text.back())) text += ' ';
    if (g_token_class == TC_IDENT && !st.array) st.name_line = current_line();
    if (g_token_class == TC_IDENT || g_token_class == TC_NUMBER ||
        (g_token_class == TC_OPERATOR && std::strchr(kDeclaratorOps, g_token[0])))
        text += g_token;
    return 1;
}

}  // namespace

// ---- look-ahead for the typedef name of an anonymous body ----

int decl_peek_typedef_name(std::string& text)
{
    FileContext* ctx = g_cur_file;
    TokMark mark = tok_mark();
    const bool at_brace = tok_is('{');
    if (ctx) ctx->replay = 1;
    text.clear();
    int r = 1;
    if (!at_brace) r = decl_skip_to_char('{');
    if (r != -1) r = decl_skip_braces();
    while (r != -1) {
        text.clear();
        DeclaratorState st;
        for (;;) {
            r = tok_next();
            if (r == -1 || tok_is(';') || tok_is(',')) break;
            r = add_declarator_token(text, st);
            if (r == -1 || (r == 2 && tok_is(';'))) break;
        }
        if (r == -1) break;
        text = decl_declarator_text(std::move(text));
        // A digit-led declarator names nothing, a function declarator names a function type:
        // the aggregate takes the next one's name.
        const bool names_it = !text.empty() && !std::isdigit(static_cast<unsigned char>(text[0])) &&
                              text.find("()") == std::string::npos;
        if (!(tok_is(',') && !text.empty() && !names_it)) break;
    }
    if (ctx) {
        ctx->replay = 0;
        if (at_brace) {
            // The '{' is read (and counted) again.
            mark.at.pos -= 1;
            mark.at.brace_depth -= 1;
            mark.at.has_pushback = 0;
        }
        tok_rewind(mark);
    }
    return tok_next();
}

// ---- typedef declarators ----

namespace {

// One typedef declarator: a name, or stars and a name (a synonym of the pointer text). A name
// with array dimensions (ARRAY), stars or a parameter list names no aggregate of its own.
void register_declarator(const std::string& text, TypeEntry* entry, bool same_place, bool array)
{
    if (text.empty()) return;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        if (warn_level(1)) msg_warning("identifier expected");
        return;
    }
    std::size_t params = text.rfind("()");
    if (params != std::string::npos && params > 0) {
        // A function type or a pointer to a function ((*f)(int), (f)(int), *f(int)): its name
        // is a function-pointer typedef, not a synonym of the type it returns.
        std::size_t e = params;
        while (e > 0 && !decl_is_name_char(text[e - 1])) --e;
        std::size_t b = e;
        while (b > 0 && decl_is_name_char(text[b - 1])) --b;
        decl_register_function_pointer(text.substr(b, e - b));
        return;
    }
    std::size_t stars = text.find_first_not_of('*');
    if (stars == std::string::npos) stars = text.size();
    if (stars == 0) {
        TypeEntry* syn = decl_add_synonym(text, entry, same_place);
        if (array || !std::all_of(text.begin(), text.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
            }))
            decl_mark_declarator(syn, entry);
        return;
    }
    std::string ptr = entry->name + " " + std::string(stars, '*');
    TypeEntry* pe = decl_add_synonym(ptr, entry, same_place);
    decl_mark_declarator(pe, entry);
    if (pe) decl_add_synonym(text.substr(stars), pe, same_place);
}

}  // namespace

int decl_read_declarators(TypeEntry* entry, bool same_place, std::string text)
{
    DeclaratorState st;
    // A declarator the head already read stands where the token after it does.
    if (!text.empty()) st.name_line = current_line();
    for (;;) {
        if (tok_is(';') || tok_is(',')) {
            LineAt at_name(st.name_line);
            register_declarator(decl_declarator_text(text), entry, same_place, st.array);
            text.clear();
            st = DeclaratorState();
            if (tok_is(';')) return 1;
        } else if (tok_is('{')) {
            return 1;
        } else {
            int r = add_declarator_token(text, st);
            if (r == -1) return -1;
            if (r == 2) continue;
        }
        if (tok_next() == -1) return -1;
    }
}


int decl_parse_typedef_declarators(TypeEntry* entry, bool same_place)
{
    if (tok_is('}') || tok_is(',')) {
        if (tok_next() == -1) return -1;
    }
    if (tok_is(';')) return 1;
    return decl_read_declarators(entry, same_place, std::string());
}

// ---- typedef of a non-aggregate type ----

namespace {

// The identifier that starts at or after position P of TEXT.
std::string ident_from(const std::string& text, std::size_t p)
{
    while (p < text.size() && !std::isalnum(static_cast<unsigned char>(text[p])) && text[p] != '_')
        ++p;
    std::size_t e = p;
    while (e < text.size() && decl_is_name_char(text[e])) ++e;
    return text.substr(p, e - p);
}

}  // namespace

void decl_register_function_pointer(const std::string& name)
{
    if (name.empty()) return;
    // A name that a typedef gave another type keeps it: that type is no function pointer.
    TypeEntry* old = type_lookup(name);
    if (old && old->def && !(old->def->kind & TK_FUNCPTR) && type_name_has_type(old)) {
        type_note_name_redefinition(old);
        return;
    }
    std::string n = name;
    TypeEntry* e = type_find_or_add(n, TK_FUNCPTR);
    TypeDef* d = e->tdef();
    // The typedef defines the name: a member that used it in a file read earlier placed it there.
    if (!e->by_typedef && !type_def_is_settled(d)) type_stamp_def(d);
    d->used = 1;
    e->is_synonym = 1;
    e->by_typedef = 1;
    const bool first = !e->name_line;
    type_stamp_name(e);
    if (first) type_place_at_name(e);
}


namespace {

// One declarator of a simple typedef as read: the text of the whole typedef it stands for (the
// base type's words and its own, words and stars each followed by a blank), its words and stars
// with their places in the text, and what its parenthesised group showed.
struct SimpleTypedef {
    struct Word {
        std::string text;
        bool ident = false;
        std::size_t at = 0;  // where it begins in the text
    };
    std::string text;
    std::vector<Word> words;
    bool fp = false;
    bool group_starts_pointer = false;
    bool head_names = false;  // the word before the group is the name: int FN(int)
    std::size_t group_at = std::string::npos;
    // The lines of the last two words before any '[': the name stands on one of them.
    std::uint32_t last_line = 0, before_last_line = 0;
    // The lines of the first and the last identifier of the parenthesised group: a
    // function-pointer typedef's name, whose parameters may go on below it.
    std::uint32_t group_first_line = 0, group_last_line = 0;
    // Two identifiers at the end, of which the last is more like a macro, after a type word: a
    // name and a macro word (int count_t __rcu). Qualifiers name no type, so in
    // typedef volatile uint32_t REG32 the type and the name are the two identifiers.
    bool declarator_then_macro() const
    {
        std::size_t n = words.size();
        if (n < 3 || !words[n - 1].ident || !words[n - 2].ident ||
            macro_likeness(words[n - 1].text) <= macro_likeness(words[n - 2].text))
            return false;
        return std::any_of(words.begin(), words.end() - 2, [](const Word& w) {
            return !word_is_cv_qualifier(w.text) && w.text != "restrict" &&
                   w.text != "_Atomic" && !(!w.text.empty() && w.text[0] == '*');
        });
    }
};

// Reads one typedef from the current token to the ',' or ';' after its declarator, or to the
// ')' that closes a function declarator's group. 1; 0 when a token showed that it registers
// nothing; -1 at the end.
int read_simple_typedef(SimpleTypedef& t)
{
    std::string& text = t.text;
    for (;;) {
        if (decl_tok_is_word() || decl_tok_is_stars()) {
            t.words.push_back({g_token.str(), g_token_class == TC_IDENT, text.size()});
            text += g_token;
            text += ' ';
            if (text.find('[') == std::string::npos) {
                t.before_last_line = t.last_line;
                t.last_line = current_line();
            }
        } else if (tok_is('(') && t.declarator_then_macro()) {
            // A macro word with its group after the name (u32 x_t __aligned(8)) is an attribute.
            text.resize(t.words.back().at);
            t.words.pop_back();
            t.last_line = t.before_last_line;
            if (decl_skip_parameter_list() == -1) return -1;
            if (!tok_is(')')) return 0;
        } else if (std::string_view(g_token) == "::") {
            str_trim_right(text);
            text += "::";
        } else if (tok_is('[')) {
            int depth = 0;
            for (;;) {
                if (tok_is('[')) ++depth;
                else if (tok_is(']')) --depth;
                text += g_token;
                if (depth == 0) break;
                if (tok_next() == -1) return -1;
                if (tok_is(';') || tok_is('{') || tok_is('}')) return 0;
            }
        } else if (tok_is('(')) {
            t.fp = true;
            t.head_names = t.words.size() >= 2 && t.words.back().ident;
            str_trim_right(text);
            if (!text.empty()) text += ' ';
            t.group_at = text.size();
            text += '(';
            int depth = 1;
            bool first = true;
            while (depth > 0) {
                if (tok_next() == -1) return -1;
                if (tok_is(';') || tok_is('{') || tok_is('}')) return 0;
                if (first) t.group_starts_pointer = decl_tok_is_stars() || tok_is('&');
                first = false;
                if (tok_is('(')) ++depth;
                else if (tok_is(')')) --depth;
                if (decl_tok_is_word() || g_token_class == TC_NUMBER) {
                    if (!text.empty() && decl_is_name_char(text.back())) text += ' ';
                }
                if (g_token_class == TC_IDENT && depth > 0) {
                    if (!t.group_first_line) t.group_first_line = current_line();
                    t.group_last_line = current_line();
                }
                text += g_token;
            }
            return 1;
        } else if (tok_is(',') || tok_is(';')) {
            return 1;
        } else {
            return 0;
        }
        if (tok_next() == -1) return -1;
    }
}

// A qualifier after a function declarator's parameters: typedef int (C::*PF)() const noexcept;
bool is_function_qualifier()
{
    return g_token_class == TC_KEYWORD && (word_is_cv_qualifier(g_token) || g_token == "noexcept" ||
                                           g_token == "throw");
}

// The aggregate that a pointer type text written with one of its names points to ("SV *",
// "SV **" after typedef union SV {...} SV;), or null.
TypeEntry* aggregate_pointee(const std::string& type)
{
    const std::size_t star = type.find('*');
    if (star == std::string::npos || type.find_first_not_of("* ", star) != std::string::npos) return nullptr;
    std::string base = type.substr(0, star);
    str_trim_right(base);
    if (base.empty() || !std::all_of(base.begin(), base.end(), decl_is_name_char)) return nullptr;
    TypeEntry* e = type_lookup(base);
    return e && e->def && (e->def->kind & TK_AGGREGATE) ? e : nullptr;
}

// Registers one read typedef. Returns the number of its words that are the base type (those
// before its first star, or before its name), 0 when it registered nothing.
std::size_t register_simple_typedef(SimpleTypedef& t)
{
    std::string& text = t.text;
    str_trim_collapse(text);
    if (text.empty()) return 0;
    auto first_star = [&t]() {
        for (std::size_t i = 0; i < t.words.size(); ++i)
            if (t.words[i].text[0] == '*') return i;
        return t.words.size();
    };

    if (t.fp) {
        if (t.head_names && !t.group_starts_pointer) {
            // A function type, as in typedef int FN(int): the name stands before its parameters.
            std::string head = text.substr(0, t.group_at);
            str_trim_right(head);
            std::size_t b = head.find_last_of(" *");
            LineAt at_name(t.last_line);
            decl_register_function_pointer(ident_from(head, b == std::string::npos ? 0 : b + 1));
            return std::min(first_star(), t.words.size() - 1);
        }
        std::size_t n = text.size();
        if (n >= 2 && text[n - 1] == ')' && text[n - 2] == ')') {
            LineAt at_name(t.group_first_line);
            decl_register_function_pointer(ident_from(text, t.group_at + 1));
        } else if (text.back() == ')') {
            std::string inner = text.substr(0, n - 1);
            std::size_t b = inner.find_last_of(" *(");
            LineAt at_name(t.group_last_line);
            decl_register_function_pointer(ident_from(inner, b == std::string::npos ? 0 : b + 1));
        } else {
            return 0;
        }
        return first_star();
    }

    // The name is registered at its own line, also when its dimensions go on below it.
    LineAt at_name(t.declarator_then_macro() ? t.before_last_line : t.last_line);
    if (t.declarator_then_macro()) {
        // A macro word after the name, before any dimensions: typedef int count_t __rcu [4];
        const std::string& w = t.words.back().text;
        std::size_t at = text.rfind(w, text.find('['));
        if (at != std::string::npos) {
            text.erase(at, w.size());
            str_trim_collapse(text);
        }
        t.words.pop_back();
    }
    std::string name;
    std::size_t lb = text.find('[');
    if (lb == std::string::npos) {
        std::size_t b = text.find_last_of(" *");
        name = b == std::string::npos ? text : text.substr(b + 1);
        std::string type = b == std::string::npos ? std::string() : text.substr(0, b + 1);
        str_trim_collapse(type);
        decl_qualifiers_first(type);
        if (name.empty() || type.empty()) return 0;
        if (TypeEntry* pointee = aggregate_pointee(type)) {
            // A pointer to a structure's typedef name joins that structure, as one written with
            // the keyword does (typedef union SV *P;): the pointer text and the name share it.
            std::string ptr = pointee->name + " " + type.substr(type.find('*'));
            TypeEntry* pe = decl_add_synonym(ptr, pointee, false);
            decl_mark_declarator(pe, pointee);
            if (pe) decl_add_synonym(name, pe, false);
        } else {
            TypeEntry* target = type_find_or_add_named(type);
            target->tdef()->used = 1;
            decl_add_synonym(name, target, false);
        }
    } else {
        std::size_t e = lb;
        while (e > 0 && text[e - 1] == ' ') --e;
        std::size_t s = e;
        while (s > 0 && decl_is_name_char(text[s - 1])) --s;
        name = text.substr(s, e - s);
        std::string elem = text.substr(0, s);
        str_trim_collapse(elem);
        decl_qualifiers_first(elem);
        std::string arr = elem + " " + text.substr(lb);
        str_trim_collapse(arr);
        if (name.empty() || elem.empty()) return 0;
        TypeEntry* at = type_find_or_add(arr, TK_PLAIN);
        at->tdef()->kind |= TK_BODY;
        at->tdef()->used = 1;
        decl_add_synonym(name, at, false);
        type_find_or_add_named(elem)->tdef()->used = 1;
    }
    std::size_t k = first_star();
    for (std::size_t i = t.words.size(); i-- > 0;)
        if (t.words[i].text == name) return std::min(k, i);
    return 0;
}

}  // namespace

int decl_parse_simple_typedef()
{
    // Each declarator of the list is read as if the typedef named it alone: after the base
    // type's words, so that typedef long *PL, L; makes L a synonym of long, and PL[2] after it
    // names long [2].
    SimpleTypedef base;
    for (;;) {
        SimpleTypedef t = base;
        int r = read_simple_typedef(t);
        if (r != 1) return r;
        const bool fp = t.fp;
        std::size_t k = register_simple_typedef(t);
        if (fp) {
            // The parameter lists after a function declarator's group, and macro words with
            // their groups, up to the ',' of a further declarator.
            for (;;) {
                if (tok_next() == -1) return -1;
                if (tok_is('(')) {
                    r = decl_skip_parameter_list();
                    if (r == -1) return -1;
                    if (r == 2) break;
                } else if (tok_is('[')) {
                    // The dimensions after a parenthesised declarator: typedef long (*N1)[4], N2;
                    if (decl_skip_to_char(']') == -1) return -1;
                } else if (g_token_class != TC_IDENT && !is_function_qualifier()) {
                    break;
                }
            }
        }
        if (!tok_is(',')) return tok_is(';') ? 1 : 2;
        if (k == 0) return 1;
        // The base type is the first declarator's: the words a later one adds are its own
        // (typedef char CHAR, FAR *LPSTR, NEAR *NPSTR;), and the list is read in linear time.
        if (base.words.empty()) {
            base.words.assign(t.words.begin(), t.words.begin() + static_cast<std::ptrdiff_t>(k));
            base.text = t.text.substr(0, base.words.back().at + base.words.back().text.size()) + " ";
        }
        if (tok_next() == -1) return -1;
    }
}
