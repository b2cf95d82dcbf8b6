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
#include <vector>

#include "common/filereg.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "input/cxx_forms.h"
#include "input/macro_words.h"
#include "input/scan.h"
#include "input/word_sets.h"
#include "vek/body.h"
#include "vek/decl_internal.h"
#include "vek/decl_words.h"
#include "vek/tokens.h"
#include "vek/type_table.h"
#include "vek/vek_state.h"

std::uint32_t g_noname_counter = 0;

namespace {


inline bool cpp_mode() { return opt_on(opt_cplusplus); }
inline bool tok_in(const char* set)
{
    return !g_token.empty() && g_token_class != TC_IDENT && g_token_class != TC_NUMBER &&
           g_token_class != TC_KEYWORD && std::strchr(set, g_token[0]) != nullptr;
}
inline std::uint32_t current_line() { return g_cur_file ? g_cur_file->line : 0; }

inline bool is_defined(const TypeDef* d) { return d->uses != nullptr || (d->kind & TK_BODY); }

// Skips an angle-bracket list whose '<' is the current token: 1 on its '>', 2 when a ';' or a
// brace came first (left current), -1 at the end.
int skip_angles_from_current()
{
    return cxx_read_angle_list(tok_next, [](const CxxAngleList&) {});
}

int skip_to_any(const char* set)
{
    while (!tok_in(set))
        if (tok_next() == -1) return -1;
    return 1;
}

// ---- anonymous names ----

// The places of anonymous aggregates: "text|file|line" -> the numbers given there, ascending.
std::unordered_map<std::string, std::vector<std::uint32_t>> g_noname_places;
std::uint32_t g_noname_known = 0;  // the counter value the index reflects
// Counts the rebuilds of the index: a rebuild may put numbers before those a parse took.
std::uint32_t g_noname_index_state = 0;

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
    ++g_noname_index_state;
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

bool decl_scoped_enum_word()
{
    return g_token_class == TC_KEYWORD && word_scopes_enum(g_token);
}

void decl_make_noname(std::string& text)
{
    noname_index_refresh();
    FileRecord* file = filereg_lookup(g_cur_file_name);
    std::uint32_t line = current_line();
    std::string key = noname_key(text, file, line);
    std::uint32_t n = 0;
    auto it = g_noname_places.find(key);
    if (it != g_noname_places.end()) {
        // Numbers this parse took stay taken, and a place only gains numbers at its end, so
        // the front the parse took is passed over at once: many anonymous aggregates at one
        // place cost linear time.
        VekReadState::NonameFront& front = g_vek_read.noname_fronts[key];
        if (front.index_state != g_noname_index_state) front = {g_noname_index_state, 0};
        const std::vector<std::uint32_t>& numbers = it->second;
        while (front.taken < numbers.size() && g_vek_read.noname_taken.count(numbers[front.taken]))
            ++front.taken;
        for (std::size_t i = front.taken; i < numbers.size(); ++i) {
            std::uint32_t cand = numbers[i];
            if (cand > g_noname_counter) break;
            if (g_vek_read.noname_taken.count(cand)) continue;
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
    g_vek_read.noname_taken.insert(n);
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
    CxxAngleList list;
    do {
        if (tok_next() == -1) return -1;
        if (!list.take()) return 2;
    } while (!list.closed());
    return 1;
}

int decl_append_angles(std::string& text)
{
    bool prev_word = false;
    return cxx_read_angle_list(tok_next, [&](const CxxAngleList&) {
        const bool word = decl_tok_is_word();
        if (word && prev_word) text += ' ';
        text += g_token;
        prev_word = word;
    });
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
    std::string spec_args;          // the template arguments after the name ("<1>")
};

enum Next { READ_NEXT = 1, KEEP_CURRENT = 2 };

std::int32_t brace_depth() { return g_cur_file ? g_cur_file->brace_depth : 0; }

// The namespace and linkage blocks open in the current file (the reading state's scope_blocks,
// by the brace depth of their '{'): what they hold stands at file level. Any other brace open
// outside the aggregate bodies is a function's body (or a lambda's, or an initializer), and a
// type defined in it is local to it.
void drop_closed_scope_blocks(std::int32_t depth)
{
    std::vector<std::int32_t>& blocks = g_vek_read.scope_blocks;
    while (!blocks.empty() && blocks.back() > depth) blocks.pop_back();
}

// The '{' just read opens a namespace or linkage block.
void open_scope_block()
{
    drop_closed_scope_blocks(brace_depth() - 1);
    g_vek_read.scope_blocks.push_back(brace_depth());
}

// A typedef's alias (the last word of a C++ head) becomes a synonym of E. With a parameter list
// after it the alias names a function type: a function-pointer typedef; the list is passed
// over, so that the ',' or ';' after it is current.
int register_alias(const Head& h, TypeEntry* e)
{
    if (!tok_is('(')) {
        TypeEntry* syn = decl_add_synonym(h.alias, e, true);
        if (h.alias_declarator) decl_mark_declarator(syn, e);
        return 1;
    }
    // A function type: its name is a function-pointer typedef, no synonym of the return type.
    decl_register_function_pointer(h.alias);
    int r = decl_skip_parameter_list();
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
    if (!g_vek_read.template_params.empty() && !renamed) e->tdef()->templated = 1;
    TypeEntry* tag = nullptr;
    if (cpp && (h.kind & TK_AGGREGATE) && !renamed) {
        std::string n = h.name;
        tag = type_add_tag_synonyms(n, e, h.kind);
    }
    if (!renamed && !is_defined(e->tdef())) {
        type_stamp_def(e->tdef());
        if (!(h.kind & TK_ANON)) e->tdef()->name_line = h.name_line;
        if (g_vek_read.typedef_owner && !(h.kind & TK_ANON))
            e->tdef()->enclosing = g_vek_read.typedef_owner;
        // typedef struct { ... } TA; in a class body: TA is the class's typedef name.
        if (g_vek_read.typedef_owner && (h.kind & TK_ANON) && h.is_typedef && cpp && !e->typedef_owner)
            e->typedef_owner = g_vek_read.typedef_owner;
        type_stamp_entry(e);
        if (tag) type_stamp_entry(tag);
        if (h.kind & TK_CLASS_KINDS) type_attach_pending_bases(e);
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
            // The body of an explicit specialisation (template <> struct EH<1> {...}) lays out
            // that specialisation: the offset program names it with its arguments.
            if (!h.spec_args.empty() && g_vek_read.template_params.empty())
                e->tdef()->specialisation_args = h.spec_args;
            if (decl_parse_aggregate_body(e) == -1) return -1;
        }
        if (h.is_typedef) {
            if (h.has_alias) {
                if (register_alias(h, e) == -1) return -1;
                // The declarators after the alias, or after the body that follows it.
                if ((tok_is(',') || tok_is('}')) && decl_parse_typedef_declarators(e, true) == -1)
                    return -1;
            } else if (!h.held_declarator.empty()) {
                if (decl_read_declarators(e, true, h.held_declarator) == -1) return -1;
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
            return decl_read_declarators(e, false, h.held_declarator) == -1 ? -1 : READ_NEXT;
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
        const bool new_place = !h.decl_only && model_note_redefinition(e, e->name);
        if ((new_place ? decl_parse_redefined_body(e) : decl_skip_braces()) == -1) return -1;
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
    return after_tag && g_token_class == TC_KEYWORD && word_is_cv_qualifier(g_token);
}

// A token after which the last word of a head was a declarator. A "::" qualifies that word: the
// head is the return type of a member defined outside its class ("enum E C::f (...)"), and the
// class name is no part of the type.
bool at_declarator_stop() { return tok_in(";,[]()=") || std::string_view(g_token) == "::"; }

bool is_access_word(std::string_view w)
{
    // The five words begin with three letters and are 6 to 9 bytes long.
    if (w.size() < 6 || (w[0] != 'v' && w[0] != 'f' && w[0] != 'p')) return false;
    if (w == "virtual" || w == "friend") return true;
    for (const AccessWord& a : ACCESS_WORDS)
        if (w == a.word) return true;
    return false;
}

// One word or run of stars of an aggregate head, with the read position before it.
struct HeadItem {
    std::string text;
    std::string args;  // the template arguments written right after the word ("<1>")
    bool star = false, ident = false, dropped = false;
    TokMark before;
    bool before_ok = false;
    std::uint32_t line = 0;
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
    std::string token = g_token.str();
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
    items.reserve(8);
    TokMark before;
    bool before_ok = false;
    for (;;) {
        bool any_word = std::any_of(items.begin(), items.end(), is_word_item);
        if (is_qualifier_after_tag(any_word)) {
            // passed over
        } else if (decl_tok_is_word() || decl_tok_is_stars()) {
            HeadItem& it = items.emplace_back();
            it.text = g_token;
            it.star = !decl_tok_is_word();
            it.ident = g_token_class == TC_IDENT;
            it.line = current_line();
            it.before = std::move(before);  // taken anew below
            it.before_ok = before_ok;
        } else if (qualified_names && std::string_view(g_token) == "::") {
            if (items.empty() || items.back().star) {
                HeadItem& it = items.emplace_back();
                it.before = std::move(before);  // taken anew below
                it.before_ok = before_ok;
            }
            items.back().text += "::";
            items.back().args.clear();  // they belong to the scope
            if (tok_next() == -1) return -1;
            if (decl_tok_is_word()) {
                items.back().text += g_token;
                items.back().ident = true;
            } else {
                // "struct S : ::B" reaches here as "::" and ":": the colon of a base list whose
                // first base is global.
                if (tok_is(':')) {
                    std::string& t = items.back().text;
                    t.resize(t.size() - 2);
                    if (t.empty()) items.pop_back();
                }
                continue;
            }
        } else if (qualified_names && tok_is('<') && !items.empty() && items.back().ident) {
            // The arguments of a specialisation (R<T, int>) or of the template that a nested
            // class is defined in (A<V>::In) are no part of the name: a template is no type of
            // its own. They are kept beside it for a specialisation's body.
            std::string args = "<";
            int r = decl_append_angles(args);
            if (r == -1) return -1;
            if (r == 2) break;
            items.back().args = std::move(args);
        } else if (tok_is('(') && macro_group_before_tag(items)) {
            // A tag, a body or a base list after the group shows the macro's group; anything
            // else a parenthesised declarator after a tag spelled like a macro (struct FOO (*f)).
            const GroupStart at_group;
            int r = decl_skip_parameter_list();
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
            int r = decl_skip_parameter_list();
            if (r == -1) return -1;
            if (r == 1) {
                if (tok_next() == -1) return -1;
                const bool body = tok_is('{');
                if (at_group.rewind()) {
                    if (body) break;
                    if (decl_skip_parameter_list() == -1) return -1;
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
    const auto counts = [&items](std::size_t i) { return !items[i].dropped && !is_access_word(items[i].text); };
    std::size_t end = 0, words = 0;
    for (; end < items.size() && !items[end].star; ++end) words += counts(end);
    if (words <= slots) return;  // every word is kept
    std::vector<int> level;
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < end; ++i) {
        if (!counts(i)) continue;
        level.push_back(macro_likeness(items[i].text));
        at.push_back(i);
    }
    std::vector<bool> keep = decl_keep_name_levels(level, slots);
    for (std::size_t k = 0; k < at.size(); ++k)
        if (!keep[k]) items[at[k]].dropped = true;
}

// "final" after the name of a class or union being defined is no part of the name.
void drop_final_word(std::vector<HeadItem>& items)
{
    const auto ordinary = std::count_if(items.begin(), items.end(), [](const HeadItem& i) {
        return is_word_item(i) && !is_access_word(i.text);
    });
    if (ordinary >= 2 && !items.back().star && items.back().text == "final") items.back().dropped = true;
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

// Appends the kept items' texts to NAME, one blank apart, collapsed as str_trim_collapse would:
// an item's text is made of tokens, which hold no blanks.
void append_items(std::string& name, const std::vector<HeadItem>& items)
{
    str_trim_collapse(name);
    for (const HeadItem& i : items) {
        if (i.dropped || i.text.empty()) continue;
        if (!name.empty()) name += ' ';
        name += i.text;
    }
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

// A head's qualified name (struct n::O::I) names the nested type that the table knows by its
// last scopes (struct O::I, declared inside O): namespaces are no part of the model.
void name_by_known_scope(std::string& name)
{
    const std::size_t blank = name.find(' ');
    if (blank == std::string::npos || name.find("::", blank) == std::string::npos || type_lookup(name)) return;
    const std::string keyword = name.substr(0, blank + 1);
    for (std::size_t p = name.find("::", blank); p != std::string::npos; p = name.find("::", p + 2)) {
        std::string shorter = keyword + name.substr(p + 2);
        if (shorter.find("::", blank) == std::string::npos) return;
        if (type_lookup(shorter)) {
            name = shorter;
            return;
        }
    }
}

// In C++, a tag whose name is qualified outside a head that defines it (const enum C::L t,
// struct A::B *p, as a parameter or a variable) names the nested type that its class's body
// registered: such a use defines nothing. A typedef of it is read as a typedef of any tag.
bool is_qualified_use(const Head& h, const std::vector<HeadItem>& items)
{
    if (!cpp_mode() || h.is_typedef || tok_is('{') || tok_is(':')) return false;
    for (const HeadItem& i : items) {
        if (!is_word_item(i) || is_access_word(i.text)) continue;
        std::string_view tag = i.text;
        if (tag.starts_with("::")) tag.remove_prefix(2);  // the global scope (struct ::tm)
        return tag.find("::") != std::string_view::npos;
    }
    return false;
}

// The head of a union or enum, or of a struct in C: the last of several words before a
// declarator stop is a declarator.
int c_head(Head& h)
{
    std::vector<HeadItem> items;
    if (collect_head(items, cpp_mode()) == -1) return -1;
    if (int r = anonymous_after_macro(h, items)) return r == -1 ? -1 : register_head(h);
    if (is_qualified_use(h, items)) return KEEP_CURRENT;
    // The tag takes one word, and a declarator after it (no star between) one more.
    const bool definition = tok_is('{') || (!cpp_mode() && tok_is(':'));
    if (cpp_mode() && (definition || tok_is(':'))) drop_final_word(items);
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
        if (run)
            tail += it.text;
        else
            tail.assign(it.text);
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
        // The name is collapsed already: cut at its first star, only its end may be blank.
        std::size_t s = h.name.find('*');
        if (s != std::string::npos) h.name.resize(s);
        str_trim_right(h.name);
    }
    if (cpp_mode()) name_by_known_scope(h.name);
    return register_head(h);
}

// The names of the parameters of the template list whose head is current (the last word of
// each parameter before its default), up to the '>' that closes it: 1, 2 when a ';' or a brace
// came first (left current), -1 at the end.
int read_template_params(std::vector<std::string>& params)
{
    params.clear();
    CxxAngleList list;
    bool in_default = false;
    std::string last;
    do {
        if (tok_next() == -1) return -1;
        const int depth = list.parens == 0 && list.brackets == 0 ? list.count : 0;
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
    } while (!list.closed());
    return 1;
}

// The head of a class or interface, or of a struct in C++: words, an alias, base classes.
int class_head(Head& h)
{
    const bool cpp = cpp_mode();
    std::vector<HeadItem> items;
    if (collect_head(items, cpp) == -1) return -1;
    if (int r = anonymous_after_macro(h, items)) return r == -1 ? -1 : register_head(h);
    if (is_qualified_use(h, items)) return KEEP_CURRENT;
    const bool definition = tok_is('{') || tok_is(':');
    auto ordinary = [&items]() {
        return std::count_if(items.begin(), items.end(), [](const HeadItem& i) {
            return is_word_item(i) && !is_access_word(i.text);
        });
    };
    if (definition) {
        if (cpp) drop_final_word(items);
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
            if (h.is_typedef && has_star(items)) {
                // typedef struct S **PP declares PP as a declarator of the list does: a pointer
                // typedef of struct S.
                std::string stars;
                for (HeadItem& it : items)
                    if (it.star && !it.dropped) {
                        stars += it.text;
                        it.dropped = true;
                    }
                h.held_declarator = stars + h.alias;
                h.alias.clear();
                h.has_alias = false;
            }
        }
    }
    append_items(h.name, items);
    // The name stands where its word does, below a macro word on the line before it.
    for (std::size_t i = items.size(); i-- > 0;)
        if (is_word_item(items[i])) {
            if (items[i].line) h.name_line = items[i].line;
            h.spec_args = items[i].args;
            break;
        }
    if (cpp) name_by_known_scope(h.name);
    strlist_free(&g_pending_bases);
    if (tok_is(':')) {
        std::string item;
        auto flush = [&item]() {
            str_trim_collapse(item);
            std::size_t b = item.rfind(' ');
            std::string base = b == std::string::npos ? item : item.substr(b + 1);
            // A template parameter used as a base is no class.
            if (!item.empty() &&
                std::find(g_vek_read.template_params.begin(), g_vek_read.template_params.end(), base) ==
                    g_vek_read.template_params.end())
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

// False for a token that neither a step of the file loop nor the loop itself acts on by its
// text: none of asm, typedef, extern, template, namespace and the aggregate keywords. One test of
// the first byte sends on the words that may be one of them.
[[gnu::always_inline]] inline bool may_begin_file_step()
{
    if (g_token_class != TC_IDENT && g_token_class != TC_KEYWORD) return false;
    const std::string_view w = g_token;
    switch (w[0]) {
    case '_': case 'a': return word_is_asm(w);
    case 't': return w == "typedef" || w == "template";
    case 'e': return w == "extern" || w == "enum";
    case 'n': return w == "namespace";
    case 'c': case 'i': case 's': case 'u': return type_kind_of(w, false) != TK_PLAIN;
    default: return false;
    }
}

// "class" or "struct" after "enum" (current) makes the enumeration scoped; it is no part of
// its name. 1 with the token after it current, -1 at the end.
int skip_scoped_enum_word(std::uint32_t kind)
{
    if (!(kind & TK_ENUM) || !cpp_mode() || !decl_scoped_enum_word()) return 1;
    return tok_next();
}

// One step of the file loop on the current token. Inlined: the loop calls it for every token
// (a class body's typedef calls it too).
[[gnu::always_inline]] inline int parse_step(bool& template_pending)
{
    Head h;
    h.template_pending = template_pending;
    if (word_is_asm(g_token)) {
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
        int r = read_template_params(g_vek_read.template_params);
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
    if (int r = skip_scoped_enum_word(h.kind); r != 1) return r;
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

int decl_parse_member_typedef(TypeEntry* owner)
{
    // Restored on every way out, a per-file stop included: a later file's types have no owner.
    struct OwnerScope {
        TypeEntry* const outer = g_vek_read.typedef_owner;
        explicit OwnerScope(TypeEntry* o) { g_vek_read.typedef_owner = o; }
        ~OwnerScope() { g_vek_read.typedef_owner = outer; }
    } scope(owner);
    bool template_pending = false;
    return parse_step(template_pending);
}

bool decl_in_function_body()
{
    // The braces open around the body's own '{', the current token.
    const std::int32_t around = brace_depth() - 1;
    drop_closed_scope_blocks(around);
    return around > static_cast<std::int32_t>(g_vek_read.scope_blocks.size());
}

int decl_parse_file()
{
    // This file's reading state; an includer's is taken up again after, on every way out.
    VekReadScope read_scope;
    bool namespace_head = false;  // "namespace" read, its '{' (or ';') not yet
    bool template_pending = false;
    int r = tok_next();
    while (r != -1) {
        if (!may_begin_file_step()) {
            // A token that no step acts on (most tokens: those of function bodies and
            // expressions): what the loop below does for it, without a step.
            template_pending = false;
            if (!g_vek_read.scope_blocks.empty()) drop_closed_scope_blocks(brace_depth());
            if (namespace_head && tok_in("{;=}")) {
                if (tok_is('{')) open_scope_block();
                namespace_head = false;
            }
            g_vek_read.template_params.clear();
            r = tok_next();
            continue;
        }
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
        if (!template_step) g_vek_read.template_params.clear();
        if (r == -1) break;
        r = r == READ_NEXT ? tok_next() : 1;
    }
    if (g_include_level != 0 && opt_on(opt_inc_trace))
        msg_print("%s(%u): [leaving include level %u]\n", g_cur_file_name.c_str(), current_line(),
                  g_include_level);
    return 0;
}
