// WUF's function-body scanner: reads a body to its closing brace, records the calls written in
// it (a variable with direct initialisation is none) and measures the function.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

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

// True when the in-memory bytes ahead show that the next token after a '(' is a name, a number
// or one of the operators ) ( [ ] , ; that the token stream passes on as they are: no '*'
// then. The word must be no keyword, attribute or calling-convention word (those the stream
// drops or the scanner reads on past), and must end at a byte that ends it for sure; whatever
// is not plainly so is left to the full look-ahead.
bool next_token_plainly_no_star()
{
    const FileContext* f = g_cur_file;
    if (!f->in_memory || f->has_pushback)
        return false;
    const unsigned char* b = f->mem_buffer.data();
    std::size_t p = f->mem_pos;
    const std::size_t end = f->mem_end;
    while (p < end && b[p] == ' ')
        ++p;
    if (p >= end)
        return false;
    const unsigned char c = b[p];
    if (c == ')' || c == '(' || c == '[' || c == ']' || c == ',' || c == ';')
        return true;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!letter && !(c >= '0' && c <= '9'))
        return false;
    constexpr std::size_t kLongest = 64;
    const std::size_t start = p;
    auto ident = [](unsigned char x) {
        return (x >= 'a' && x <= 'z') || (x >= 'A' && x <= 'Z') || (x >= '0' && x <= '9') ||
               x == '_' || scan_is_ident_char(x);
    };
    while (p < end && p - start <= kLongest && ident(b[p]))
        ++p;
    if (p >= end || p - start > kLongest)
        return false;
    const unsigned char after = b[p];
    if (!std::strchr(" \n()[],;+-=<>!&|^%~?:", after) || after == 0)
        return false;
    if (!letter)
        return true;
    const std::string_view w(reinterpret_cast<const char*>(b + start), p - start);
    return scan_keyword_lookup(w, false) == 0 && !attr_is_word(w) && !word_is_calling_convention(w);
}

bool paren_is_star_group()
{
    if (!g_cur_file)
        return false;
    if (next_token_plainly_no_star())
        return false;
    return look_ahead([] {
        return next_code_token() > 0 && tok_is("*") && next_code_token() > 0 && tok_is(")");
    });
}
// The head of a statement in a body, read to tell a variable with direct initialisation
// (EM errmsg(a, 2);  int* const p(&a);) from a call: a name after a type's words (a word and
// further words, '*' or '&') at the start of a statement declares that name. Parts joined by
// "::" are one word (std::string s(x); declares s, A::f(x) calls), and so is a word with its
// template arguments in C++ (std::vector<int> v(3); declares v). A statement keyword that the
// token stream dropped since the start (return a * f(b)) makes the head an expression, and so
// does a ';' inside parentheses (for (p = q; p && f(p); ...)). A word that looks like a macro
// and ends its line (DIAGNOSTIC_PUSH) is a statement of its own, not a type. A first word that
// stands for nothing (emit, Q_EMIT, a name #defined to nothing) is passed over, and in C++ a
// coroutine keyword (co_return f(x)) makes the head an expression.
struct StatementHead {
    bool open = true;   // every token since the start was a type word, '*', '&' or "::"
    bool word = false;  // a word stands in the head
    bool typed = false; // a word stands before the current name
    bool last_word = false, after_scope = false;
    std::uint32_t controls = 0;
    std::uint32_t parens = 0;
    std::uint32_t word_line = 0;
    bool macro_word = false;  // the last word looks like a macro
    // The statement declares: each ',' outside parentheses begins a further declarator of its
    // type (std::string a(x), b(y); int i = 0, j(1);).
    bool declarators = false;

    void restart()
    {
        const std::uint32_t p = parens;
        *this = StatementHead();
        parens = p;
        controls = g_control_count;
    }

    bool declares() const { return open && typed && last_word && g_control_count == controls; }
    // Only type words stand since the start, and the last of them is current.
    bool at_type_word() const { return open && last_word && parens == 0 && g_control_count == controls; }

    void take(std::uint32_t cls)
    {
        if (cls == TC_OPERATOR && tok_is("("))
            ++parens;
        else if (cls == TC_OPERATOR && tok_is(")") && parens > 0)
            --parens;
        if (cls == TC_BRACE || (cls == TC_OPERATOR && tok_is(";") && parens == 0)) {
            parens = 0;
            restart();
            return;
        }
        // The '(' of a direct initialisation (counted above) or the '=' of an initialiser.
        const bool initialiser = tok_is("(") ? parens == 1 : tok_is("=") && parens == 0;
        if (cls == TC_OPERATOR && initialiser && !declarators && declares())
            declarators = true;
        if (declarators && cls == TC_OPERATOR && parens == 0 && tok_is(",")) {
            open = word = typed = true;
            last_word = after_scope = macro_word = false;
            return;
        }
        if (!open)
            return;
        const bool joined = after_scope;
        after_scope = false;
        if (cls == TC_IDENT && !word && !joined) {
            if (opt_on(opt_cplusplus) && word_is_coroutine(g_token)) {
                open = false;  // co_return f(x): an expression, as after return
                return;
            }
            if (word_is_empty_marker(g_token) || macro_is_empty(g_token))
                return;  // emit changed(a): the word stands for nothing
        }
        if (cls == TC_IDENT || (cls == TC_KEYWORD && scan_keyword_lookup(g_token, true) != 0)) {
            const std::uint32_t line = g_cur_file->line;
            if (last_word && macro_word && line != word_line && !joined)
                restart();  // the macro's line was a statement of its own
            else if (word && !joined)
                typed = true;
            word = last_word = true;
            word_line = line;
            macro_word = cls == TC_IDENT && macro_looks_like(g_token);
        } else if (cls == TC_OPERATOR && (tok_is("::") || tok_is("::~"))) {
            after_scope = true;
            last_word = false;
        } else if (cls == TC_OPERATOR && word && (tok_is("*") || tok_is("&"))) {
            typed = true;
            last_word = false;
        } else {
            open = false;
        }
    }
};

// What stands after the template argument list at a '<' after a name in a body (C++).
enum class AfterList {
    none,      // no list closes there: the '<' compares (a < b)
    scope,     // A<int>::m: the list qualifies what follows
    name,      // std::vector<int> v(3), const T<int> &r(w): a name, '*' or '&' follows
    call,      // std::min<int>(a, b): a call with template arguments
};

// A list holds no more than a declaration text: one longer than kDeclLimit bytes of the source
// (of token text where the file is not held in memory) is none, and the '<' compares.
//
// What a look-ahead saw is kept, so that a run of comparisons (g(a < b, a < b, ...)) is not read
// again from every '<': a list closes only at a '>', so where a look-ahead from a '<' met no '>'
// up to the token that ended it, every '<' before that token compares as well; and where it
// met none up to a position B (the first '>' seen, or where it stopped reading), a list from a
// '<' more than kDeclLimit bytes before B would be longer than a list can be. A look-ahead reads
// at most twice the limit, so each byte is read a bounded number of times.
struct NoListStretch {
    const FileContext* file = nullptr;
    std::int64_t until = -1;  // a '<' before this position is no list
};
NoListStretch g_no_list;

// Operators that compare or join conditions, at the top level of what looked like a list:
// a < b || c > (d) is no call of a.
bool is_condition_operator()
{
    if (g_token_class != TC_OPERATOR || g_token.size() != 2)
        return false;
    const std::string_view t = g_token;
    return t == "||" || t == "&&" || t == "==" || t == "!=" || t == "<=" || t == ">=";
}

// Reads ahead from the current '<' after a name to tell what follows it.
AfterList angle_list_follower()
{
    FileContext* f = g_cur_file;
    if (!f)
        return AfterList::none;
    const bool in_memory = f->in_memory;
    const std::int64_t start = in_memory ? src_tell(f) : 0;
    if (in_memory && g_no_list.file == f && start < g_no_list.until)
        return AfterList::none;
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(kDeclLimit);
    std::int64_t read = 0;        // bytes read since the '<'
    std::int64_t closer = -1;     // where the first '>' was read
    std::int64_t no_list = -1;    // the stretch that the look-ahead showed to hold no list
    bool condition = false;
    const AfterList after = look_ahead([&] {
        CxxAngleList list;
        list.count = 1;
        for (;;) {
            if (next_code_token() < 0)
                return AfterList::none;
            if (in_memory && g_cur_file == f)
                read = src_tell(f) - start;
            else
                read += static_cast<std::int64_t>(g_token.size()) + 1;
            if (!list.take()) {
                if (closer < 0)
                    no_list = start + read;
                return AfterList::none;
            }
            if (g_token_class == TC_OPERATOR && (tok_is(">") || tok_is(">>"))) {
                if (closer < 0)
                    closer = read;
            } else if (list.parens == 0 && list.brackets == 0 && is_condition_operator()) {
                condition = true;
            }
            if (read > 2 * kLimit) {
                if (closer < 0)
                    no_list = start + read - kLimit;
                return AfterList::none;
            }
            if (list.closed())
                break;
        }
        if (read > kLimit || next_code_token() < 0)
            return AfterList::none;
        if (is_scope_token())
            return AfterList::scope;
        if (g_token_class == TC_IDENT ||
            (g_token_class == TC_OPERATOR && (tok_is("*") || tok_is("&") || tok_is("&&"))))
            return AfterList::name;
        if (g_token_class == TC_OPERATOR && tok_is("(") && !condition)
            return AfterList::call;
        return AfterList::none;
    });
    if (in_memory && closer > kLimit)
        no_list = start + closer - kLimit;
    if (in_memory && no_list > start) {
        g_no_list.file = f;
        g_no_list.until = no_list;
    }
    return after;
}

// Passes over the inline assembler statement whose asm word is current. The GNU form
// (asm volatile ("..." : ...)) ends with its operand, and the ';' after it ends the statement as
// any other (a ';' or a brace ends an operand that never closed); a braced block (__asm { ... })
// ends at its closing brace; the Microsoft form without either (__asm mov eax, 1) is the rest of
// its line. 1 when the statement was passed, 2 when the token after it is current, -1 at the end
// of the input. A braced block counts in DEEPEST, the deepest brace depth of the body.
int pass_asm_statement(std::int32_t& deepest)
{
    const std::uint32_t line = g_cur_file->line;
    // asm goto is no goto statement: the words the token stream counted here are taken back.
    const std::uint32_t controls = g_control_count;
    struct Lenient {
        Lenient() { g_literal_lenient = 1; }
        ~Lenient() { g_literal_lenient = 0; }
    } lenient;
    do {
        if (next_parser_token() < 0)
            return -1;
    } while ((g_token_class == TC_IDENT || g_token_class == TC_KEYWORD) &&
             word_is_asm_qualifier(g_token));
    g_control_count = controls;
    if (tok_is("(") && g_token_class == TC_OPERATOR) {
        // The operand holds no ';' and no brace outside its strings: one of them ends an operand
        // that never closed (two branches of a conditional that each open it) with the statement.
        for (int parens = 1;;) {
            if (next_parser_token() < 0)
                return -1;
            if (g_token_class == TC_BRACE || (g_token_class == TC_OPERATOR && tok_is(";")))
                return 2;
            if (g_token_class != TC_OPERATOR)
                continue;
            if (tok_is("("))
                ++parens;
            else if (tok_is(")") && --parens == 0)
                return 1;
        }
    }
    if (tok_is("{") && g_token_class == TC_BRACE) {
        const std::int32_t inside = depth();
        while (depth() >= inside) {
            deepest = std::max(deepest, depth());
            if (next_parser_token() < 0)
                return -1;
        }
        return 1;
    }
    while (depth() > 0 && g_cur_file->line == line)
        if (next_parser_token() < 0)
            return -1;
    return 2;
}

// Records the call of NAME in ENTRY's body, with the warnings of a function called before any
// declaration of it in the unit.
void record_body_call(FunctionEntry* entry, const std::string& name)
{
    CalleeNode* n = func_add_call(name, entry, nullptr);
    FunctionEntry* callee = n ? fentry(n->target) : nullptr;
    FunctionDef* cd = fdef(callee);
    if (!cd)
        return;
    // A macro (M) is declared by its #define, a library function by -LIB.
    if (warn_level(4) && cd->declared_in_unit == 0 &&
        !((callee->flags | cd->kind) & (FK_LIBRARY | FK_MACRO | FK_LINK)) &&
        !func_is_link_alias(callee) && name.find("::") == std::string::npos) {
        msg_warning("implicit declaration of function '%s'", name.c_str());
        msg_warning("function '%s' return-type defaults to 'int'", name.c_str());
    }
    func_mark_declared(cd);
}

// Reads the initialiser group whose '(' or '{' is current to its closing token, keeping the
// calls written in it (names followed by '(') in CALLS. -1 at the end of the input.
int read_initializer_group(std::vector<WufReadState::PlacedCall>& calls)
{
    const bool braced = g_token_class == TC_BRACE;
    const std::int32_t outside = depth() - (braced ? 1 : 0);
    int parens = braced ? 0 : 1;
    std::string name;
    std::uint32_t prev = g_token_class;
    bool have = false;
    for (;;) {
        if (!have && next_parser_token() < 0)
            return -1;
        have = false;
        const std::uint32_t cls = g_token_class;
        if (cls == TC_BRACE && depth() <= outside && (braced || depth() < outside))
            return 1;  // the group's own '}', or a '}' that no group of it opened
        if (cls == TC_OPERATOR && tok_is("(")) {
            if (!name.empty() && may_open_call(prev) && scan_keyword_lookup(name, true) == 0 &&
                !paren_is_star_group())
                calls.push_back({name, g_cur_file->line, g_cur_file->phys_lines});
            ++parens;
        } else if (cls == TC_OPERATOR && tok_is(")")) {
            if (--parens == 0 && !braced)
                return 1;
        }
        if (cls == TC_OPERATOR && tok_is("<") && prev == TC_IDENT && !name.empty() &&
            angle_list_follower() == AfterList::call) {
            const int r = cxx_read_angle_list(next_parser_token, [](const CxxAngleList&) {});
            if (r < 0)
                return -1;
            have = r == 2;
            if (have)
                name.clear();
            prev = TC_IDENT;
            continue;
        }
        if (is_scope_token()) {
            if (prev == TC_IDENT && !name.empty())
                name += "::";
            else
                name.clear();
        } else if (cls == TC_NUMBER || cls == TC_BRACE || (cls == TC_OPERATOR && token_ends_name(true))) {
            name.clear();
        } else if (cls == TC_IDENT) {
            if (ends_in_scope(name))
                name += g_token;
            else
                name.assign(g_token);
        }
        prev = cls;
    }
}

// Reads a body to its closing brace and records its calls. The first definition of a function
// (AGAIN_TYPE null) is counted in its file and measured; a further definition in another place
// (AGAIN_TYPE its type text) only adds its calls, so the figures stay the first definition's.
}  // namespace

int wuf_parse::pass_ctor_initializers()
{
    std::vector<WufReadState::PlacedCall>& calls = g_wuf_read.init_calls;
    bool named = false;  // an item's name stands since the ':' or the last ','
    g_no_list = NoListStretch();
    for (;;) {
        if (next_parser_token() < 0)
            return -1;
        if (tok_is(";") && depth() == 0)
            return 1;
        if (g_token_class == TC_BRACE && tok_is("{")) {
            if (!named)
                return 1;  // the body
            if (read_initializer_group(calls) < 0)
                return -1;
            named = false;
        } else if (g_token_class == TC_OPERATOR && tok_is("(")) {
            if (read_initializer_group(calls) < 0)
                return -1;
            named = false;
        } else if (g_token_class == TC_OPERATOR && tok_is("<") && named) {
            // Base<T>(x): the base's template arguments.
            const int r = cxx_read_angle_list(next_parser_token, [](const CxxAngleList&) {});
            if (r < 0)
                return -1;
            if (r == 2 && (tok_is(";") || tok_is("{")))
                return 1;
        } else if (g_token_class == TC_OPERATOR && tok_is(",")) {
            named = false;
        } else if (g_token_class == TC_IDENT) {
            named = true;
        }
    }
}

void wuf_parse::record_initializer_calls(FunctionEntry* entry)
{
    std::vector<WufReadState::PlacedCall>& calls = g_wuf_read.init_calls;
    FileContext* c = g_cur_file;
    for (const WufReadState::PlacedCall& call : calls) {
        if (!c) {
            record_body_call(entry, call.name);
            continue;
        }
        const std::uint32_t line = c->line, phys = c->phys_lines;
        c->line = call.line;
        c->phys_lines = call.phys;
        record_body_call(entry, call.name);
        c->line = line;
        c->phys_lines = phys;
    }
    calls.clear();
}

int wuf_parse::parse_function_body(FunctionEntry* entry, const std::string* again_type)
{
    if (entry->name == g_possible_error_name)
        return skip_block();
    FunctionDef* def = fdef(entry);
    if (again_type) {
        if (has_asm_word(*again_type))
            return skip_block();
    } else {
        if (g_cur_record)
            g_cur_record->CNT++;
        if (def->type_text && has_asm_word(def->type_text))
            return skip_block();
    }
    FileContext* c = g_cur_file;
    const std::uint32_t start_line = c->line;
    const std::uint32_t start_phys = c->phys_lines;
    const std::int64_t start_pos = src_tell(c);
    const std::uint32_t start_comments = c->comment_bytes;
    g_control_count = 0;
    std::int32_t deepest = 0;
    std::uint32_t prev = TC_ILLEGAL;  // no token yet
    std::string& text = g_decl_buffer;
    text.clear();
    std::string t;  // the name before a '(', its room kept from one call to the next
    StatementHead head;
    head.restart();
    g_no_list = NoListStretch();
    bool have = false;
    for (;;) {
        if (!have && next_parser_token() < 0)
            return -1;
        have = false;
        if (depth() <= 0)
            break;
        const std::uint32_t cls = g_token_class;
        AfterList after = AfterList::none;
        if (opt_on(opt_cplusplus) && prev == TC_IDENT && !text.empty() && tok_is("<"))
            after = angle_list_follower();
        if (tok_is("(")) {
            if (!text.empty() && may_open_call(prev)) {
                // The name is the text itself unless it holds blanks to collapse.
                const bool blank = std::memchr(text.data(), ' ', text.size()) != nullptr;
                if (blank) {
                    t.assign(text);
                    str_trim_collapse(t);
                }
                const std::string& name = blank ? t : text;
                if (!name.empty() && scan_keyword_lookup(name, true) == 0 && !head.declares() &&
                    !paren_is_star_group())
                    record_body_call(entry, name);
            }
        } else if (after == AfterList::scope || (after == AfterList::name && head.at_type_word())) {
            // The qualifier of A<int>::m keeps its arguments: no call of a file-level m. The
            // arguments of a statement's type are part of its last word.
            const int r = append_angle_list(text);
            if (r < 0)
                return -1;
            if (r == 0)
                text.clear();
            prev = TC_IDENT;
            continue;
        } else if (after == AfterList::call) {
            // std::min<int>(a, b) calls the name before the list.
            const int r = cxx_read_angle_list(next_parser_token, [](const CxxAngleList&) {});
            if (r < 0)
                return -1;
            if (r == 2) {
                text.clear();
                have = true;
            }
            prev = TC_IDENT;
            continue;
        } else if (is_scope_token()) {
            // A qualified name (Dest::Add) is the name the function is recorded under; a
            // leading "::" names the file-level function.
            if (prev == TC_IDENT && !text.empty())
                text += "::";
            else
                text.clear();
        } else if (cls == TC_NUMBER || cls == TC_BRACE ||
                   (cls == TC_OPERATOR && token_ends_name(true))) {
            text.clear();
        } else if (cls == TC_IDENT) {
            if (ends_in_scope(text)) [[unlikely]]
                text += g_token;
            else
                text.assign(g_token);
        } else if (cls == TC_KEYWORD && ends_in_scope(text)) {
            text.clear();  // X::template f<...>, X::operator(): no name of a function
        } else if (cls == TC_KEYWORD && word_is_asm(g_token)) {
            const int r = pass_asm_statement(deepest);
            if (r < 0)
                return -1;
            text.clear();
            prev = TC_ILLEGAL;
            have = r == 2;
            if (!have)
                head.restart();
            continue;
        }
        prev = cls;
        head.take(cls);
        if (depth() > deepest)
            deepest = depth();
    }
    c = g_cur_file;
    text.clear();
    if (again_type)
        return 1;
    // A #define in the body may have merged the definition into another record.
    def = fdef(entry);
    std::uint32_t lines;
    if (c->line >= start_line)
        lines = c->line - start_line;
    else
        lines = c->phys_lines - start_phys;
    def->lines = lines ? lines : 1;
    def->src_bytes = static_cast<std::uint32_t>(src_tell(c) - start_pos);
    def->comment_bytes = c->comment_bytes - start_comments;
    def->brace_levels = static_cast<std::uint32_t>(deepest);
    def->control_stmts = g_control_count;
    return 1;
}
