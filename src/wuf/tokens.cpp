// WUF's token stream and directive lines: what the parser never sees is dropped here, control
// statements are counted, #define lines become macros, links and macro-body calls, #include
// lines are followed, and the preprocessors' markers are booked.
#include "wuf/tokens.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <string_view>

#include "common/filereg.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "input/attributes.h"
#include "input/cond_braces.h"
#include "input/directive_words.h"
#include "input/include.h"
#include "input/macro_words.h"
#include "input/markers.h"
#include "input/scan.h"
#include "input/word_sets.h"
#include "wuf/func_table.h"
#include "wuf/wuf_state.h"

namespace {

constexpr std::uint32_t FLAG_CODE_BOOKED = 0x10;

bool directive_open() { return g_cur_file && g_cur_file->in_directive; }

// What a keyword that reaches the parser never does to the control statement count: the words
// that count one, "if" (counted unless it follows "else") and "else" (it also marks that).
enum class ControlWord { none, counted, word_if, word_else };

ControlWord control_word()
{
    const std::string_view t = g_token;
    switch (t.size()) {
    case 2: return t == "if" ? ControlWord::word_if : ControlWord::none;
    case 3: return t == "for" ? ControlWord::counted : ControlWord::none;
    case 4:
        if (t == "else")
            return ControlWord::word_else;
        return t == "case" || t == "goto" || t == "exit" ? ControlWord::counted : ControlWord::none;
    case 5: return t == "while" ? ControlWord::counted : ControlWord::none;
    case 6: return t == "return" ? ControlWord::counted : ControlWord::none;
    case 7: return t == "default" ? ControlWord::counted : ControlWord::none;
    default: return ControlWord::none;
    }
}

// The bytes that end a name when a token begins with them ('*' apart, which the caller decides).
struct NameEndTable {
    bool ends[256] = {};
    NameEndTable()
    {
        for (const char* c = "+-/=%!?)[]{}<>:.,;&|~^#"; *c; ++c)
            ends[static_cast<unsigned char>(*c)] = true;
    }
};
const NameEndTable g_name_end;

// Books the context's code lines to the record of the current include node once.
void book_code_lines()
{
    if (!g_cur_tree_node || !g_cur_tree_node->file || !g_cur_file)
        return;
    FileRecord* rec = g_cur_tree_node->file;
    if (rec->FLAG & FLAG_CODE_BOOKED)
        return;
    rec->FLAG |= FLAG_CODE_BOOKED;
    rec->LOC += g_cur_file->code_lines;
    g_cur_file->code_lines = 0;
}

// Follows an #include line when include scanning is on. The parser's shared texts and counters
// are kept across the nested scan, so a declaration being read is not lost.
int follow_include()
{
    std::string name;
    std::uint8_t quoted = 0;
    if (scan_include_name(name, &quoted) < 0)
        return -1;
    if (name.empty() || !inc_find_include_file(name, quoted != 0))
        return 1;
    g_include_level++;
    if (opt_on(opt_inc_trace))
        msg_print("%s(%u): including file '%s' [enter include level %u]\n", g_cur_file_name.c_str(),
                  g_cur_file ? g_cur_file->line : 0, name.c_str(), g_include_level);
    msg_print_err("include file ");
    inctree_push(filereg_lookup(name));
    scan_file(name);  // its parse keeps this file's reading state aside
    inctree_pop();
    g_include_level--;
    return 1;
}

}  // namespace

ReadState tok_save_state()
{
    ReadState s;
    s.at = src_mark();
    s.token = g_token;
    s.token_class = g_token_class;
    s.ident_offset = g_ident_offset;
    s.control_count = g_control_count;
    return s;
}

bool tok_restore_state(const ReadState& s)
{
    if (!src_rewind(s.at))
        return false;
    g_token = s.token;
    g_token_class = s.token_class;
    g_ident_offset = s.ident_offset;
    g_control_count = s.control_count;
    return true;
}

namespace {

bool is_decl_keyword(const std::string& text) { return scan_keyword_lookup(text, true) != 0; }

// The scanner's next token, noted for the conditionals of plain reading when it is text.
int scan_text_token()
{
    if (scan_token() < 0)
        return -1;
    cond_note_token(g_cur_file);
    return 1;
}

}  // namespace

bool token_ends_name(bool with_star)
{
    if (g_token.empty())
        return false;
    const unsigned char c = static_cast<unsigned char>(g_token[0]);
    if (c == '*')
        return with_star;
    return g_name_end.ends[c];
}

int skip_parens(int (*token_fn)())
{
    bool in_dir = directive_open();
    int depth = 1;
    while (depth > 0) {
        if (token_fn() < 0)
            return -1;
        if (in_dir && !directive_open())
            return 1;
        if (tok_is("("))
            ++depth;
        else if (tok_is(")"))
            --depth;
    }
    return 1;
}

namespace {

int attr_group_token();

// True when the token just read goes to the parser as it is: a name that is no inline or
// attribute word, a number, or an operator that is no line end, '[' or brace. Most tokens are
// these, and no rule of code_token_rest touches them.
bool plain_code_token()
{
    const std::uint32_t cls = g_token_class;
    if (cls == TC_IDENT)
        return !word_is_inline(g_token) && !attr_is_word(g_token);
    if (cls == TC_NUMBER)
        return true;
    if (cls != TC_OPERATOR || g_token.empty())
        return false;
    const char c = g_token[0];
    return c != '\n' && c != '[' && c != '{' && c != '}';
}

// next_code_token for a token just read that is no plain one: the rules that drop, count and
// pass over tokens, reading on as they need.
[[gnu::noinline]] int code_token_rest()
{
    bool after_else = false;
    bool have = true;   // true: g_token is read already and is classified without a new read
    bool fresh = true;  // g_token is the token just read, whose line end is not looked at yet
    for (;;) {
        if (!have) {
            scan_pass_blank_lines();
            if (scan_text_token() < 0)
                return -1;
            fresh = true;
        }
        if (fresh) {
            fresh = false;
            FileContext* ctx = g_cur_file;
            if (tok_is_newline()) {
                if (!ctx || !ctx->in_directive) {
                    have = false;
                    continue;
                }
                ctx->in_directive = 0;
                return 1;
            }
        }
        have = false;
        if (word_is_inline(g_token))
            continue;
        FileContext* ctx = g_cur_file;
        if (ctx && ctx->in_directive)
            return 1;
        std::uint32_t cls = g_token_class;
        if ((cls == TC_IDENT || cls == TC_KEYWORD) && attr_is_word(g_token)) {
            after_else = false;
            const int r = attr_pass_word_group(attr_group_token);
            if (r < 0)
                return -1;
            have = r == 0;
            continue;
        }
        bool pass = cls == TC_OPERATOR || cls == TC_IDENT || cls == TC_NUMBER || cls == TC_BRACE;
        if (cls == TC_KEYWORD) {
            if (scan_keyword_lookup(g_token, true) != 0)
                pass = true;
            // this passes so that f(*this) is read as a call, not as the abstract
            // declarator (*) of a cast.
            else if (opt_on(opt_cplusplus) &&
                     (tok_is("delete") || tok_is("new") || tok_is("operator") || tok_is("template") ||
                      tok_is("this")))
                pass = true;
        }
        if (!pass) {
            if (cls == TC_KEYWORD && g_token.size() == 6 && strcasecmp(g_token.c_str(), "extern") == 0) {
                after_else = false;
                if (scan_text_token() < 0)
                    return -1;
                if (tok_is_newline()) {
                    end_directive_at_newline();
                    continue;
                }
                if (g_token_class == TC_STRING) {
                    // extern "C": a single declaration goes on, a '{' opens a block.
                    for (;;) {
                        if (scan_text_token() < 0)
                            return -1;
                        if (g_token_class == TC_IDENT || g_token_class == TC_KEYWORD) {
                            have = true;
                            break;
                        }
                        if (g_token_class == TC_BRACE && tok_is("{")) {
                            if (ctx)
                                ctx->extern_c_blocks++;
                            break;
                        }
                    }
                    continue;
                }
                have = true;
                continue;
            }
            switch (control_word()) {
            case ControlWord::word_if:
                if (!after_else)
                    ++g_control_count;
                after_else = false;
                break;
            case ControlWord::counted:
                ++g_control_count;
                after_else = false;
                break;
            case ControlWord::word_else:
                ++g_control_count;
                after_else = true;
                break;
            case ControlWord::none:
                after_else = false;
                break;
            }
            continue;
        }
        if (cls == TC_OPERATOR && attr_opens_list()) {
            after_else = false;
            const int r = attr_pass_group('[', ']', attr_group_token);
            if (r < 0)
                return -1;
            have = r == 0;
            continue;
        }
        if (ctx && !g_token.empty()) {
            if (g_token[0] == '{') {
                ctx->brace_depth++;
            } else if (g_token[0] == '}') {
                ctx->brace_depth--;
                if (ctx->brace_depth < 0) {
                    if (ctx->extern_c_blocks) {
                        ctx->brace_depth++;
                        ctx->extern_c_blocks--;
                        continue;
                    }
                    if (warn_level(1))
                        msg_error("unbalanced braces, processing stopped");
                    return -1;
                }
            }
        }
        return 1;
    }
}

}  // namespace

int next_code_token()
{
    scan_pass_blank_lines();
    if (scan_text_token() < 0)
        return -1;
    return plain_code_token() ? 1 : code_token_rest();
}

namespace {

// Classifies the #define line whose directive word was just read; the kind is left in *kind.
int parse_define(std::uint32_t* kind)
{
    *kind = 0;
    if (next_code_token() < 0)
        return -1;
    if (!directive_open())
        return 1;
    std::string name(g_token);
    g_define_buffer = name;
    macro_note_defined(name);
    FileContext* ctx = g_cur_file;
    bool params = false;
    std::string first_param;
    if (ctx->has_pushback && ctx->pushback == '(') {
        params = true;
        if (next_code_token() < 0)  // the '('
            return -1;
        if (next_code_token() < 0)
            return -1;
        if (!directive_open())
            return 1;
        if (!tok_is(")")) {
            first_param = g_token;
            int depth = tok_is("(") ? 2 : 1;
            while (depth > 0) {
                if (next_code_token() < 0)
                    return -1;
                if (!directive_open())
                    return 1;
                if (tok_is("("))
                    ++depth;
                else if (tok_is(")"))
                    --depth;
            }
        }
    }
    const std::uint32_t with_params = params ? FK_MACRO_PARAMS : 0;
    if (next_code_token() < 0)
        return -1;
    if (!directive_open()) {
        if (!params)
            macro_note_empty(name);
        return 1;
    }
    const std::uint32_t cls = g_token_class;
    if (g_token[0] == '(' || g_token[0] == '{' || cls == TC_NUMBER || cls == TC_KEYWORD ||
        attr_is_word(g_token)) {
        *kind = params ? (FK_MACRO | FK_MACRO_PARAMS) : 0;
        return 1;
    }
    if (cls != TC_IDENT)
        return 1;
    std::string b(g_token);
    ReadState after_b = tok_save_state();
    if (next_code_token() < 0)
        return -1;
    if (!directive_open()) {
        if (b == first_param) {
            g_define_buffer = name + " ";
            *kind = FK_MACRO | FK_MACRO_PARAMS;
        } else {
            g_define_buffer = name + " " + b;
            *kind = FK_MACRO | FK_DEFINE_LINK | with_params;
        }
        return 1;
    }
    if (tok_is("(")) {
        if (skip_parens(next_code_token) < 0)
            return -1;
        if (directive_open() && next_code_token() < 0)
            return -1;
        if (!directive_open()) {
            g_define_buffer = name + " " + b;
            *kind = FK_MACRO | FK_DEFINE_LINK | FK_LINK_CALLED | with_params;
            return 1;
        }
        tok_restore_state(after_b);
        *kind = FK_MACRO | with_params;
        return 1;
    }
    *kind = FK_MACRO | with_params;
    return 1;
}

// Records the calls in the rest of the #define line as calls of the macro ENTRY.
int scan_macro_body_calls(FunctionEntry* entry)
{
    g_define_buffer.clear();
    std::uint32_t prev = TC_ILLEGAL;  // no token yet
    for (;;) {
        if (tok_is("(")) {
            std::string t = g_define_buffer;
            str_trim_collapse(t);
            if (!t.empty() && may_open_call(prev) && !is_decl_keyword(t))
                func_add_call(t, entry, nullptr);
        } else if (g_token_class == TC_NUMBER || g_token_class == TC_BRACE ||
                   (g_token_class == TC_OPERATOR && token_ends_name(true))) {
            g_define_buffer.clear();
        } else if (g_token_class == TC_IDENT) {
            if (attr_is_word(g_token))
                g_define_buffer.clear();
            else
                g_define_buffer = g_token;
        }
        prev = g_token_class;
        if (!directive_open())
            return 1;
        if (next_code_token() < 0)
            return -1;
    }
}

}  // namespace

namespace {

// Only the '#' that the scanner took for a directive's (the line's first token) begins one; a
// '#' within a line is an operator.
bool directive_begins()
{
    return g_token_class == TC_OPERATOR && g_token.size() == 1 && g_token[0] == '#' &&
           directive_open();
}

// Interprets the directive lines that begin at the current '#', and reads on to the next token
// for the parser; with ONE_LINE only the current line, up to the newline that ends it. Kept apart
// from next_parser_token, which most tokens pass through at once.
[[gnu::noinline]] int read_directives(bool one_line = false)
{
    for (;;) {
        if (!directive_begins())
            return 1;
        FileContext* ctx = g_cur_file;
        ctx->directive_lines++;
        if (next_code_token() < 0)
            return -1;
        ctx = g_cur_file;
        // A lone '#' line has nothing more to skip.
        switch (directive_open() ? directive_word(g_token, g_token_class) : DirectiveWord::other) {
        case DirectiveWord::define: {
            std::uint32_t line = ctx->line;
            std::uint32_t kind = 0;
            if (parse_define(&kind) < 0)
                return -1;
            if (kind == 0) {
                g_define_buffer.clear();
            } else if (kind & FK_MACRO) {
                std::string text = g_define_buffer;
                str_trim_collapse(text);
                if (text.size() > 1 || (text.size() == 1 && text[0] != '*')) {
                    std::size_t cut = text.find_last_of(" *");
                    std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
                    std::string rest = cut == std::string::npos ? std::string()
                                                                : text.substr(0, cut + 1);
                    if (!rest.empty() && rest.back() == ' ')
                        rest.pop_back();
                    if (!(kind & FK_DEFINE_LINK)) {
                        if (rest.empty())
                            rest = "int";
                        FileContext* c = g_cur_file;
                        std::uint32_t saved = c->line;
                        c->line = line;
                        FunctionEntry* e = func_record(name, rest, kind & ~FK_LINK_CALLED);
                        c->line = saved;
                        g_define_buffer.clear();
                        if (scan_macro_body_calls(e) < 0)
                            return -1;
                    } else {
                        str_trim_collapse(rest);
                        func_record_link(name, rest, kind & ~FK_DEFINE_LINK, line);
                    }
                }
                g_define_buffer.clear();
            }
            break;
        }
        case DirectiveWord::undef:
            // The name is no macro for the text read after it.
            if (next_code_token() < 0)
                return -1;
            if (directive_open() && g_token_class == TC_IDENT)
                macro_note_undefined(g_token);
            break;
        case DirectiveWord::include:
            if (!opt_on(opt_include_scan))
                break;
            if (follow_include() < 0)
                return -1;
            if (directive_open() && next_code_token() < 0)
                return -1;
            break;
        case DirectiveWord::line:
            if (inc_line_marker() < 0)
                return -1;
            end_directive_at_newline();
            break;
        case DirectiveWord::message:
            if (directive_pass_message() < 0)
                return -1;
            break;
        case DirectiveWord::pragma:
            if (next_code_token() < 0)
                return -1;
            if (directive_open() && marker_handle_pragma(book_code_lines) < 0)
                return -1;
            break;
        case DirectiveWord::conditional:
            ctx->cond_lines++;
            if (cond_brace_directive(ctx, g_token) && cond_pass_branch(ctx) < 0)
                return -1;
            break;
        case DirectiveWord::other:
            break;
        }
        while (directive_open())
            if (next_code_token() < 0)
                return -1;
        if (one_line)
            return 1;
        if (next_code_token() < 0)
            return -1;
    }
}

// The stream an attribute group is read from: the scanner's tokens, literals whole, with each
// directive line inside the group interpreted as next_parser_token interprets it and passed.
int attr_group_token()
{
    for (;;) {
        if (scan_text_token() < 0)
            return -1;
        if (!directive_begins())
            return 1;
        if (read_directives(true) < 0)
            return -1;
    }
}

}  // namespace

int next_parser_token()
{
    if (next_code_token() < 0)
        return -1;
    return directive_begins() ? read_directives() : 1;
}
