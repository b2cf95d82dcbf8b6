// The words of a declaration text read once for every place a declarator appears: the text is
// cut into words, stars, groups and dimensions; the identifiers that compete for a name are
// weighed by how much they look like macros, and the losers leave the text with their groups.
#include "vek/decl_words.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/blank_words.h"
#include "common/optbits.h"
#include "input/macro_words.h"
#include "input/scan.h"
#include "input/word_sets.h"
#include "vek/decl.h"

namespace {

enum class Kind { word, keyword, stars, group, dims, other };

struct Item {
    Kind kind = Kind::other;
    std::size_t b = 0, e = 0;    // the item's text; a word's attached group ends at e too
    std::size_t word_e = 0;      // a word's own end (before its group)
    bool attached = false;       // a word or keyword followed by its own group
    int level = 0;               // macro likeness of a word
    bool drop = false;
};

inline bool word_char(char c) { return decl_is_name_char(c) || c == '#'; }

std::size_t match_close(const std::string& t, std::size_t i, char open, char close)
{
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i] == open) ++depth;
        else if (t[i] == close && --depth == 0) return i + 1;
    }
    return t.size();
}

// The bare spelling of a word item: without the keyword mark.
std::string_view spelling(const std::string& t, const Item& it)
{
    std::string_view w(t.data() + it.b, it.word_e - it.b);
    if (!w.empty() && w.back() == '#') w.remove_suffix(1);
    return w;
}

// A specifier of C++11 and later that the keyword table does not hold: never a name.
bool is_later_specifier(std::string_view w) { return word_in_storage_set(w, SW_LATER_SPECIFIER); }

// A keyword of the table, or a word that is one after a method's parameters (override, final).
bool is_keyword_word(std::string_view w)
{
    return word_is_virt_specifier(w) || is_later_specifier(w) || scan_keyword_lookup(w, false) != 0;
}

// Cuts [FROM, end) of T into items up to an initializer's '=' or a bit field's ':' at depth 0.
// A keyword is marked by its '#', or found in the keyword table when the text is unmarked.
std::vector<Item> cut_items(const std::string& t, std::size_t from)
{
    std::vector<Item> items;
    std::size_t i = from;
    while (i < t.size()) {
        const char c = t[i];
        if (c == ' ') {
            ++i;
            continue;
        }
        if (c == '=' || (c == ':' && !(i + 1 < t.size() && t[i + 1] == ':'))) break;
        Item it;
        it.b = i;
        if (c == '(') {
            it.kind = Kind::group;
            i = match_close(t, i, '(', ')');
        } else if (c == '[') {
            it.kind = Kind::dims;
            i = match_close(t, i, '[', ']');
        } else if (c == '*' || c == '&' || c == '^') {
            it.kind = Kind::stars;
            while (i < t.size() && (t[i] == '*' || t[i] == '&' || t[i] == '^')) ++i;
        } else if ((decl_is_name_char(c) && !std::isdigit(static_cast<unsigned char>(c))) || c == '~' || c == ':') {
            it.kind = Kind::word;
            if (c == '~') ++i;
            for (;;) {
                while (i < t.size() && decl_is_name_char(t[i])) ++i;
                if (i < t.size() && t[i] == '<') {
                    i = match_close(t, i, '<', '>');
                    continue;
                }
                if (i + 1 < t.size() && t[i] == ':' && t[i + 1] == ':') {
                    i += 2;
                    while (i < t.size() && t[i] == ' ') ++i;
                    if (i < t.size() && t[i] == '~') ++i;
                    continue;
                }
                break;
            }
            if (i < t.size() && t[i] == '#') {
                ++i;
                it.kind = Kind::keyword;
            } else if (is_keyword_word(std::string_view(t).substr(it.b, i - it.b))) {
                it.kind = Kind::keyword;
            }
        } else {
            while (i < t.size() && decl_is_name_char(t[i])) ++i;
            if (i == it.b) ++i;
        }
        it.e = it.word_e = i;
        // A group right after an identifier is that word's own (its parameters, or a macro's
        // arguments), unless it holds a declarator that begins with stars: T (*fp)(int).
        if (it.kind == Kind::group && !items.empty() && !items.back().attached) {
            Item& prev = items.back();
            std::size_t in = it.b + 1;
            while (in < it.e && t[in] == ' ') ++in;
            const bool star_inside = in < it.e && (t[in] == '*' || t[in] == '&' || t[in] == '^');
            if ((prev.kind == Kind::word && !star_inside) ||
                (prev.kind == Kind::keyword && word_owns_group(spelling(t, prev)))) {
                prev.attached = true;
                prev.e = it.e;
                continue;
            }
        }
        if (it.kind == Kind::word) it.level = macro_likeness(spelling(t, it));
        items.push_back(it);
    }
    return items;
}

// True when the reading may drop something: a word that looks like a macro, or (in a
// declarator alone) a word before its stars. (Attribute groups never get here: the token
// stream passes over them.)
bool worth_reading(const std::vector<Item>& items, DeclPart part)
{
    bool word = false;
    for (const Item& it : items) {
        if (it.kind == Kind::word && it.level > 0) return true;
        if (it.kind == Kind::word) word = true;
        if (it.kind == Kind::stars && word && part == DeclPart::declarator) return true;
        if (it.kind == Kind::group) return true;  // a parenthesised declarator is read too
    }
    return false;
}

// True when a macro word written with a group (int ID __aligned(4)) gives way to the other words
// that may be the name. In C++ such a word may be a method with its parameters (int WINAPI
// Get(int)); there only a reserved word (beginning with "__") gives way.
bool group_gives_way(std::string_view w)
{
    return !opt_on(opt_cplusplus) || w.substr(0, 2) == "__";
}

// Of the identifiers CANDS (indices into ITEMS) where SLOTS names stand, the ones that stay
// names: those that look like no macro always, and of the others as many as the slots still
// need, by the shared rule.
std::vector<bool> names_of(const std::string& t, const std::vector<Item>& items, const std::vector<std::size_t>& cands,
                           std::size_t slots)
{
    std::vector<int> levels;
    for (std::size_t k : cands) {
        const Item& it = items[k];
        levels.push_back(it.attached && it.level > 0 && group_gives_way(spelling(t, it)) ? kMacroGroupLevel
                                                                                         : it.level);
    }
    std::vector<bool> keep = decl_keep_name_levels(levels, slots);
    for (std::size_t i = 0; i < cands.size(); ++i)
        if (items[cands[i]].level == 0) keep[i] = true;
    return keep;
}

std::vector<std::size_t> words_in(const std::vector<Item>& items, std::size_t b, std::size_t e)
{
    std::vector<std::size_t> v;
    for (std::size_t k = b; k < e; ++k)
        if (items[k].kind == Kind::word && !items[k].drop) v.push_back(k);
    return v;
}

// A segment where one name stands: all macro words but the name leave it.
void keep_one_name(const std::string& t, std::vector<Item>& items, std::size_t b, std::size_t e)
{
    std::vector<std::size_t> cands = words_in(items, b, e);
    std::vector<bool> keep = names_of(t, items, cands, 1);
    for (std::size_t i = 0; i < cands.size(); ++i)
        if (!keep[i]) items[cands[i]].drop = true;
}

// Segments between stars hold qualifiers only: their macro words leave.
void drop_macro_words_in(std::vector<Item>& items, std::size_t b, std::size_t e)
{
    for (std::size_t k = b; k < e; ++k)
        if (items[k].kind == Kind::word && items[k].level > 0) items[k].drop = true;
}

void read_items(const std::string& t, std::vector<Item>& items, DeclPart part)
{
    const std::size_t n = items.size();
    if (part == DeclPart::head) {
        keep_one_name(t, items, 0, n);
        return;
    }
    // A parenthesised declarator holds the name: the macro words after it name nothing.
    std::size_t dg = n;
    for (std::size_t k = 0; k < n; ++k)
        if (items[k].kind == Kind::group) {
            dg = k;
            break;
        }
    if (dg < n) {
        for (std::size_t k = 0; k < dg; ++k)
            if (items[k].kind == Kind::word && items[k].attached && items[k].level > 0) items[k].drop = true;
        drop_macro_words_in(items, dg + 1, n);
        return;
    }
    std::size_t first_star = n, last_star = n;
    for (std::size_t k = 0; k < n; ++k)
        if (items[k].kind == Kind::stars) {
            if (first_star == n) first_star = k;
            last_star = k;
        }
    if (part == DeclPart::declarator) {
        if (last_star < n) {
            // Before a declarator's stars no name stands (FAR *p); a qualified name stays
            // (A::*pm, a pointer to a member).
            for (std::size_t k = 0; k < last_star; ++k)
                if (items[k].kind == Kind::word && t[items[k].word_e - 1] != ':') items[k].drop = true;
            keep_one_name(t, items, last_star + 1, n);
        } else {
            keep_one_name(t, items, 0, n);
        }
        return;
    }
    if (first_star < n) {
        // The words before the stars are the type text; only a macro's group leaves it.
        for (std::size_t k = 0; k < first_star; ++k)
            if (items[k].kind == Kind::word && items[k].attached && items[k].level > 0) items[k].drop = true;
        drop_macro_words_in(items, first_star + 1, last_star);
        keep_one_name(t, items, last_star + 1, n);
        return;
    }
    // Type and name side by side: a basic type word leaves one name, else the type takes one.
    bool basic = false;
    for (const Item& it : items)
        if (it.kind == Kind::keyword && word_is_basic_type(spelling(t, it), opt_on(opt_cplusplus))) basic = true;
    std::vector<std::size_t> cands = words_in(items, 0, n);
    std::vector<bool> keep = names_of(t, items, cands, basic ? 1 : 2);
    std::size_t name = cands.size();
    for (std::size_t i = cands.size(); i-- > 0;)
        if (keep[i]) {
            name = i;
            break;
        }
    for (std::size_t i = 0; i < cands.size(); ++i) {
        Item& it = items[cands[i]];
        // Words after the name are macro words after its declarator; before it they stay in
        // the type text, unless they carry a group.
        if (!keep[i] && (i > name || it.attached)) it.drop = true;
    }
}

// Erases [B, E) of T and joins what stood on its two sides as the text would have been written.
// HELD, when given, is edited in step (one byte per character of T).
void erase_span(std::string& t, std::string* held, std::size_t b, std::size_t e)
{
    auto erase = [&](std::size_t p, std::size_t n) {
        t.erase(p, n);
        if (held) held->erase(p, n);
    };
    auto insert_blank = [&](std::size_t p) {
        t.insert(p, 1, ' ');
        if (held) held->insert(p, 1, p > 0 && p < held->size() && (*held)[p - 1] == '1' && (*held)[p] == '1' ? '1' : '0');
    };
    while (e < t.size() && t[e] == ' ') ++e;
    erase(b, e - b);
    const bool star = b < t.size() && (t[b] == '*' || t[b] == '&' || t[b] == '^');
    std::size_t left = b;
    while (left > 0 && t[left - 1] == ' ') --left;
    if (b < t.size() && word_char(t[b])) {
        if (b > 0 && word_char(t[b - 1])) insert_blank(b);
    } else if (star && left > 0 && word_char(t[left - 1])) {
        // A type word keeps its blank before the stars: void __aligned(8) *p is void *p.
        erase(left, b - left);
        insert_blank(left);
    } else {
        while (b > 0 && t[b - 1] == ' ') erase(--b, 1);
    }
}

// Parenthesised declarators inside each other are read to this depth; a deeper one keeps its
// words as written (no real declarator comes near it, and the stack stays bounded).
constexpr int kMaxGroupDepth = 32;

void drop_macro_words(std::string& text, std::string* held, std::size_t from, DeclPart part, int depth)
{
    if (from >= text.size()) return;
    std::vector<Item> items = cut_items(text, from);
    if (!worth_reading(items, part)) return;
    read_items(text, items, part);
    std::size_t first_group = items.size();
    for (std::size_t k = 0; k < items.size() && first_group == items.size(); ++k)
        if (items[k].kind == Kind::group) first_group = k;
    // Right to left, so that the places of the items before stay valid; a parenthesised
    // declarator is read as a declarator of its own.
    for (std::size_t k = items.size(); k-- > 0;) {
        const Item& it = items[k];
        if (it.drop) {
            erase_span(text, held, it.b, it.e);
            continue;
        }
        if (k == first_group && part != DeclPart::head && depth < kMaxGroupDepth && text[it.e - 1] == ')') {
            std::string inner = text.substr(it.b + 1, it.e - it.b - 2);
            std::string inner_held = held ? held->substr(it.b + 1, it.e - it.b - 2) : std::string();
            drop_macro_words(inner, held ? &inner_held : nullptr, 0, DeclPart::declarator, depth + 1);
            text.replace(it.b + 1, it.e - it.b - 2, inner);
            if (held) held->replace(it.b + 1, it.e - it.b - 2, inner_held);
        }
    }
}

}  // namespace

void decl_drop_macro_words(std::string& text, std::size_t from, DeclPart part, std::string* held)
{
    drop_macro_words(text, held, from, part, 0);
}

std::size_t decl_dimension_end(std::string_view text, std::size_t i)
{
    int depth = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\') ++i;
            if (i >= text.size()) return std::string_view::npos;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

std::string decl_declarator_text(std::string text)
{
    decl_drop_macro_words(text, 0, DeclPart::declarator);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

void decl_qualifiers_first(std::string& type)
{
    if (type.find("const") == std::string::npos && type.find("volatile") == std::string::npos) return;
    std::string tail;
    while (!type.empty() && (type.back() == '*' || type.back() == '&' || type.back() == ' ')) {
        tail.insert(tail.begin(), type.back());
        type.pop_back();
    }
    const std::vector<std::string> words = blank_words(type);
    std::size_t lead = 0;
    while (lead < words.size() && word_in_storage_set(words[lead], SW_TYPE_FRONT)) ++lead;
    std::vector<std::string> front(words.begin(), words.begin() + static_cast<long>(lead)), rest;
    for (std::size_t i = lead; i < words.size(); ++i)
        (word_is_cv_qualifier(words[i]) ? front : rest).push_back(words[i]);
    if (rest.empty() || front.size() == lead) {
        type += tail;
        return;
    }
    type.clear();
    for (const std::vector<std::string>* part : {&front, &rest})
        for (const std::string& w : *part) {
            if (!type.empty()) type += ' ';
            type += w;
        }
    type += tail;
}

bool decl_is_export_macro_pair(const std::string& first, const std::string& second)
{
    return first.size() >= 3 && macro_likeness(first) > macro_likeness(second);
}
