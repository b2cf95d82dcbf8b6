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
#include "input/macro_words.h"
#include "input/scan.h"
#include "vek/decl.h"
#include "vek/decl_words.h"
#include "vek/tokens.h"
#include "vek/type_table.h"

namespace {

constexpr std::uint32_t kAggregateKinds = TK_STRUCT | TK_UNION | TK_ENUM | TK_CLASS | TK_INTERFACE;
constexpr const char* kJoinOps = "+-*/%!()[]:?=<>|&~^";

inline bool cpp_mode() { return opt_on(opt_cplusplus); }
inline bool tok_is(char c) { return g_token.size() == 1 && g_token[0] == c; }
inline bool ends_with(const std::string& s, const char* t)
{
    std::size_t n = std::strlen(t);
    return s.size() >= n && s.compare(s.size() - n, n, t) == 0;
}
inline bool starts_with(const std::string& s, const char* t) { return s.rfind(t, 0) == 0; }
inline std::uint32_t current_line() { return g_cur_file ? g_cur_file->line : 0; }
inline bool is_defined(const TypeDef* d) { return d->uses != nullptr || (d->kind & TK_BODY); }

// Words, numbers and the operators that take part in a member text.
bool is_join_token()
{
    if (g_token_class == TC_IDENT || g_token_class == TC_KEYWORD || g_token_class == TC_NUMBER)
        return true;
    return g_token_class == TC_OPERATOR && !g_token.empty() && std::strchr(kJoinOps, g_token[0]);
}

void remove_blanks_after_scope(std::string& s)
{
    std::size_t p = 0;
    while ((p = s.find("::", p)) != std::string::npos) {
        p += 2;
        while (p < s.size() && s[p] == ' ') s.erase(p, 1);
    }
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

// ---- the names of member declarators ----


bool is_aggregate_word(std::string_view w)
{
    return w == "struct" || w == "union" || w == "enum" || w == "class" || w == "interface";
}

// The words of T between its blanks.
std::vector<std::string> blank_words(const std::string& t)
{
    std::vector<std::string> words;
    for (std::size_t p = 0; p < t.size();) {
        std::size_t e = t.find(' ', p);
        if (e == std::string::npos) e = t.size();
        if (e > p) words.push_back(t.substr(p, e - p));
        p = e + 1;
    }
    return words;
}

// True for a name or a qualified name: letters, digits, '_', '$' and ':' only.
bool is_name_word(const std::string& w)
{
    return std::all_of(w.begin(), w.end(), [](char c) { return decl_is_name_char(c) || c == ':'; });
}

// True when the member text T begins with an aggregate keyword (marked or not).
bool starts_with_aggregate_word(const std::string& t)
{
    std::size_t e = 0;
    while (e < t.size() && decl_is_name_char(t[e])) ++e;
    return is_aggregate_word(std::string_view(t).substr(0, e));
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

// True for an identifier that begins with "__", a name reserved to the compiler and its library.
bool is_reserved_word(const std::string& w)
{
    return starts_with(w, "__") && std::all_of(w.begin(), w.end(), decl_is_name_char);
}

// True when a parenthesised declarator is followed by its parameter list, (*fp)(...): a
// function pointer, not a method. A ")(" inside the parameters (void scan(void (*f)(int)))
// does not count.
bool declarator_in_parens(const std::string& t)
{
    int depth = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '(') {
            ++depth;
        } else if (t[i] == ')' && depth > 0) {
            if (--depth == 0 && i + 1 < t.size() && t[i + 1] == '(') return true;
        }
    }
    return false;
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
    while (k < words.size() && (words[k] == "static" || words[k] == "const" || words[k] == "mutable" ||
                                words[k] == "inline" || words[k] == "volatile"))
        ++k;
    if (k >= words.size()) return false;
    if (t.find('[') != std::string::npos) return true;
    if (!is_aggregate_word(words[k])) return words.size() - k >= 2;
    int names = 0;
    for (std::size_t i = k + 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "final" || w == "class" || w == "struct" || macro_looks_like(w)) continue;
        if (is_name_word(w)) ++names;
    }
    return names >= 2;
}

// A member's name holds no qualifier after its stars: *const cp names cp.
void drop_pointer_qualifiers(std::string& name)
{
    for (const char* q : {"const ", "volatile ", "restrict ", "__restrict "}) {
        std::size_t n = std::strlen(q);
        for (std::size_t p = 0; (p = name.find(q, p)) != std::string::npos;) {
            if (p > 0 && (name[p - 1] == '*' || name[p - 1] == '&')) {
                name.erase(p, n);
            } else {
                p += n;
            }
        }
    }
}

// The tag after an aggregate keyword is one name: struct dst __rcu is struct dst.
void drop_tag_macro_words(std::string& type)
{
    // A keyword and two tag words at least: most types have no blank to split at.
    if (std::count(type.begin(), type.end(), ' ') < 2) return;
    std::vector<std::string> words = blank_words(type);
    bool changed = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!is_aggregate_word(words[i])) continue;
        std::size_t j = i + 1;
        std::vector<std::string> tag;
        while (j < words.size() && is_name_word(words[j]) &&
               words[j] != "const" && words[j] != "volatile")
            tag.push_back(words[j++]);
        if (tag.size() < 2) continue;
        std::vector<bool> keep = decl_keep_name_words(tag, 1);
        std::vector<std::string> out(words.begin(), words.begin() + static_cast<long>(i) + 1);
        for (std::size_t k = 0; k < tag.size(); ++k)
            if (keep[k]) out.push_back(tag[k]);
        out.insert(out.end(), words.begin() + static_cast<long>(j), words.end());
        words = out;
        changed = true;
    }
    if (!changed) return;
    type.clear();
    for (const std::string& w : words) {
        if (!type.empty()) type += ' ';
        type += w;
    }
}

struct Body {
    TypeEntry* owner = nullptr;
    std::string owner_word;      // last word of the owner's name ("Own::In" for class Own::In)
    std::string ctor_word;       // its last name after "::": the constructor's name ("In")
    std::uint32_t access = ACC_NONE;
    bool member_template = false;  // a template parameter list stands before this declaration
};

// One member declaration being collected.
struct Decl {
    std::string text;
    int paren = 0, bracket = 0;
    std::uint32_t params = 0;
    bool blank_wanted = true, after_sizeof = false, first_paren = false, colon_seen = false;
    bool ctor = false, op = false, friend_ = false, prev_keyword = false, closed_paren = false;
    bool continuation = false;
    bool macro_group = false;  // inside a macro word's group (__aligned(8)), no parameter list
    bool macro_group_opened = false;  // that group's '(' was the last token
    bool macro_group_seen = false;    // such a group was closed
    std::size_t cont_len = 0;
    std::uint32_t line = 0;    // where the declaration begins: a nested head's name stands there

    // Clears the declarator state; a continuation keeps the type part of the text.
    void restart()
    {
        paren = bracket = 0;
        params = 0;
        blank_wanted = true;
        after_sizeof = first_paren = colon_seen = ctor = op = friend_ = prev_keyword = false;
        closed_paren = macro_group = macro_group_opened = macro_group_seen = false;
        g_in_brackets = 0;
    }
};

// True when the text before END closes a parameter list (after an optional const): "=0" there
// marks a pure method, elsewhere it is an initializer.
bool is_method_before(const std::string& text, std::size_t end)
{
    std::string t = text.substr(0, end);
    while (!t.empty() && (t.back() == ' ' || t.back() == '#')) t.pop_back();
    if (ends_with(t, "const")) t.resize(t.size() - 5);
    while (!t.empty() && (t.back() == ' ' || t.back() == '#')) t.pop_back();
    return !t.empty() && t.back() == ')';
}

// An initializer ("= value") is no part of a member's name; operators keep their '='.
void cut_initializer(const Decl& d, std::string& text)
{
    if (d.op || d.ctor) return;
    int depth = 0;
    for (std::size_t i = d.continuation ? d.cont_len : 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' || c == '[') ++depth;
        else if ((c == ')' || c == ']') && depth > 0) --depth;
        else if (c == '=' && depth == 0) {
            text.resize(i);
            str_trim_right(text);
            return;
        }
    }
}

// TEXT with what stands between the brackets of its dimensions blotted out ('0', the length
// kept): a dimension is any text, and a blank, ':' or parenthesis in it (or in a string in it,
// where brackets do not count either) never splits the member.
std::string blot_dimensions(const std::string& text)
{
    std::string out = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '[') continue;
        const std::size_t end = decl_dimension_end(text, i);
        // An unclosed dimension runs to the end of the text.
        const std::size_t stop = end == std::string::npos ? text.size() : end - 1;
        for (std::size_t k = i + 1; k < stop; ++k) out[k] = '0';
        if (end == std::string::npos) break;
        i = end - 1;
    }
    return out;
}

// Words whose parenthesised group is part of a type text: decltype(x) d, W<sizeof(long)> w,
// _Atomic(int) c.
bool takes_type_group(std::string_view w)
{
    static const char* const words[] = {"decltype", "typeof",      "__typeof", "__typeof__", "sizeof", "alignof",
                                        "_Alignof", "__alignof__", "__alignof", "_Atomic"};
    return std::any_of(std::begin(words), std::end(words), [w](const char* k) { return w == k; });
}

// The identifier that ends TEXT[0, END).
std::string_view word_before(std::string_view text, std::size_t end)
{
    std::size_t b = end;
    while (b > 0 && decl_is_name_char(text[b - 1])) --b;
    return text.substr(b, end - b);
}

// True when the '<' at I of TEXT opens a template argument list: it follows a name that is no
// "operator", and it is no "<<" or "<=".
bool opens_template_list(const std::string& text, std::size_t i)
{
    if (i == 0 || !decl_is_name_char(text[i - 1]) || word_before(text, i) == "operator") return false;
    return !(i + 1 < text.size() && (text[i + 1] == '<' || text[i + 1] == '='));
}

// The index just past the '>' that closes the list opened at I of TEXT, or npos. A
// parenthesised group in the list (W<(3>2)>) holds none of its brackets.
std::size_t template_list_end(const std::string& text, std::size_t i)
{
    int count = 0, parens = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++parens;
        else if (c == ')' && parens > 0) --parens;
        else if (parens == 0 && c == '<') ++count;
        else if (parens == 0 && c == '>' && --count == 0) return i + 1;
    }
    return std::string::npos;
}

// The index just past the ')' that closes the '(' at I of TEXT, or npos.
std::size_t group_end(const std::string& text, std::size_t i)
{
    int depth = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')' && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

// TEXT with the insides of its template argument lists and the groups of its type words
// (decltype(...), sizeof(...)) blotted out ('0', the length kept): nothing there makes the member
// a function, splits it or counts as a parameter. An unclosed list or group runs to the end.
std::string mask_type_groups(const std::string& text)
{
    std::string out = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t from, end;
        if (text[i] == '<' && opens_template_list(text, i)) {
            from = i + 1;
            end = template_list_end(text, i);
            if (end != std::string::npos) --end;  // the '>' stays
        } else if (text[i] == '(' && takes_type_group(word_before(text, i))) {
            from = i;
            end = group_end(text, i);
        } else {
            continue;
        }
        if (end == std::string::npos) end = text.size();
        for (std::size_t k = from; k < end; ++k) out[k] = '0';
        i = end > i ? end - 1 : i;
    }
    return out;
}

// The template arguments after the names of an aggregate head leave it: a specialisation
// (struct R<T, int>) is the template's own type.
void drop_template_args(std::string& head)
{
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] != '<' || !opens_template_list(head, i)) continue;
        const std::size_t end = template_list_end(head, i);
        head.erase(i, end == std::string::npos ? std::string::npos : end - i);
        --i;
    }
    str_trim_collapse(head);
}

// Splits a collected member text into type and name and records the member. Returns the length
// of the type part of the text (the split point), which a following declarator shares.
std::size_t register_member(Body& b, Decl& d)
{
    std::string text = d.text;
    bool pure = false;
    std::uint32_t params = d.params;
    const bool cpp = cpp_mode();
    std::string type, name;
    std::size_t type_len = 0;

    // Macro words and attribute groups are no part of the declarator's name.
    if (!d.ctor && !d.op)
        decl_drop_macro_words(text, d.continuation ? d.cont_len : 0,
                              d.continuation ? DeclPart::declarator : DeclPart::member);
    if (d.continuation) {
        cut_initializer(d, text);
        type_len = d.cont_len <= text.size() ? d.cont_len : text.size();
        type = text.substr(0, type_len);
        name = text.substr(type_len);
    } else {
        if (cpp && ends_with(text, "=0") && is_method_before(text, text.size() - 2)) {
            text.resize(text.size() - 2);
            pure = true;
        }
        cut_initializer(d, text);
        // A function member: its parameters are counted and the list becomes "()".
        if (!d.ctor) {
            const std::string m = mask_type_groups(text);
            std::size_t lp = m.find('('), lb = m.find('[');
            if (lp != std::string::npos && (lb == std::string::npos || lp < lb) &&
                m.find(") const") == std::string::npos && !declarator_in_parens(m)) {
                params = (lp + 1 < text.size() && text[lp + 1] != ')') ? 1 : 0;
                int depth = 1;
                for (std::size_t i = lp + 1; i < m.size() && depth > 0; ++i) {
                    if (m[i] == '(') ++depth;
                    else if (m[i] == ')') --depth;
                    else if (m[i] == ',' && depth == 1) ++params;
                }
                text.resize(lp + 1);
                text += ')';
                if (lp > 0 && text[lp - 1] == ' ') text.erase(lp - 1, 1);
            }
        }
        remove_blanks_after_scope(text);

        std::size_t sp = std::string::npos;
        bool colon_split = false;
        if (d.op || mask_type_groups(text).find(") const") != std::string::npos) {
            // The markers go; one between two words leaves the blank a keyword needs there
            // (f() const noexcept).
            std::string t;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] != '#') t += text[i];
                else if (i + 1 < text.size() && decl_is_name_char(text[i + 1])) t += ' ';
            }
            const std::string mt = mask_type_groups(t);
            std::string u;
            int depth = 0;
            bool filled = false;
            for (std::size_t i = 0; i < t.size(); ++i) {
                const char c = mt[i];
                if (c == '(') {
                    if (depth++ == 0) {
                        u += c;
                        filled = false;
                    }
                    continue;
                }
                if (c == ')' && depth > 0) {
                    if (--depth == 0) {
                        if (filled) ++params;
                        u += c;
                    }
                    continue;
                }
                if (depth > 0) {
                    if (c == ',' && depth == 1) ++params;
                    if (c != ' ') filled = true;
                    continue;
                }
                u += t[i];
            }
            text = u;
            const std::string mu = mask_type_groups(text);
            std::size_t opos = text.find("operator");
            std::size_t limit = opos != std::string::npos ? opos : mu.find('(');
            if (limit == std::string::npos) limit = text.size();
            if (limit > 0) {
                std::size_t blank = mu.rfind(' ', limit - 1);
                if (blank != std::string::npos) sp = blank;
            }
        } else {
            const std::string blotted = mask_type_groups(blot_dimensions(text));
            int depth = 0;
            for (std::size_t i = text.size(); i-- > 0;) {
                char c = blotted[i];
                if (c == ')') ++depth;
                else if (c == '(') --depth;
                else if (depth == 0 && c == ' ') {
                    sp = i;
                    break;
                } else if (depth == 0 && c == ':' && i > 0 && text[i - 1] == '#') {
                    sp = i;
                    colon_split = true;
                    break;
                }
            }
        }
        if (sp == std::string::npos) {
            name = text;
        } else if (colon_split) {
            type = text.substr(0, sp);
            name = text.substr(sp);
        } else {
            type = text.substr(0, sp);
            name = text.substr(sp + 1);
        }
        type_len = type.size();
        d.text = text;
    }

    decl_unmark(type);
    decl_unmark(name);
    drop_pointer_qualifiers(name);
    if (d.ctor) {
        type = starts_with(name, "~") ? "[C++ destructor]" : "[C++ constructor]";
        params = d.params;
    } else if (d.op && type.empty()) {
        type = "[C++ operator]";
    }
    if (cpp && ends_with(name, "=0") && is_method_before(name, name.size() - 2)) {
        name.resize(name.size() - 2);
        str_trim_right(name);
        pure = true;
    }
    // A friend class, also one named without its keyword (friend C2; friend typename T::B;), is no
    // member of its own.
    if (d.friend_ && name.find(' ') == std::string::npos &&
        (type == "friend class" || type == "friend struct" || type == "friend union" || type == "friend typename" ||
         (type == "friend" && name.find('(') == std::string::npos))) {
        name = type + " " + name;
        type = "[C++ friend]";
    }
    for (std::size_t p; (p = name.find(" )")) != std::string::npos;) name.erase(p, 1);
    if (ends_with(name, "const=0")) name.resize(name.size() - 2);
    if (starts_with(name, "()")) {
        std::size_t blank = type.rfind(' ');
        std::string word = blank == std::string::npos ? type : type.substr(blank + 1);
        type.resize(blank == std::string::npos ? 0 : blank);
        str_trim_right(type);
        name = word + name;
    }
    // Only once the name has taken its word: in enum E f () const the tag E stays the type's.
    drop_tag_macro_words(type);
    decl_qualifiers_first(type);
    remove_blanks_after_scope(type);
    if (type == "const") type += " int";

    // An unnamed bit field of a named type, as UINT:4.
    if (type.empty()) {
        std::size_t c = blot_dimensions(name).find(':');
        if (c != std::string::npos && c != 0 && !(c + 1 < name.size() && name[c + 1] == ':')) {
            std::string part = name.substr(0, c);
            if (type_lookup(part) || is_basic_type_name(part)) {
                type = part;
                name = name.substr(c);
            }
        }
    }
    if (cpp && (type.empty() || type == "virtual") && tname_is_ctor_dtor(name)) {
        if (name.find('~') == std::string::npos)
            type = "[C++ constructor]";
        else
            type = type.empty() ? "[C++ destructor]" : "virtual [C++ destructor]";
    }

    std::string found = type;
    type_find_or_add(found, TK_PLAIN)->tdef()->used = 1;
    type_add_member(type, name, b.owner, b.access, params);
    if (pure && b.owner->tdef()) b.owner->tdef()->oom.pure_virtual_methods++;
    return type_len;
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
        for (std::string_view w : {"explicit", "inline", "constexpr", "consteval"}) {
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
    } else if (t.empty() || t.back() == '(' || t.back() == '~' || t.back() == ' ' || d.bracket > 0) {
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

enum Outcome { DONE = 1, MISSING = 2 };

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

// Reads what follows a member function's parameter list (qualifiers, "= default", a
// constructor's initialiser list) up to its ';', or to its inline body, which is skipped: the
// '{' after the whole initialiser list, whose items are written name(...) or name{...} (the name
// may be qualified and carry template arguments). IN_LIST: the list's ':' was the last token.
// Returns DONE, MISSING when a '}' closes the class, or -1.
int skip_function_tail(bool in_list)
{
    enum { outside_list, item_expected, in_name, after_item } state = in_list ? item_expected : outside_list;
    int angles = 0;
    for (;;) {
        if (tok_next() == -1) return -1;
        if (tok_is(';')) return DONE;
        if (tok_is('}')) return MISSING;
        const bool group = tok_is('(') || tok_is('{');
        if ((group && state == in_name && angles == 0) || tok_is('(')) {
            // An initialiser's value, or the group of noexcept(...) or throw(...).
            const int r = skip_group();
            if (r == -1 || r == MISSING) return r;
            if (tok_is(';')) return DONE;
            if (state == in_name && angles == 0) state = after_item;
        } else if (tok_is('{')) {
            return decl_skip_braces() == -1 ? -1 : DONE;
        } else if (tok_is(':') || (tok_is(',') && state != outside_list)) {
            state = item_expected;
            angles = 0;
        } else if (state == item_expected && (g_token_class == TC_IDENT || starts_with(g_token, "::"))) {
            state = in_name;
        } else if (state == in_name) {
            if (tok_is('<')) ++angles;
            else if (tok_is('>') && angles > 0) --angles;
            else if (decl_tok_is(">>")) angles = angles > 2 ? angles - 2 : 0;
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

// A declaration that names an aggregate and no declarator (struct Later; class API Forward;)
// declares the type and no member. In C it declares nothing; in C++ it names a nested type,
// known outside the body as Owner::Name, which a later "class Owner::Name { ... }" defines.
bool declare_forward(Body& b, const Decl& d)
{
    if (d.op || d.friend_ || d.ctor || d.paren != 0 || d.colon_seen || !starts_with_aggregate_word(d.text))
        return false;
    std::string t = d.text;
    decl_unmark(t);
    if (cpp_mode()) drop_template_args(t);
    const std::vector<std::string> words = blank_words(t);
    if (words.size() < 2 || words.size() > 3 || !is_aggregate_word(words[0])) return false;
    for (std::size_t i = 1; i < words.size(); ++i)
        if (is_aggregate_word(words[i]) || scan_keyword_lookup(words[i], false) != 0 || !is_name_word(words[i]))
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

// A nested aggregate: its type is registered and its body parsed; the declarators after its '}'
// give one member of the owner.
int parse_nested(Body& b, Decl& d)
{
    const bool cpp = cpp_mode();
    std::string text = d.text;
    decl_unmark(text);
    std::string bases;
    if (d.colon_seen) {
        // The first ':' outside the head's template arguments that is no "::".
        const std::string m = mask_type_groups(text);
        std::size_t c = 0;
        while ((c = m.find(':', c)) != std::string::npos && c + 1 < m.size() && m[c + 1] == ':') c += 2;
        if (c != std::string::npos) {
            bases = text.substr(c + 1);
            text.resize(c);
            str_trim_collapse(text);
        }
    }
    if (cpp && type_kind_of(text, true) != TK_PLAIN) drop_template_args(text);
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
    if (cpp && (kind & kAggregateKinds)) {
        std::string n = text;
        type_add_tag_synonyms(n, e, kind);
        // A forward declaration of this class earlier in the body named it by its owner.
        std::string forward = nested_name(b, text);
        if (!forward.empty()) add_forward_synonym(forward, e);
    }
    strlist_free(&g_pending_bases);
    if (!bases.empty()) {
        std::string item;
        int angle = 0;
        auto flush = [&item]() {
            std::size_t lt = item.find('<');
            if (lt != std::string::npos) item.resize(lt);
            str_trim_collapse(item);
            if (!item.empty()) strlist_append(item, &g_pending_bases);
            item.clear();
        };
        for (char c : bases) {
            if (c == '<') ++angle;
            else if (c == '>' && angle > 0) --angle;
            if (c == ',' && angle == 0) flush();
            else item += c;
        }
        flush();
    }
    bool closed_by_missing = false;
    if (!is_defined(e->tdef())) {
        type_stamp_def(e->tdef());
        type_stamp_entry(e);
        if (!(kind & TK_ANON)) e->tdef()->name_line = d.line;
        if (cpp && !(kind & TK_ANON)) e->tdef()->enclosing = b.owner;
        // A member template: its layout depends on its arguments, as a class template's does.
        if (b.member_template) e->tdef()->templated = 1;
        if (kind & (TK_CLASS | TK_STRUCT | TK_INTERFACE)) type_attach_pending_bases(e);
        if (decl_parse_body(e, &closed_by_missing) == -1) return -1;
    } else {
        model_note_redefinition(e, e->name);
        if (decl_skip_braces() == -1) return -1;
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
        type_add_member(t, member, b.owner, b.access, 0);
        member.clear();
        declared = true;
    };
    while (!tok_is(';') && !tok_is('{') && !tok_is('}')) {
        if (tok_is('(') && depth == 0 && member.find(')') != std::string::npos && !ends_in_macro_word(member)) {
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
    if (!declared && (kind & TK_ANON) && (kind & (TK_STRUCT | TK_UNION))) {
        std::size_t blank = e->name.rfind(' ');
        std::string t = e->name;
        type_add_member(t, e->name.substr(blank + 1), b.owner, b.access, 0);
    }
    return missing ? MISSING : DONE;
}

// True when the member text holds an initializer ('=' outside its groups): a "->" after it
// belongs to a lambda's head.
bool has_initializer(const Decl& d)
{
    if (d.op) return false;
    const std::string m = mask_type_groups(d.text);
    int depth = 0;
    for (char c : m) {
        if (c == '(' || c == '[') ++depth;
        else if ((c == ')' || c == ']') && depth > 0) --depth;
        else if (c == '=' && depth == 0) return true;
    }
    return false;
}

// TYPE, a trailing return type, takes the place of the "auto" before the declarator of TEXT, as
// the type is written in front: auto g() const -> int is int g() const, and the stars and
// references stand before the name (auto f() -> T * is T *f()).
void put_trailing_type(std::string& text, std::string type)
{
    const std::size_t cut = type.find_last_not_of("*&");
    if (cut == std::string::npos) return;
    const std::string stars = type.substr(cut + 1);
    type.resize(cut + 1);
    const std::string m = mask_type_groups(text);
    const std::size_t lp = m.find('(');
    std::size_t p = 0;
    for (;; p += 4) {
        p = m.find("auto", p);
        if (p == std::string::npos || p >= lp) return;
        if ((p == 0 || !decl_is_name_char(m[p - 1])) && (p + 4 == m.size() || !decl_is_name_char(m[p + 4]))) break;
    }
    std::size_t e = p + 4;
    if (e < text.size() && text[e] == '#') ++e;
    while (e < text.size() && text[e] == ' ') ++e;
    text.replace(p, e - p, type + " " + stars);
}

// Reads the trailing return type after the current "->" up to the token that ends it (left
// current: the ';', an inline body, "= 0", override, final) and puts it in place of "auto".
int take_trailing_type(Decl& d)
{
    std::string type;
    bool prev_word = false;
    for (;;) {
        if (tok_next() == -1) return -1;
        if (tok_is(';') || tok_is('{') || tok_is('}') || tok_is('=') || tok_is(',')) break;
        const std::string_view w = g_token;
        if ((g_token_class == TC_IDENT && (w == "override" || w == "final" || w == "requires")) ||
            (g_token_class == TC_KEYWORD && w == "try"))
            break;
        const bool word = decl_tok_is_word();
        if (word && prev_word) type += ' ';
        type += g_token;
        prev_word = word;
        int r = 1;
        if (tok_is('<')) r = decl_append_angles(type);
        else if (tok_is('(')) r = decl_append_parens(type);
        if (r == -1) return -1;
        if (r == 2) break;
    }
    put_trailing_type(d.text, type);
    return 1;
}

// Collects one member declaration that starts with the current token and records it.
int parse_declaration(Body& b)
{
    const bool cpp = cpp_mode();
    Decl d;
    d.restart();
    d.line = current_line();
    d.text = g_token;
    d.prev_keyword = g_token_class == TC_KEYWORD;
    if (cpp && std::string_view(g_token) == "operator") d.op = true;
    if (cpp && std::string_view(g_token) == "friend") d.friend_ = true;
    if (std::string_view(g_token) == "sizeof") d.after_sizeof = true;
    if (g_token_class == TC_OPERATOR) d.blank_wanted = false;
    bool reuse = false;
    for (;;) {
        if (!reuse && tok_next() == -1) return -1;
        reuse = false;
        const bool outside = d.bracket == 0;
        if (tok_is(';')) {
            if (!d.continuation && declare_forward(b, d)) return DONE;
            register_member(b, d);
            return DONE;
        }
        if (tok_is('{') && d.paren > 0) {
            // A default argument's braces (_Pred p = {}, S s = S{1, 2}) are no body.
            if (decl_skip_braces() == -1) return -1;
            continue;
        }
        if (tok_is('{')) {
            // After a ')' a brace is an inline body, unless every group was a macro's in an
            // aggregate head (struct __aligned(8) s {).
            const bool macro_head = d.macro_group_seen && !d.first_paren && starts_with_aggregate_word(d.text);
            if (cpp && (d.closed_paren || d.op) && !macro_head) {
                if (decl_skip_braces() == -1) return -1;
                register_member(b, d);
                return DONE;
            }
            if (cpp && !d.colon_seen && is_brace_initializer(d.text)) {
                if (decl_skip_braces() == -1) return -1;
                continue;
            }
            g_in_brackets = 0;
            return parse_nested(b, d);
        }
        if (tok_is('}')) {
            if (warn_level(1)) msg_error("missing ';'");
            register_member(b, d);
            return MISSING;
        }
        if (tok_is(',') && d.paren == 0 && (!d.colon_seen || first_colon_before_digit(d.text))) {
            std::size_t len = register_member(b, d);
            if (!d.continuation) d.cont_len = len;
            d.text = d.ctor ? std::string() : d.text.substr(0, d.cont_len);
            d.restart();
            d.continuation = true;
            continue;
        }
        if (outside && cpp && tok_is('<')) {
            if (ends_with(d.text, "operator")) {
                d.text += '<';
                d.blank_wanted = false;
                continue;
            }
            d.text += '<';
            int r = decl_append_angles(d.text);
            if (r == -1) return -1;
            reuse = r == 2;
            continue;
        }
        if (outside && cpp && std::string_view(g_token) == "operator" && !d.text.empty()) {
            d.op = true;
            if (tok_next() == -1) return -1;
            if (tok_is('<')) {
                d.text += " operator <";
                d.blank_wanted = false;
                continue;
            }
            std::string held = g_token;
            std::uint32_t held_class = g_token_class;
            g_token = "operator";
            g_token_class = TC_KEYWORD;
            join_token(b, d, false);
            g_token = held;
            g_token_class = held_class;
            reuse = true;
            continue;
        }
        if (outside && cpp && std::string_view(g_token) == "friend") d.friend_ = true;
        // override and final after a method's parameters (and const, noexcept, = 0) are no part
        // of its name.
        if (outside && cpp && d.first_paren && d.closed_paren && d.paren == 0 && g_token_class == TC_IDENT &&
            (std::string_view(g_token) == "override" || std::string_view(g_token) == "final"))
            continue;
        // A "::" before a name after a keyword (struct ::timeval, friend ::C) says that the name
        // is global; it is no part of the name.
        if (outside && d.paren == 0 && decl_tok_is("::") && d.prev_keyword && !d.op) continue;
        if (outside && tok_is('(')) {
            std::string_view t = d.text;
            if (!t.empty() && t.back() == '#') t.remove_suffix(1);
            const std::string_view word = word_before(t, t.size());
            if (takes_type_group(word)) {
                // The group belongs to the type text: decltype(1+2) d, _Atomic(int) c.
                if (!d.text.empty() && d.text.back() == '#') d.text.pop_back();
                d.text += '(';
                int r = decl_append_parens(d.text);
                if (r == -1) return -1;
                d.after_sizeof = d.prev_keyword = false;
                d.blank_wanted = true;
                reuse = r == 2;
                continue;
            }
            if (cpp && d.paren == 0 && word == "explicit") {
                // explicit(true) is explicit.
                std::string condition = "(";
                int r = decl_append_parens(condition);
                if (r == -1) return -1;
                reuse = r == 2;
                continue;
            }
        }
        if (outside && cpp && d.paren == 0 && d.first_paren && d.closed_paren && decl_tok_is("->") &&
            !has_initializer(d)) {
            int r = take_trailing_type(d);
            if (r == -1) return -1;
            reuse = true;
            continue;
        }
        if (outside && d.paren == 0 && starts_with(g_token, "::")) {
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
            bool force = outside && cpp && std::string_view(g_token) == "const" && (d.closed_paren || d.op);
            if (tok_is('(') && d.first_paren && d.paren == 0 && outside && !macro_group) {
                // The parameter list after a parenthesised declarator is not kept.
                join_token(b, d, force);
                int depth = 1, braces = 0;  // a default argument may hold braces
                while (depth > 0) {
                    if (tok_next() == -1) return -1;
                    if (tok_is('(')) ++depth;
                    else if (tok_is(')')) --depth;
                    else if (tok_is('{')) ++braces;
                    else if (tok_is('}') && braces-- == 0) break;
                }
                if (tok_is('}')) {
                    reuse = true;
                    continue;
                }
                d.text += ')';
                d.closed_paren = true;
                continue;
            }
            join_token(b, d, force);
            if (tok_is('(')) {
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
                const std::string& t = d.text;
                if (starts_with(t, "private:") || starts_with(t, "private#:")) {
                    b.access = ACC_PRIVATE;
                } else if (starts_with(t, "protected:") || starts_with(t, "protected#:")) {
                    b.access = ACC_PROTECTED;
                } else if (starts_with(t, "public:") || starts_with(t, "public#:")) {
                    b.access = ACC_PUBLIC;
                } else if (cpp && d.first_paren && d.closed_paren && d.paren == 0 && !d.op) {
                    // The initialiser list of a constructor not named as its class is.
                    while (!d.text.empty() && (d.text.back() == ':' || d.text.back() == '#')) d.text.pop_back();
                    int r = skip_function_tail(true);
                    if (r == -1) return -1;
                    register_member(b, d);
                    if (r == MISSING && warn_level(1)) msg_error("missing ';'");
                    return r;
                } else {
                    d.colon_seen = true;
                    continue;
                }
                g_in_brackets = 0;
                return DONE;
            }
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
                } else if (!want_name && decl_tok_is("::")) {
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
        if (!decl_tok_is("&&") && !decl_tok_is("||")) return DONE;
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
            if (decl_tok_is("requires") && skip_constraint() == -1) return -1;
            continue;
        } else if (std::string_view(g_token) == "typedef" || (cpp && std::string_view(g_token) == "using")) {
            b.member_template = false;
            // A typedef inside a body is not registered: skipped to its ';', blocks whole. A
            // using declaration or alias declares no member either.
            for (;;) {
                if (tok_next() == -1) return -1;
                if (tok_is(';') || tok_is('}')) break;
                if (tok_is('{') && decl_skip_braces() == -1) return -1;
            }
            if (tok_is('}')) continue;
        } else if (decl_tok_is("static_assert") || decl_tok_is("_Static_assert")) {
            // An assertion declares nothing.
            if (tok_next() == -1) return -1;
            if (tok_is('(')) {
                int r = skip_group();
                if (r == -1) return -1;
                if (r == MISSING) continue;
            }
            if (tok_is('}')) continue;
        } else if (cpp && decl_tok_is("catch")) {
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

// Bodies nest through recursive calls: a bound keeps a pathological file from exhausting the
// stack. No real declaration comes near it.
namespace {
constexpr unsigned kMaxBodyNesting = 1000;
unsigned g_body_nesting = 0;
bool g_body_is_local = false;  // the outermost body being read stands in a function body

struct NestingGuard {
    NestingGuard() { ++g_body_nesting; }
    ~NestingGuard() { --g_body_nesting; }
};
}  // namespace

int decl_parse_body(TypeEntry* owner, bool* closed_by_missing)
{
    *closed_by_missing = false;
    NestingGuard nesting;
    if (g_body_nesting > kMaxBodyNesting) {
        msg_error("data type bodies nested more than %u levels deep, processing stopped", kMaxBodyNesting);
        return -1;
    }
    if (g_cur_record) ++g_cur_record->CNT;
    TypeDef* def = owner->tdef();
    def->kind |= TK_BODY;
    // The bodies nested in a type share its place.
    if (g_body_nesting == 1) g_body_is_local = decl_in_function_body();
    if (g_body_is_local) def->local = 1;
    type_stamp_def(def);
    type_stamp_entry(owner);
    std::uint32_t start = current_line();
    std::uint32_t kind = def->kind;
    if (cpp_mode() && (kind & kAggregateKinds)) {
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
    Body b;
    b.owner = owner;
    b.owner_word = type_base_word(owner->name);
    const std::size_t scope = b.owner_word.rfind("::");
    b.ctor_word = scope == std::string::npos ? b.owner_word : b.owner_word.substr(scope + 2);
    b.access = (kind & (TK_CLASS | TK_INTERFACE)) ? ACC_PRIVATE : ACC_NONE;
    r = parse_members(b, closed_by_missing);
    g_in_brackets = 0;
    if (r == -1) return -1;
    std::uint32_t now = current_line();
    owner->tdef()->body_lines = now > start ? now - start : 1;
    if (*closed_by_missing) return tok_next();
    return 1;
}

int decl_parse_aggregate_body(TypeEntry* owner)
{
    bool missing = false;
    return decl_parse_body(owner, &missing);
}

int decl_parse_enum_body(TypeEntry* owner)
{
    std::uint32_t start = owner->tdef()->line;
    if (tok_next() == -1) return -1;
    for (;;) {
        if (tok_is('}')) break;
        if (decl_tok_is_word()) {
            std::string type = "[enum]";
            std::string name = g_token;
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
        std::string name = g_token;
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
