// VEK's file-level declaration parser: walks the token stream of one file and acts on typedef,
// extern, template, asm and the aggregate keywords; registers aggregate heads, their base
// classes and typedef names, and hands bodies to the body parser.
#include "vek/decl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "input/macro_words.h"
#include "input/scan.h"
#include "vek/body.h"
#include "vek/decl_words.h"
#include "vek/tokens.h"
#include "vek/type_table.h"

std::uint32_t g_noname_counter = 0;

namespace {

constexpr std::uint32_t kAggregateKinds = TK_STRUCT | TK_UNION | TK_ENUM | TK_CLASS | TK_INTERFACE;
constexpr const char* kDeclaratorOps = "+-*/%!()[]:";

inline bool cpp_mode() { return opt_on(opt_cplusplus); }
inline bool tok_is(char c) { return g_token.size() == 1 && g_token[0] == c; }
inline bool tok_in(const char* set)
{
    return !g_token.empty() && g_token_class != TC_IDENT && g_token_class != TC_NUMBER &&
           g_token_class != TC_KEYWORD && std::strchr(set, g_token[0]) != nullptr;
}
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
inline bool is_defined(const TypeDef* d) { return d->uses != nullptr || (d->kind & TK_BODY); }

// How a token moves the count of open angle brackets (">>" closes two lists).
int angle_delta()
{
    if (std::string_view(g_token) == "<") return 1;
    if (std::string_view(g_token) == ">") return -1;
    if (std::string_view(g_token) == ">>") return -2;
    return 0;
}

// The reading of an angle-bracket list. A parenthesised group inside it (decltype(U{}), (3>2))
// holds no brackets of the list, and braces nest there; a ';' outside them, a ')' that closes no
// group of the list, or a brace outside every group (or one that closes none of its own) ends the
// list early.
struct AngleList {
    int count = 0, parens = 0, braces = 0;

    // Takes the current token; false when it ends the list early (it stays current).
    bool take()
    {
        if (tok_is(';') && braces == 0) return false;
        if (tok_is('(')) {
            ++parens;
        } else if (tok_is(')')) {
            if (parens == 0) return false;
            --parens;
        } else if (tok_is('{')) {
            if (parens == 0) return false;
            ++braces;
        } else if (tok_is('}')) {
            if (braces == 0) return false;
            --braces;
        } else if (parens == 0) {
            count += angle_delta();
        }
        return true;
    }
};

// Skips an angle-bracket list whose '<' is the current token: 1 on its '>', 2 when a ';' or a
// brace came first (left current), -1 at the end.
int skip_angles_from_current()
{
    AngleList list;
    list.count = 1;
    while (list.count > 0) {
        if (tok_next() == -1) return -1;
        if (!list.take()) return 2;
    }
    return 1;
}

int skip_to_any(const char* set)
{
    while (!tok_in(set))
        if (tok_next() == -1) return -1;
    return 1;
}

// Marks a synonym entry as the parser introduced it; with SAME_PLACE a name declared in the
// definition's file takes the definition's line.
void mark_synonym(TypeEntry* syn, TypeEntry* target, bool same_place)
{
    if (!syn) return;
    if (syn->tdef()) syn->tdef()->used = 1;
    // A name that kept a type of its own is left as it was.
    if (syn->def != target->def) return;
    syn->is_synonym = 1;
    type_stamp_name(syn);
    TypeDef* d = target->tdef();
    // An anonymous body is named where its typedef name stands.
    if (syn == target && d && (d->kind & TK_ANON) && !d->name_line && syn->name_file == d->file)
        d->name_line = syn->name_line;
    if (same_place && d && syn->file == d->file) syn->line = d->line;
}

// NAME becomes a synonym of TARGET. A name equal to the target's own is the target itself.
TypeEntry* add_synonym(std::string name, TypeEntry* target, bool same_place)
{
    if (name.empty()) return nullptr;
    TypeEntry* syn = name == target->name ? target : type_add_synonym(name, target);
    mark_synonym(syn, target, same_place);
    // A typedef of a pointer typedef is a pointer typedef too.
    if (syn && syn != target && target->is_declarator && syn->def == target->def)
        syn->is_declarator = 1;
    return syn;
}

// Marks SYN, a synonym of TARGET, as naming a pointer, array or function of TARGET's type.
void mark_declarator(TypeEntry* syn, const TypeEntry* target)
{
    if (syn && syn != target && syn->def == target->def) syn->is_declarator = 1;
}

// ---- anonymous names ----

// The places of anonymous aggregates: "text|file|line" -> the numbers given there, ascending.
std::unordered_map<std::string, std::vector<std::uint32_t>> g_noname_places;
std::uint32_t g_noname_known = 0;  // the counter value the index reflects
// The numbers given in the parse of the current file: a second anonymous aggregate at the same
// line (struct { union {...}; union {...}; }) is another aggregate, not the first seen again.
std::unordered_set<std::uint32_t> g_noname_taken;

std::string noname_key(const std::string& text, const FileRecord* file, std::uint32_t line)
{
    std::string key = text;
    key += '\x01';
    key += std::to_string(reinterpret_cast<std::uintptr_t>(file));
    key += ':';
    key += std::to_string(line);
    return key;
}

void noname_index_add(const std::string& key, std::uint32_t n)
{
    auto& v = g_noname_places[key];
    auto it = std::lower_bound(v.begin(), v.end(), n);
    if (it == v.end() || *it != n) v.insert(it, n);
}

// Entries named elsewhere (a database that was read) are indexed once the counter moved.
void noname_index_refresh()
{
    if (g_noname_counter == g_noname_known) return;
    if (g_noname_counter < g_noname_known) g_noname_places.clear();
    for (std::uint32_t c = 0; c < kNameChains; ++c) {
        for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry()) {
            std::size_t p = e->name.rfind(" NONAME_");
            if (p == std::string::npos || !e->tdef()) continue;
            const char* digits = e->name.c_str() + p + 8;
            if (!std::isdigit(static_cast<unsigned char>(*digits))) continue;
            std::uint32_t n = static_cast<std::uint32_t>(std::strtoul(digits, nullptr, 10));
            noname_index_add(noname_key(e->name.substr(0, p), e->tdef()->file, e->tdef()->line), n);
        }
    }
    g_noname_known = g_noname_counter;
}

}  // namespace

bool decl_tok_is(const char* text) { return g_token == text; }

std::vector<bool> decl_keep_name_words(const std::vector<std::string>& words, std::size_t slots)
{
    std::vector<int> level(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) level[i] = macro_likeness(words[i]);
    return decl_keep_name_levels(level, slots);
}

std::vector<bool> decl_keep_name_levels(const std::vector<int>& level, std::size_t slots)
{
    const std::size_t n = level.size();
    std::vector<bool> keep(n, true);
    if (n <= slots) return keep;
    keep.assign(n, false);
    std::size_t want = slots;
    // The words least like macros are the names, the last of equals first; a macro word before
    // them is a tag spelled like one (struct __csd csd_t __aligned), then one after them.
    for (int l = 0; l <= kMacroGroupLevel && want > 0; ++l) {
        std::size_t first = n;
        for (std::size_t i = 0; i < n; ++i)
            if (keep[i]) {
                first = i;
                break;
            }
        if (first == n) {
            for (std::size_t i = n; i-- > 0 && want > 0;)
                if (level[i] == l) keep[i] = true, --want;
        } else {
            for (std::size_t i = first; i-- > 0 && want > 0;)
                if (level[i] == l) keep[i] = true, --want;
            for (std::size_t i = first; i < n && want > 0; ++i)
                if (!keep[i] && level[i] == l) keep[i] = true, --want;
        }
    }
    return keep;
}

bool decl_is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

bool decl_tok_is_stars() { return !g_token.empty() && g_token.find_first_not_of('*') == std::string::npos; }

bool decl_tok_is_word() { return g_token_class == TC_IDENT || g_token_class == TC_KEYWORD; }

void decl_make_noname(std::string& text)
{
    noname_index_refresh();
    FileRecord* file = filereg_lookup(g_cur_file_name);
    std::uint32_t line = current_line();
    std::string key = noname_key(text, file, line);
    std::uint32_t n = 0;
    auto it = g_noname_places.find(key);
    if (it != g_noname_places.end()) {
        for (std::uint32_t cand : it->second) {
            if (cand > g_noname_counter) break;
            if (g_noname_taken.count(cand)) continue;
            TypeEntry* e = type_lookup(text + format(" NONAME_%u", cand));
            if (e && e->tdef() && e->tdef()->file == file && e->tdef()->line == line) {
                n = cand;
                break;
            }
        }
    }
    if (n == 0) n = g_noname_counter + 1;
    if (n > g_noname_counter) g_noname_counter = n;
    noname_index_add(key, n);
    g_noname_taken.insert(n);
    g_noname_known = g_noname_counter;
    text += format(" NONAME_%u", n);
}

// ---- token skippers ----

int decl_skip_braces()
{
    int depth = 1;
    while (depth > 0) {
        if (tok_next() == -1) return -1;
        if (tok_is('{')) ++depth;
        else if (tok_is('}')) --depth;
    }
    return 1;
}

int decl_skip_angles()
{
    AngleList list;
    do {
        if (tok_next() == -1) return -1;
        if (!list.take()) return 2;
    } while (list.count > 0);
    return 1;
}

int decl_append_angles(std::string& text)
{
    AngleList list;
    list.count = 1;
    bool prev_word = false;
    for (;;) {
        if (tok_next() == -1) return -1;
        if (!list.take()) return 2;
        bool word = decl_tok_is_word();
        if (word && prev_word) text += ' ';
        text += g_token;
        prev_word = word;
        if (list.count <= 0) return 1;
    }
}

int decl_append_parens(std::string& text)
{
    int parens = 1, braces = 0;
    bool prev_word = false;
    for (;;) {
        if (tok_next() == -1) return -1;
        if (tok_is(';') && braces == 0) return 2;
        if (tok_is('(')) {
            ++parens;
        } else if (tok_is(')')) {
            --parens;
        } else if (tok_is('{')) {
            ++braces;
            if (braces > 1) continue;
        } else if (tok_is('}')) {
            if (braces == 0) return 2;
            --braces;
        }
        // What a brace holds (a lambda's body, an initializer) is no part of the text.
        if (braces > 0 && !tok_is('{')) continue;
        bool word = decl_tok_is_word();
        if (word && prev_word) text += ' ';
        text += g_token;
        prev_word = word;
        if (parens == 0) return 1;
    }
}

int decl_skip_to_char(char c)
{
    while (g_token.empty() || g_token[0] != c)
        if (tok_next() == -1) return -1;
    return 1;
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

// From the current '(' of a parameter list to its ')': 1; 2 when a ';' or a brace comes first
// (left current); -1 at the end.
int skip_parameter_list()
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
        int r = skip_parameter_list();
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
            mark.pos -= 1;
            mark.brace_depth -= 1;
            mark.has_pushback = 0;
        }
        tok_rewind(mark);
    }
    return tok_next();
}

// ---- typedef declarators ----

namespace {

void register_function_pointer(const std::string& name);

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
        register_function_pointer(text.substr(b, e - b));
        return;
    }
    std::size_t stars = text.find_first_not_of('*');
    if (stars == std::string::npos) stars = text.size();
    if (stars == 0) {
        TypeEntry* syn = add_synonym(text, entry, same_place);
        if (array || !std::all_of(text.begin(), text.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
            }))
            mark_declarator(syn, entry);
        return;
    }
    std::string ptr = entry->name + " " + std::string(stars, '*');
    TypeEntry* pe = add_synonym(ptr, entry, same_place);
    mark_declarator(pe, entry);
    if (pe) add_synonym(text.substr(stars), pe, same_place);
}

// Reads typedef declarators from the current token on; TEXT holds what was already read of the
// first one.
int read_declarators(TypeEntry* entry, bool same_place, std::string text)
{
    DeclaratorState st;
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

}  // namespace

int decl_parse_typedef_declarators(TypeEntry* entry, bool same_place)
{
    if (tok_is('}') || tok_is(',')) {
        if (tok_next() == -1) return -1;
    }
    if (tok_is(';')) return 1;
    return read_declarators(entry, same_place, std::string());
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

void register_function_pointer(const std::string& name)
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
    e->tdef()->used = 1;
    e->is_synonym = 1;
}

}  // namespace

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
            return w.text != "const" && w.text != "volatile" && w.text != "restrict" &&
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
            t.words.push_back({g_token, g_token_class == TC_IDENT, text.size()});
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
            if (skip_parameter_list() == -1) return -1;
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
            register_function_pointer(ident_from(head, b == std::string::npos ? 0 : b + 1));
            return std::min(first_star(), t.words.size() - 1);
        }
        std::size_t n = text.size();
        if (n >= 2 && text[n - 1] == ')' && text[n - 2] == ')') {
            register_function_pointer(ident_from(text, t.group_at + 1));
        } else if (text.back() == ')') {
            std::string inner = text.substr(0, n - 1);
            std::size_t b = inner.find_last_of(" *(");
            register_function_pointer(ident_from(inner, b == std::string::npos ? 0 : b + 1));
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
        TypeEntry* target = type_find_or_add(type, TK_PLAIN);
        target->tdef()->used = 1;
        add_synonym(name, target, false);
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
        add_synonym(name, at, false);
        type_find_or_add(elem, TK_PLAIN)->tdef()->used = 1;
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
                    r = skip_parameter_list();
                    if (r == -1) return -1;
                    if (r == 2) break;
                } else if (g_token_class != TC_IDENT) {
                    break;
                }
            }
        }
        if (!tok_is(',')) return tok_is(';') ? 1 : 2;
        if (k == 0) return 1;
        base.words.assign(t.words.begin(), t.words.begin() + static_cast<std::ptrdiff_t>(k));
        base.text = t.text.substr(0, base.words.back().at + base.words.back().text.size()) + " ";
        if (tok_next() == -1) return -1;
    }
}

// ---- the file loop ----

namespace {

struct Head {
    std::string name, alias;
    std::string held_declarator;  // a cut declarator that could not be read again
    std::uint32_t kind = 0;
    std::uint32_t name_line = 0;  // the line of the word after the keyword
    bool is_typedef = false, after_extern = false, decl_only = false, has_alias = false;
    bool template_pending = false;
    bool alias_declarator = false;  // the alias follows stars or comes before '[' or '('
};

enum Next { READ_NEXT = 1, KEEP_CURRENT = 2 };

std::vector<std::string> g_template_params;  // of the template list just read

// The namespace and linkage blocks open in the current file, by the brace depth of their '{':
// what they hold stands at file level. Any other brace open outside the aggregate bodies is a
// function's body (or a lambda's, or an initializer), and a type defined in it is local to it.
std::vector<std::int32_t> g_scope_blocks;

std::int32_t brace_depth() { return g_cur_file ? g_cur_file->brace_depth : 0; }

void drop_closed_scope_blocks(std::int32_t depth)
{
    while (!g_scope_blocks.empty() && g_scope_blocks.back() > depth) g_scope_blocks.pop_back();
}

// The '{' just read opens a namespace or linkage block.
void open_scope_block()
{
    drop_closed_scope_blocks(brace_depth() - 1);
    g_scope_blocks.push_back(brace_depth());
}

// A typedef's alias (the last word of a C++ head) becomes a synonym of E. With a parameter list
// after it the alias names a function type: a function-pointer typedef; the list is passed
// over, so that the ',' or ';' after it is current.
int register_alias(const Head& h, TypeEntry* e)
{
    if (!tok_is('(')) {
        TypeEntry* syn = add_synonym(h.alias, e, true);
        if (h.alias_declarator) mark_declarator(syn, e);
        return 1;
    }
    // A function type: its name is a function-pointer typedef, no synonym of the return type.
    register_function_pointer(h.alias);
    int r = skip_parameter_list();
    if (r == 1) r = tok_next();
    return r == -1 ? -1 : 1;
}

// Registers the aggregate of a head and parses its body and declarators.
int register_head(Head& h)
{
    const bool cpp = cpp_mode();
    // The typedef name of an anonymous body that already names another type (one of its own, or
    // one a typedef gave it) keeps it: the body redefines the name, not that type.
    TypeEntry* e = (h.kind & TK_ANON) && h.is_typedef ? type_lookup(h.name) : nullptr;
    const bool renamed = e && e->def && !(e->def->kind & TK_ANON) &&
                         (type_def_is_settled(e->tdef()) || type_name_has_type(e));
    if (renamed) {
        type_note_name_redefinition(e);
        h.decl_only = true;  // the body is skipped below without a further warning
    } else {
        e = type_find_or_add(h.name, h.kind);
    }
    e->tdef()->used = 1;
    if (h.template_pending && !renamed) e->tdef()->kind |= TK_TEMPLATE;
    // Any aggregate after a parameter list is a template (an explicit specialization has none).
    if (!g_template_params.empty() && !renamed) e->tdef()->templated = 1;
    TypeEntry* tag = nullptr;
    if (cpp && (h.kind & kAggregateKinds) && !renamed) {
        std::string n = h.name;
        tag = type_add_tag_synonyms(n, e, h.kind);
    }
    if (!renamed && !is_defined(e->tdef())) {
        type_stamp_def(e->tdef());
        if (!(h.kind & TK_ANON)) e->tdef()->name_line = h.name_line;
        type_stamp_entry(e);
        if (tag) type_stamp_entry(tag);
        if (h.kind & (TK_CLASS | TK_STRUCT | TK_INTERFACE)) type_attach_pending_bases(e);
        bool after_paren = false;
        // A held declarator goes on at the current token.
        if (!tok_is(';') && h.held_declarator.empty()) {
            while (g_token_class == TC_OPERATOR && !tok_in(";,(=")) {
                // After a ')' the brace opens a function body or a compound literal's
                // initializer (a cast such as "(struct S *) {"), not this aggregate's body.
                if (tok_is(')')) h.decl_only = after_paren = true;
                if (tok_next() == -1) return -1;
            }
        }
        // That block is read on by the file loop like any other function body: skipping it here
        // as a further body would also swallow the declaration after it, up to its '{'.
        if (after_paren && tok_is('{')) return KEEP_CURRENT;
        if (tok_is('{') && !h.decl_only) {
            if (decl_parse_aggregate_body(e) == -1) return -1;
        }
        if (h.is_typedef) {
            if (h.has_alias) {
                if (register_alias(h, e) == -1) return -1;
                // The declarators after the alias, or after the body that follows it.
                if ((tok_is(',') || tok_is('}')) && decl_parse_typedef_declarators(e, true) == -1)
                    return -1;
            } else if (!h.held_declarator.empty()) {
                if (read_declarators(e, true, h.held_declarator) == -1) return -1;
            } else {
                if (tok_is(';')) g_token.assign(1, ',');
                if (decl_parse_typedef_declarators(e, true) == -1) return -1;
            }
            return READ_NEXT;
        }
        if (tok_is('}')) return READ_NEXT;
    } else if (h.is_typedef) {
        if (h.has_alias && register_alias(h, e) == -1) return -1;
        if (!h.held_declarator.empty())
            return read_declarators(e, false, h.held_declarator) == -1 ? -1 : READ_NEXT;
        if (tok_is(';')) return READ_NEXT;
        if (!tok_is('{')) {
            // A parenthesised declarator, as in (*FP)(int), begins at the current '('; any other
            // token here separates the declarators from the head.
            if (!tok_is('(') && tok_next() == -1) return -1;
            if (!tok_is('{') && !tok_is(';')) {
                if (decl_parse_typedef_declarators(e, false) == -1) return -1;
                return READ_NEXT;
            }
        }
    }
    // Further bodies of this declaration are redefinitions, skipped.
    for (;;) {
        if (skip_to_any("{;=(),") == -1) return -1;
        if (!tok_is('{')) break;
        if (!h.decl_only) model_note_redefinition(e, e->name);
        if (decl_skip_braces() == -1) return -1;
        if (tok_next() == -1) return -1;
        // The typedef names after a body that redefines the type are still declared as the
        // type, as they are after its first body.
        if (h.is_typedef && !h.decl_only && !tok_is('{') && !tok_is(';'))
            return decl_parse_typedef_declarators(e, false) == -1 ? -1 : READ_NEXT;
    }
    return READ_NEXT;
}

// A qualifier written after the tag (struct S const *p) qualifies the declarator, as one
// before the keyword does: it is no part of the type's name.
bool is_qualifier_after_tag(bool after_tag)
{
    return after_tag && g_token_class == TC_KEYWORD && (g_token == "const" || g_token == "volatile");
}

// A token after which the last word of a head was a declarator. A "::" qualifies that word: the
// head is the return type of a member defined outside its class ("enum E C::f (...)"), and the
// class name is no part of the type.
bool at_declarator_stop() { return tok_in(";,[]()=") || std::string_view(g_token) == "::"; }

bool is_access_word(const std::string& w)
{
    return w == "virtual" || w == "friend" || w == "public" || w == "private" || w == "protected";
}

// One word or run of stars of an aggregate head, with the read position before it.
struct HeadItem {
    std::string text;
    bool star = false, ident = false, dropped = false;
    TokMark before;
    bool before_ok = false;
};

bool is_word_item(const HeadItem& i) { return !i.star && !i.dropped; }

// A '(' after ITEMS' last word opens an attribute's group when that word looks like a macro and
// stands after a declarator: after a tag and a name, or after stars and a name.
bool attribute_group_follows(const std::vector<HeadItem>& items)
{
    if (items.empty() || !items.back().ident || !macro_looks_like(items.back().text)) return false;
    int words = 0;
    bool star = false;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].dropped) continue;
        if (items[i].star) {
            star = true;
            words = 0;
        } else {
            ++words;
        }
    }
    return star ? words >= 1 : words >= 2;
}

// A '(' after ITEMS' last word opens a macro's group before the tag when that word looks like a
// macro and stands where the tag stands: after the keyword, or after macro words only
// (struct __aligned(8) s).
bool macro_group_before_tag(const std::vector<HeadItem>& items)
{
    if (items.empty() || !items.back().ident || !macro_looks_like(items.back().text)) return false;
    for (const HeadItem& i : items) {
        if (i.dropped) continue;
        if (i.star || (i.ident && !macro_looks_like(i.text))) return false;
    }
    return true;
}

// The read position at a current '(' with the token itself, to come back to it.
struct GroupStart {
    TokMark mark = tok_mark();
    std::string token = g_token;
    std::uint32_t token_class = g_token_class;

    // The '(' is current again; false when the read position cannot go back.
    bool rewind() const
    {
        if (!tok_rewind(mark)) return false;
        g_token = token;
        g_token_class = token_class;
        return true;
    }
};

// Collects the words and stars of an aggregate head after its keyword, up to the first other
// token (left current). Qualifiers after the tag are passed over, and so is a macro-like word
// with its group after a declarator; in a C++ class head "::" joins the words of a qualified
// name, and template arguments after a name are passed over.
int collect_head(std::vector<HeadItem>& items, bool qualified_names)
{
    TokMark before;
    bool before_ok = false;
    for (;;) {
        bool any_word = std::any_of(items.begin(), items.end(), is_word_item);
        if (is_qualifier_after_tag(any_word)) {
            // passed over
        } else if (decl_tok_is_word() || decl_tok_is_stars()) {
            HeadItem it;
            it.text = g_token;
            it.star = !decl_tok_is_word();
            it.ident = g_token_class == TC_IDENT;
            it.before = before;
            it.before_ok = before_ok;
            items.push_back(std::move(it));
        } else if (qualified_names && std::string_view(g_token) == "::") {
            if (items.empty() || items.back().star) {
                HeadItem it;
                it.before = before;
                it.before_ok = before_ok;
                items.push_back(std::move(it));
            }
            items.back().text += "::";
            if (tok_next() == -1) return -1;
            if (decl_tok_is_word()) {
                items.back().text += g_token;
                items.back().ident = true;
            } else {
                continue;
            }
        } else if (qualified_names && tok_is('<') && !items.empty() && items.back().ident) {
            // The arguments of a specialisation (R<T, int>) or of the template that a nested
            // class is defined in (A<V>::In) are no part of the name: a template is no type of
            // its own.
            int r = skip_angles_from_current();
            if (r == -1) return -1;
            if (r == 2) break;
        } else if (tok_is('(') && macro_group_before_tag(items)) {
            // A tag, a body or a base list after the group shows the macro's group; anything
            // else a parenthesised declarator after a tag spelled like a macro (struct FOO (*f)).
            const GroupStart at_group;
            int r = skip_parameter_list();
            if (r == -1) return -1;
            if (r == 2) break;
            if (tok_next() == -1) return -1;
            if (decl_tok_is_word() || tok_is('{') || tok_is(':')) {
                items.pop_back();
                before_ok = false;
                continue;
            }
            at_group.rewind();
            break;
        } else if (tok_is('(') && attribute_group_follows(items)) {
            // A '{' after the group shows a function's parameter list (struct page *
            // __meminit __populate(...) { ... }): the head ends at its '('.
            const GroupStart at_group;
            int r = skip_parameter_list();
            if (r == -1) return -1;
            if (r == 1) {
                if (tok_next() == -1) return -1;
                const bool body = tok_is('{');
                if (at_group.rewind()) {
                    if (body) break;
                    if (skip_parameter_list() == -1) return -1;
                } else {
                    items.pop_back();
                    before_ok = false;
                    if (body) break;
                    continue;  // the token after the group is current
                }
            }
            items.pop_back();
        } else {
            break;
        }
        before = tok_mark();
        before_ok = true;
        if (tok_next() == -1) return -1;
    }
    return 1;
}

// Drops the macro words of the words before the first star when they are more than SLOTS.
void reduce_tag_words(std::vector<HeadItem>& items, std::size_t slots)
{
    std::vector<std::string> words;
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < items.size() && !items[i].star; ++i) {
        if (items[i].dropped || is_access_word(items[i].text)) continue;
        words.push_back(items[i].text);
        at.push_back(i);
    }
    std::vector<bool> keep = decl_keep_name_words(words, slots);
    for (std::size_t k = 0; k < at.size(); ++k)
        if (!keep[k]) items[at[k]].dropped = true;
}

bool stars_before_first_word(const std::vector<HeadItem>& items)
{
    for (const HeadItem& i : items) {
        if (i.dropped) continue;
        return i.star;
    }
    return false;
}

bool has_star(const std::vector<HeadItem>& items)
{
    return std::any_of(items.begin(), items.end(), [](const HeadItem& i) { return i.star && !i.dropped; });
}

void append_items(std::string& name, const std::vector<HeadItem>& items)
{
    for (const HeadItem& i : items) {
        if (i.dropped) continue;
        name += ' ';
        name += i.text;
    }
    str_trim_collapse(name);
}

// An anonymous aggregate of a typedef takes the first typedef name after its body.
int name_anonymous_typedef(Head& h)
{
    std::string first;
    if (decl_peek_typedef_name(first) == -1) return -1;
    if (first.empty() || std::isdigit(static_cast<unsigned char>(first[0])))
        decl_make_noname(h.name);
    else
        h.name = first;
    h.kind |= TK_ANON;
    return 1;
}

// A head whose only words were a macro and its group (struct __aligned(8) { ... }) is anonymous.
int anonymous_after_macro(Head& h, const std::vector<HeadItem>& items)
{
    if (!tok_is('{') || std::any_of(items.begin(), items.end(), is_word_item)) return 0;
    if (h.is_typedef) return name_anonymous_typedef(h) == -1 ? -1 : 1;
    decl_make_noname(h.name);
    h.kind |= TK_ANON;
    return 1;
}

// The head of a union or enum, or of a struct in C: the last of several words before a
// declarator stop is a declarator.
int c_head(Head& h)
{
    std::vector<HeadItem> items;
    if (collect_head(items, false) == -1) return -1;
    if (int r = anonymous_after_macro(h, items)) return r == -1 ? -1 : register_head(h);
    // The tag takes one word, and a declarator after it (no star between) one more.
    const bool definition = tok_is('{') || (!cpp_mode() && tok_is(':'));
    if (definition || has_star(items))
        reduce_tag_words(items, 1);
    else if (at_declarator_stop())
        reduce_tag_words(items, 2);
    append_items(h.name, items);
    int words = 0;
    bool star_ident = false;
    const HeadItem* last = nullptr;  // the last word
    const HeadItem* run = nullptr;   // the first star of the stars right before it
    std::string tail;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HeadItem& it = items[i];
        if (it.dropped) continue;
        if (it.star) {
            if (!run) {
                run = &it;
                tail.clear();
            }
            tail += it.text;
            continue;
        }
        ++words;
        if (run && it.ident) star_ident = true;
        last = run ? run : &it;
        tail = (run ? tail : std::string()) + it.text;
        run = nullptr;
    }
    // In C++ a ':' after an enumeration's tag gives its underlying type (enum E : unsigned {).
    if (tok_is(':') && (!cpp_mode() || ((h.kind & TK_ENUM) && words == 1))) {
        if (skip_to_any("{;=(,") == -1) return -1;
    } else if (words >= 2 && (at_declarator_stop() || tok_is(':'))) {
        // A ':' after a declarator begins a bit field's width or, in C++, a range's expression.
        std::size_t b = h.name.rfind(' ');
        if (b != std::string::npos) h.name.resize(b);
        h.decl_only = true;
        // The declarator (with its stars) is read again by whoever reads the declarators; a
        // typedef's declarator also when its dimensions or its parameter list follow.
        if (tok_in(";,") || (h.is_typedef && tok_in("[("))) {
            if (last && last->before_ok && tok_rewind(last->before))
                g_token.assign(1, ',');
            else
                h.held_declarator = tail;
        }
    }
    if (star_ident) {
        std::size_t s = h.name.find('*');
        if (s != std::string::npos) h.name.resize(s);
        str_trim_collapse(h.name);
    }
    return register_head(h);
}

// The names of the parameters of the template list whose head is current (the last word of
// each parameter before its default), up to the '>' that closes it: 1, 2 when a ';' or a brace
// came first (left current), -1 at the end.
int read_template_params(std::vector<std::string>& params)
{
    params.clear();
    AngleList list;
    bool in_default = false;
    std::string last;
    do {
        if (tok_next() == -1) return -1;
        const int depth = list.parens == 0 ? list.count : 0;
        const int before = list.count;
        if (!list.take()) return 2;
        const int d = list.count - before;
        if (depth == 1 && (tok_is(',') || d < 0)) {
            if (!last.empty()) params.push_back(last);
            last.clear();
            in_default = false;
        } else if (depth == 1 && tok_is('=')) {
            in_default = true;
        } else if (depth == 1 && !in_default && g_token_class == TC_IDENT) {
            last = g_token;
        }
    } while (list.count > 0);
    return 1;
}

// The head of a class or interface, or of a struct in C++: words, an alias, base classes.
int class_head(Head& h)
{
    const bool cpp = cpp_mode();
    std::vector<HeadItem> items;
    if (collect_head(items, cpp) == -1) return -1;
    if (int r = anonymous_after_macro(h, items)) return r == -1 ? -1 : register_head(h);
    const bool definition = tok_is('{') || tok_is(':');
    auto ordinary = [&items]() {
        return std::count_if(items.begin(), items.end(), [](const HeadItem& i) {
            return is_word_item(i) && !is_access_word(i.text);
        });
    };
    if (definition) {
        // "final" after the name is no part of it.
        if (cpp && ordinary() >= 2 && !items.back().star && items.back().text == "final")
            items.back().dropped = true;
        reduce_tag_words(items, 1);
    } else if (has_star(items)) {
        reduce_tag_words(items, 1);
    } else if (tok_is(';') && !h.is_typedef && ordinary() == 2 && items.size() == 2 &&
               decl_is_export_macro_pair(items[0].text, items[1].text)) {
        // class API Foo; declares the class, with an export macro before its name.
        items[0].dropped = true;
    } else if (at_declarator_stop()) {
        reduce_tag_words(items, 2);
    }
    if (!stars_before_first_word(items) && ordinary() >= 2) {
        std::size_t i = items.size();
        while (i > 0 && items[i - 1].dropped) --i;
        if (i > 0 && !items[i - 1].star) {
            h.alias = items[i - 1].text;
            items[i - 1].dropped = true;
            h.has_alias = true;
            h.alias_declarator = has_star(items) || tok_in("[(");
        }
    }
    append_items(h.name, items);
    strlist_free(&g_pending_bases);
    if (tok_is(':')) {
        std::string item;
        auto flush = [&item]() {
            str_trim_collapse(item);
            std::size_t b = item.rfind(' ');
            std::string base = b == std::string::npos ? item : item.substr(b + 1);
            // A template parameter used as a base is no class.
            if (!item.empty() &&
                std::find(g_template_params.begin(), g_template_params.end(), base) == g_template_params.end())
                strlist_append(item, &g_pending_bases);
            item.clear();
        };
        bool reuse = false;
        for (;;) {
            if (!reuse && tok_next() == -1) return -1;
            reuse = false;
            if (tok_is('{') || tok_is(';') || tok_is('}')) {
                flush();
                break;
            }
            if (tok_is(',')) {
                flush();
            } else if (decl_tok_is_word()) {
                item += g_token;
                item += ' ';
            } else if (std::string_view(g_token) == "::") {
                // A qualified base name is one name; a "::" after the access words begins it.
                str_trim_right(item);
                std::size_t b = item.rfind(' ');
                if (!item.empty() && !is_access_word(b == std::string::npos ? item : item.substr(b + 1)))
                    item += "::";
                else
                    item += item.empty() ? "::" : " ::";
            } else if (cpp && tok_is('<')) {
                int r = skip_angles_from_current();
                if (r == -1) return -1;
                reuse = r == 2;
            }
        }
    } else {
        if (skip_to_any("{;=(),") == -1) return -1;
    }
    if (h.has_alias && !h.is_typedef && at_declarator_stop()) {
        // A declaration of a variable or function: the last word is its declarator.
        h.has_alias = false;
        h.decl_only = true;
        std::size_t s = h.name.find('*');
        if (s != std::string::npos) h.name.resize(s);
        str_trim_collapse(h.name);
    } else if (h.has_alias && !h.is_typedef && h.alias != type_base_word(h.name)) {
        h.name += ' ';
        h.name += h.alias;
    }
    return register_head(h);
}

bool is_asm_word(std::string_view w)
{
    return w == "asm" || w == "_asm" || w == "__asm" || w == "__asm__";
}

// One step of the file loop on the current token.
int parse_step(bool& template_pending)
{
    Head h;
    h.template_pending = template_pending;
    if (is_asm_word(g_token)) {
        if (tok_next() == -1) return -1;
        if (!tok_is('(')) return KEEP_CURRENT;
        g_literal_lenient = 1;
        int depth = 1;
        while (depth > 0) {
            if (tok_next() == -1) {
                g_literal_lenient = 0;
                return -1;
            }
            if (tok_is('(')) ++depth;
            else if (tok_is(')')) --depth;
        }
        g_literal_lenient = 0;
        return READ_NEXT;
    }
    if (std::string_view(g_token) == "typedef") {
        if (tok_next() == -1) return -1;
        h.is_typedef = true;
    } else if (std::string_view(g_token) == "extern") {
        if (tok_next() == -1) return -1;
        if (tok_is('{')) {
            open_scope_block();
            return READ_NEXT;
        }
        h.after_extern = true;
    } else if (cpp_mode() && std::string_view(g_token) == "template") {
        template_pending = true;
        int r = read_template_params(g_template_params);
        if (r == -1) return -1;
        if (r == 2) return KEEP_CURRENT;
        if (tok_next() == -1) return -1;
        return KEEP_CURRENT;
    }

    h.kind = type_kind_of(g_token, false);
    if (h.kind == TK_PLAIN) {
        if (h.is_typedef) {
            int r = decl_parse_simple_typedef();
            return r == -1 ? -1 : r == 2 ? KEEP_CURRENT : READ_NEXT;
        }
        if (!h.after_extern) return READ_NEXT;
        // An extern variable or function of a plain type registers nothing.
        if (skip_to_any("{;=(,") == -1) return -1;
        return READ_NEXT;
    }
    h.name = g_token;
    if (tok_next() == -1) return -1;
    h.name_line = current_line();
    if (g_token_class == TC_OPERATOR) return READ_NEXT;
    if (h.after_extern || !decl_tok_is_word()) {
        if (h.is_typedef) {
            if (name_anonymous_typedef(h) == -1) return -1;
        } else {
            if (h.after_extern) {
                const bool keywords = (h.kind & (TK_CLASS | TK_INTERFACE)) != 0;
                while (!tok_in("{;=(,")) {
                    if (g_token_class == TC_IDENT || (keywords && g_token_class == TC_KEYWORD)) {
                        h.name += ' ';
                        h.name += g_token;
                    }
                    if (tok_next() == -1) return -1;
                }
                if (!tok_is('{')) return READ_NEXT;
            }
            if (type_kind_of(h.name, false) != TK_PLAIN) {
                decl_make_noname(h.name);
                h.kind |= TK_ANON;
            }
        }
        return register_head(h);
    }
    if ((h.kind & (TK_UNION | TK_ENUM)) || ((h.kind & TK_STRUCT) && !cpp_mode())) return c_head(h);
    return class_head(h);
}

}  // namespace

bool decl_in_function_body()
{
    // The braces open around the body's own '{', the current token.
    const std::int32_t around = brace_depth() - 1;
    drop_closed_scope_blocks(around);
    return around > static_cast<std::int32_t>(g_scope_blocks.size());
}

int decl_parse_file()
{
    // An included file's parse has numbers of its own; the includer's are taken up again after.
    struct TakenScope {
        std::unordered_set<std::uint32_t> outer = std::move(g_noname_taken);
        TakenScope() { g_noname_taken.clear(); }
        ~TakenScope() { g_noname_taken = std::move(outer); }
    } taken_scope;
    // The blocks of an including file are no blocks of this one.
    struct BlockScope {
        std::vector<std::int32_t> outer = std::move(g_scope_blocks);
        BlockScope() { g_scope_blocks.clear(); }
        ~BlockScope() { g_scope_blocks = std::move(outer); }
    } block_scope;
    bool namespace_head = false;  // "namespace" read, its '{' (or ';') not yet
    g_in_comment = 0;
    g_literal_lenient = 0;
    g_in_brackets = 0;
    bool template_pending = false;
    int r = tok_next();
    while (r != -1) {
        if (std::string_view(g_token) != "class") template_pending = false;
        drop_closed_scope_blocks(brace_depth());
        if (cpp_mode() && std::string_view(g_token) == "namespace") {
            namespace_head = true;
        } else if (namespace_head && tok_in("{;=}")) {
            if (tok_is('{')) open_scope_block();
            namespace_head = false;
        }
        const bool template_step = cpp_mode() && std::string_view(g_token) == "template";
        r = parse_step(template_pending);
        if (!template_step) g_template_params.clear();
        if (r == -1) break;
        r = r == READ_NEXT ? tok_next() : 1;
    }
    g_literal_lenient = 0;
    g_in_brackets = 0;
    if (g_include_level != 0 && opt_on(opt_inc_trace))
        msg_print("%s(%u): [leaving include level %u]\n", g_cur_file_name.c_str(), current_line(),
                  g_include_level);
    return 0;
}
