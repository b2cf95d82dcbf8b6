// The reading of one collected member declaration: where its parameter list is, which part of
// the text is its type and which its name, and what pseudo type a method gets. The groups its
// tokens opened (template argument lists, type words' groups) were recorded as they were
// collected; they are held apart here, so nothing inside them splits the member.
#include "vek/member.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/messages.h"
#include "common/optbits.h"
#include "input/cxx_forms.h"
#include "input/scan.h"
#include "input/word_sets.h"
#include "vek/body.h"
#include "vek/decl.h"
#include "vek/decl_words.h"
#include "vek/tokens.h"
#include "vek/type_table.h"

void Decl::restart()
{
    paren = bracket = 0;
    params = 0;
    blank_wanted = true;
    after_sizeof = first_paren = colon_seen = ctor = op = friend_ = prev_keyword = false;
    closed_paren = macro_group = macro_group_opened = macro_group_seen = false;
    g_in_brackets = 0;
}

void Decl::keep_prefix(std::size_t n)
{
    if (n < text.size()) text.resize(n);
    std::erase_if(groups, [n](const GroupSpan& g) { return g.b >= n; });
    for (GroupSpan& g : groups) g.e = std::min(g.e, n);
}

std::string member_held(const std::string& text, const std::vector<GroupSpan>& groups)
{
    std::string held(text.size(), '0');
    for (const GroupSpan& g : groups)
        for (std::size_t k = g.b; k < g.e && k < held.size(); ++k) held[k] = '1';
    return held;
}

std::string member_masked(const std::string& text, const std::string& held)
{
    std::string out = text;
    for (std::size_t k = 0; k < out.size() && k < held.size(); ++k)
        if (held[k] == '1') out[k] = '0';
    return out;
}

// The words of T between its blanks.
// True for a name or a qualified name: letters, digits, '_', '$' and ':' only.
bool is_name_word(const std::string& w)
{
    return std::all_of(w.begin(), w.end(), [](char c) { return decl_is_name_char(c) || c == ':'; });
}

namespace {

inline bool cpp_mode() { return opt_on(opt_cplusplus); }

// The runs of HELD, as spans.
std::vector<GroupSpan> spans_of(const std::string& held)
{
    std::vector<GroupSpan> spans;
    for (std::size_t k = 0; k < held.size();) {
        if (held[k] != '1') {
            ++k;
            continue;
        }
        GroupSpan g;
        g.b = k;
        while (k < held.size() && held[k] == '1') ++k;
        g.e = k;
        spans.push_back(g);
    }
    return spans;
}

// A member text with its held bytes, edited in step.
struct HeldText {
    std::string text, held;

    void erase(std::size_t p, std::size_t n) { text.erase(p, n), held.erase(p, n); }
    void resize(std::size_t n) { text.resize(n), held.resize(n, '0'); }
    void trim_right() { str_trim_right(text), held.resize(text.size()); }
    std::string masked() const { return member_masked(text, held); }
};

void remove_blanks_after_scope(std::string& s)
{
    std::size_t p = 0;
    while ((p = s.find("::", p)) != std::string::npos) {
        p += 2;
        while (p < s.size() && s[p] == ' ') s.erase(p, 1);
    }
}

void remove_blanks_after_scope(HeldText& m)
{
    std::size_t p = 0;
    while ((p = m.text.find("::", p)) != std::string::npos) {
        p += 2;
        while (p < m.text.size() && m.text[p] == ' ') m.erase(p, 1);
    }
}

// True when a parenthesised declarator is followed by its parameter list or its dimensions,
// (*fp)(...) or (*pa)[4]: a pointer to a function or to an array, not a method. A ")(" inside
// the parameters (void scan(void (*f)(int))) does not count.
bool declarator_in_parens(const std::string& t)
{
    int depth = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '(') {
            ++depth;
        } else if (t[i] == ')' && depth > 0) {
            if (--depth == 0 && i + 1 < t.size() && (t[i + 1] == '(' || t[i + 1] == '[')) return true;
        }
    }
    return false;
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
        if (!word_is_aggregate(words[i])) continue;
        std::size_t j = i + 1;
        std::vector<std::string> tag;
        while (j < words.size() && is_name_word(words[j]) && !word_is_cv_qualifier(words[j]))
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

// True when the text before END closes a parameter list (after an optional const): "=0" there
// marks a pure method, elsewhere it is an initializer.
bool is_method_before(const std::string& text, std::size_t end)
{
    std::string t = text.substr(0, end);
    while (!t.empty() && (t.back() == ' ' || t.back() == '#')) t.pop_back();
    if (t.ends_with("const")) t.resize(t.size() - 5);
    while (!t.empty() && (t.back() == ' ' || t.back() == '#')) t.pop_back();
    return !t.empty() && t.back() == ')';
}

// An initializer ("= value") is no part of a member's name; operators keep their '='.
void cut_initializer(const Decl& d, HeldText& m)
{
    if (d.op || d.ctor) return;
    const std::string& text = m.text;
    int depth = 0;
    for (std::size_t i = d.continuation ? d.cont_len : 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' || c == '[') ++depth;
        else if ((c == ')' || c == ']') && depth > 0) --depth;
        else if (c == '=' && depth == 0) {
            m.resize(i);
            m.trim_right();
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

// A function member: its parameters are counted and the list becomes "()". PARAMS is left as
// it was for a member that is no function.
void reduce_parameter_list(HeldText& m, std::uint32_t& params)
{
    const std::string mt = m.masked();
    const std::size_t lp = mt.find('('), lb = mt.find('[');
    if (lp == std::string::npos || (lb != std::string::npos && lb < lp) || mt.find(") const") != std::string::npos ||
        declarator_in_parens(mt))
        return;
    params = (lp + 1 < m.text.size() && m.text[lp + 1] != ')') ? 1 : 0;
    int depth = 1;
    for (std::size_t i = lp + 1; i < mt.size() && depth > 0; ++i) {
        if (mt[i] == '(') ++depth;
        else if (mt[i] == ')') --depth;
        else if (mt[i] == ',' && depth == 1) ++params;
    }
    m.resize(lp + 1);
    m.text += ')';
    m.held += '0';
    if (lp > 0 && m.text[lp - 1] == ' ') m.erase(lp - 1, 1);
}

// The split point of an operator or of a method with ") const": the keyword marks go (one between
// two words leaves the blank a keyword needs there, f() const noexcept), the contents of every
// parenthesis pair go (each filled pair counting a parameter, each ',' in one more), and the
// split is the blank before "operator", else the last blank before the first '('.
std::size_t method_split_point(HeldText& m, std::uint32_t& params)
{
    HeldText t;
    for (std::size_t i = 0; i < m.text.size(); ++i) {
        char c = m.text[i];
        if (c == '#') {
            if (i + 1 >= m.text.size() || !decl_is_name_char(m.text[i + 1])) continue;
            c = ' ';
        }
        t.text += c;
        t.held += m.held[i];
    }
    const std::string mt = t.masked();
    HeldText u;
    int depth = 0;
    bool filled = false;
    for (std::size_t i = 0; i < t.text.size(); ++i) {
        const char c = mt[i];
        if (c == '(') {
            if (depth++ == 0) {
                u.text += c, u.held += t.held[i];
                filled = false;
            }
            continue;
        }
        if (c == ')' && depth > 0) {
            if (--depth == 0) {
                if (filled) ++params;
                u.text += c, u.held += t.held[i];
            }
            continue;
        }
        if (depth > 0) {
            if (c == ',' && depth == 1) ++params;
            if (c != ' ') filled = true;
            continue;
        }
        u.text += t.text[i], u.held += t.held[i];
    }
    m = u;
    const std::string mu = m.masked();
    const std::size_t opos = m.text.find("operator");
    std::size_t limit = opos != std::string::npos ? opos : mu.find('(');
    if (limit == std::string::npos) limit = m.text.size();
    if (limit == 0) return std::string::npos;
    return mu.rfind(' ', limit - 1);
}

// The split point of any other member: from the end backwards, outside parentheses, the last
// blank, or a ':' after a keyword mark (an unnamed bit field: COLON set).
std::size_t plain_split_point(const HeldText& m, bool& colon)
{
    const std::string blotted = member_masked(blot_dimensions(m.text), m.held);
    int depth = 0;
    for (std::size_t i = m.text.size(); i-- > 0;) {
        const char c = blotted[i];
        if (c == ')') {
            ++depth;
        } else if (c == '(') {
            --depth;
        } else if (depth == 0 && c == ' ') {
            return i;
        } else if (depth == 0 && c == ':' && i > 0 && m.text[i - 1] == '#') {
            colon = true;
            return i;
        }
    }
    return std::string::npos;
}

// A pointer to a member of a class, int (C::*pm)(int) or int C::*pm, is a data member named by
// its identifier; the rest of the declarator belongs to its type: int (C::*)(). The type it
// points to is a type of the program too.
void split_member_pointer(std::string& type, std::string& name)
{
    const std::size_t scope = name.find("::*");
    if (scope == std::string::npos || type.empty()) return;
    std::size_t b = scope + 3;
    while (b < name.size() && (name[b] == '*' || name[b] == ' ')) ++b;
    std::size_t e = b;
    while (e < name.size() && decl_is_name_char(name[e])) ++e;
    if (e == b || std::isdigit(static_cast<unsigned char>(name[b]))) return;
    const std::string rest = name.substr(0, b) + name.substr(e);
    if (rest.find_first_of("[:", scope + 3) != std::string::npos) return;
    name = name.substr(b, e - b);
    std::string pointee = type;
    type_find_or_add(pointee, TK_PLAIN)->tdef()->used = 1;
    type += ' ';
    type += rest;
}

// True when TYPE is empty or holds only function specifiers (explicit, inline, virtual,
// constexpr, consteval).
bool only_specifiers(const std::string& type)
{
    for (const std::string& w : blank_words(type))
        if (!word_in_storage_set(w, SW_FUNCTION_SPECIFIER)) return false;
    return true;
}

// Turns the type and name read from a member text into the member's record: pseudo types of
// constructors, destructors, operators and friends, pure methods, unnamed bit fields.
void record_member(Body& b, const Decl& d, std::string type, std::string name, std::uint32_t params, bool pure)
{
    if (!b.record) return;
    const bool cpp = cpp_mode();
    decl_unmark(type);
    decl_unmark(name);
    drop_pointer_qualifiers(name);
    if (d.ctor) {
        type = name.starts_with("~") ? "[C++ destructor]" : "[C++ constructor]";
        params = d.params;
    } else if (d.op && only_specifiers(type)) {
        // A conversion operator has no type of its own: explicit operator bool() const.
        type = "[C++ operator]";
    }
    if (cpp && name.ends_with("=0") && is_method_before(name, name.size() - 2)) {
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
    if (name.ends_with("const=0")) name.resize(name.size() - 2);
    split_member_pointer(type, name);
    if (name.starts_with("()")) {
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

    if (!b.nested_tags.empty()) {
        const auto nested = b.nested_tags.find(type);
        if (nested != b.nested_tags.end()) type = nested->second;
    }
    std::string found = type;
    type_find_or_add(found, TK_PLAIN)->tdef()->used = 1;
    type_add_member(type, name, b.owner, b.access, params);
    if (pure && b.owner->tdef()) b.owner->tdef()->oom.pure_virtual_methods++;
}

}  // namespace

std::size_t register_member(Body& b, Decl& d)
{
    HeldText m{d.text, member_held(d.text, d.groups)};
    bool pure = false;
    std::uint32_t params = d.params;
    std::string type, name;
    std::size_t type_len = 0;

    // "=0" after a method marks it pure; the macro words before it are read first.
    const bool zero = !d.continuation && cpp_mode() && m.text.ends_with("=0");
    if (zero) {
        m.resize(m.text.size() - 2);
        m.trim_right();
    }
    // The initializer goes before the macro words are read: its words name nothing.
    cut_initializer(d, m);
    // Macro words and attribute groups are no part of the declarator's name.
    if (!d.ctor && !d.op)
        decl_drop_macro_words(m.text, d.continuation ? d.cont_len : 0,
                              d.continuation ? DeclPart::declarator : DeclPart::member, &m.held);
    if (d.continuation) {
        type_len = std::min(d.cont_len, m.text.size());
        type = m.text.substr(0, type_len);
        name = m.text.substr(type_len);
    } else {
        pure = zero && is_method_before(m.text, m.text.size());
        if (!d.ctor) reduce_parameter_list(m, params);
        remove_blanks_after_scope(m);

        std::size_t sp;
        bool colon_split = false;
        if (d.op || m.masked().find(") const") != std::string::npos)
            sp = method_split_point(m, params);
        else
            sp = plain_split_point(m, colon_split);
        if (sp == std::string::npos) {
            name = m.text;
        } else {
            type = m.text.substr(0, sp);
            name = m.text.substr(colon_split ? sp : sp + 1);
        }
        type_len = type.size();
        d.text = m.text;
        d.groups = spans_of(m.held);
    }
    record_member(b, d, std::move(type), std::move(name), params, pure);
    return type_len;
}

bool member_has_initializer(const Decl& d)
{
    if (d.op) return false;
    const std::string m = member_masked(d.text, member_held(d.text, d.groups));
    int depth = 0;
    for (char c : m) {
        if (c == '(' || c == '[') ++depth;
        else if ((c == ')' || c == ']') && depth > 0) --depth;
        else if (c == '=' && depth == 0) return true;
    }
    return false;
}

std::string_view member_word_before(std::string_view text, std::size_t end)
{
    std::size_t b = end;
    while (b > 0 && decl_is_name_char(text[b - 1])) --b;
    return text.substr(b, end - b);
}

namespace {

// TYPE, a trailing return type with its groups, takes the place of the "auto" before the
// declarator of the member text, as the type is written in front: auto g() const -> int is
// int g() const, and the stars and references stand before the name (auto f() -> T * is
// T *f()).
void put_trailing_type(Decl& d, std::string type, const std::vector<GroupSpan>& type_groups)
{
    const std::size_t cut = type.find_last_not_of("*&");
    if (cut == std::string::npos) return;
    const std::string stars = type.substr(cut + 1);
    type.resize(cut + 1);
    const std::string& text = d.text;
    const std::string m = member_masked(text, member_held(text, d.groups));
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
    const std::string put = type + " " + stars;
    d.text.replace(p, e - p, put);
    for (GroupSpan& g : d.groups) {
        if (g.b < e) continue;
        g.b = g.b + put.size() - (e - p);
        if (g.e != std::string::npos) g.e = g.e + put.size() - (e - p);
    }
    for (GroupSpan g : type_groups) {
        if (g.b >= type.size()) continue;
        g.e = std::min(g.e, type.size());
        g.b += p, g.e += p;
        d.groups.push_back(g);
    }
    std::sort(d.groups.begin(), d.groups.end(), [](const GroupSpan& x, const GroupSpan& y) { return x.b < y.b; });
}

}  // namespace

int member_take_trailing_type(Decl& d)
{
    std::string type;
    std::vector<GroupSpan> groups;
    GroupSpan* open = nullptr;  // the group of the type's top level being read
    bool prev_word = false;
    const int r = cxx_read_trailing_type(tok_next, [&](const CxxTypeToken& spot) {
        if (spot.in_braces) return;  // what braces in a group hold is no part of the text
        const bool word = decl_tok_is_word();
        if (word && prev_word) type += ' ';
        const std::size_t at = type.size();
        type += g_token;
        prev_word = word;
        if (spot.group == 0) {
            open = nullptr;
            // A template argument list, or the group of a type word, is held apart.
            if (g_token == "<" && at > 0 && decl_is_name_char(type[at - 1]) &&
                member_word_before(type, at) != "operator") {
                groups.push_back({at + 1, at + 1, true});
                open = &groups.back();
            } else if (g_token == "(" && word_owns_group(member_word_before(type, at))) {
                groups.push_back({at, type.size(), false});
                open = &groups.back();
            }
        } else if (open && spot.group == '<') {
            open->e = type.ends_with('>') ? type.size() - 1 : type.size();
        } else if (open && spot.group == '(') {
            open->e = type.size();
        }
    });
    if (r == -1) return -1;
    put_trailing_type(d, type, groups);
    return 1;
}
