// VEK's token stream: filters the scanner's tokens for the declaration parser, keeps the brace
// depth and the directive counters of the current file, and interprets every directive line.
#include "vek/tokens.h"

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
#include "vek/type_table.h"
#include "vek/vek_state.h"

namespace {

// The token stream one level below tok_next: literals, illegal characters and newlines outside
// directives dropped, the brace depth of the current file kept. 1, or -1 at the end of input.
int tok_next_raw();

// The current token is the '#' that begins a directive line: the scanner set the directive mark
// at it because it is the line's first token. A '#' within a line is an operator.
inline bool at_directive()
{
    return g_cur_file && g_cur_file->in_directive && g_token_class == TC_OPERATOR && g_token == "#";
}

// Adds the code lines counted so far to the LOC of the current include node's file.
void flush_code_lines()
{
    if (!g_cur_tree_node || !g_cur_tree_node->file || !g_cur_file) return;
    g_cur_tree_node->file->LOC += g_cur_file->code_lines;
    g_cur_file->code_lines = 0;
}

// #define NAME word word ...: NAME becomes a synonym of the type text "word word".
int handle_define()
{
    FileContext* ctx = g_cur_file;
    std::uint32_t directive_line = ctx->line;
    if (tok_next_raw() == -1) return -1;
    if (g_token_class != TC_IDENT) return 1;
    std::string name(g_token);
    macro_note_defined(name);
    std::string value;
    for (;;) {
        if (tok_next_raw() == -1) return -1;
        if (g_token_class != TC_IDENT && g_token_class != TC_KEYWORD) break;
        value += g_token;
        value += ' ';
    }
    if (!tok_is_newline() || value.empty()) return 1;
    value.pop_back();
    ctx = g_cur_file;
    std::uint32_t saved_line = ctx->line;
    ctx->line = directive_line;
    TypeEntry* type = type_find_or_add(value, TK_PLAIN);
    // A name defined again to another text keeps its first value: the two texts stay two types,
    // and it is a redefinition of the name. (A typedef of a macro's name types the macro's
    // text; a #define does not.)
    TypeEntry* old = type_lookup(name);
    if (old && old->def && old->def != type->def && type_name_is_typed(old)) {
        type_note_name_redefinition(old);
        ctx->line = saved_line;
        return 1;
    }
    TypeEntry* syn = type_add_synonym(name, type);
    if (syn->def == type->def) {
        // A name that had no type yet stands for the value from here on.
        if (syn != type && !type_name_is_typed(syn)) syn->macro_value = type;
        syn->is_synonym = 1;
        const bool first = !syn->name_line;
        type_stamp_name(syn);
        if (syn != type && first) type_place_at_name(syn);
    }
    ctx->line = saved_line;
    return 1;
}

// #undef NAME: the name is no macro for the text read after it.
int handle_undef()
{
    if (tok_next_raw() == -1) return -1;
    if (g_token_class != TC_IDENT) return 1;
    macro_note_undefined(g_token);
    type_undefine_macro(type_lookup(g_token));
    return 1;
}

// #include: the file found is scanned completely at the next include level.
int handle_include()
{
    std::string name;
    std::uint8_t quoted = 0;
    if (scan_include_name(name, &quoted) == -1) return -1;
    end_directive_at_newline();
    if (name.empty()) return 1;
    if (!inc_find_include_file(name, quoted != 0)) return 1;
    ++g_include_level;
    if (opt_on(opt_inc_trace))
        msg_print("%s(%u): including file '%s' [enter include level %u]\n", g_cur_file_name.c_str(),
                  g_cur_file ? g_cur_file->line : 0u, name.c_str(), g_include_level);
    msg_print_err("include file ");
    inctree_push(filereg_lookup(name));
    scan_file(name);  // its parse keeps this file's reading state aside
    inctree_pop();
    --g_include_level;
    return tok_next_raw();
}

// #pragma: the preprocessors' markers are booked, any other pragma is passed over.
int handle_pragma()
{
    if (tok_next_raw() == -1) return -1;
    return marker_handle_pragma(flush_code_lines);
}

// Interprets one directive line whose '#' was just read; stops wherever the directive's handler
// stopped (the rest of the line is skipped by the caller).
int handle_directive()
{
    FileContext* ctx = g_cur_file;
    ++ctx->directive_lines;
    if (tok_next_raw() == -1) return -1;
    switch (directive_word(g_token, g_token_class)) {
    case DirectiveWord::define: return handle_define();
    case DirectiveWord::undef: return handle_undef();
    case DirectiveWord::include: return opt_on(opt_include_scan) ? handle_include() : 1;
    case DirectiveWord::line:
        if (inc_line_marker() == -1) return -1;
        end_directive_at_newline();
        return 1;
    case DirectiveWord::message: return directive_pass_message();
    case DirectiveWord::pragma: return handle_pragma();
    case DirectiveWord::conditional:
        ++ctx->cond_lines;
        return cond_brace_directive(ctx, g_token) ? cond_pass_branch(ctx) : 1;
    case DirectiveWord::other: break;
    }
    return 1;
}

// Passes over the attribute group that begins at the current token, an attribute list [[...]]
// (LIST, its first '[') or an attribute word with its parenthesised group, and reads the token
// after it as tok_next_raw does (the caller goes on with it). The group is read through tok_next,
// which interprets the directive lines inside it.
int pass_attribute(bool list)
{
    // An attribute word inside the group is one more token of it, so that nested groups cost no
    // nested calls.
    struct GroupScope {
        bool outer = g_vek_read.in_attribute_group;
        GroupScope() { g_vek_read.in_attribute_group = true; }
        ~GroupScope() { g_vek_read.in_attribute_group = outer; }
    } scope;
    const int r = list ? attr_pass_group('[', ']', tok_next) : attr_pass_word_group(tok_next);
    return r == 1 ? tok_next_raw() : r;
}

// A string or character literal read between '[' and ']' reaches the parser as a word, with
// its quotes and no blanks.
[[gnu::noinline]] void literal_as_word(std::uint32_t cls)
{
    std::string text(g_token);
    for (char& ch : text)
        if (ch == ' ' || ch == '\n') ch = '#';  // a raw string may span lines
    char quote = cls == TC_CHAR ? '\'' : '"';
    g_token.clear();
    g_token += quote;
    g_token += text;
    g_token += quote;
    g_token_class = TC_IDENT;
}

[[gnu::noinline, gnu::cold]] int braces_below_zero()
{
    if (warn_level(1)) msg_error("unbalanced braces, processing stopped");
    return -1;
}

// The body of tok_next_raw, inlined into tok_next: every token passes here.
[[gnu::always_inline]] inline int raw_token()
{
    for (;;) {
        scan_pass_blank_lines();
        if (scan_token() == -1) return -1;
        FileContext* ctx = g_cur_file;
        const bool directive = ctx && ctx->in_directive;
        const std::uint32_t cls = g_token_class;
        if (!directive && tok_is_newline()) continue;
        cond_note_token(ctx);
        const bool literal = cls == TC_STRING || cls == TC_CHAR;
        if (literal || cls == TC_ILLEGAL) {
            const bool keep = (directive && cls == TC_STRING) || (g_in_brackets && literal);
            if (!keep) continue;
        }
        if (directive) {
            if (!tok_is_newline()) return 1;
            ctx->in_directive = 0;
        }
        // A literal kept between '[' and ']' holds no brace, whatever its text ('}', "{").
        if (ctx && !literal && !g_token.empty()) {
            const char first = g_token[0];
            if (first == '{') {
                ++ctx->brace_depth;
            } else if (first == '}') {
                if (--ctx->brace_depth < 0) return braces_below_zero();
            }
        }
        if (g_in_brackets && literal) literal_as_word(cls);
        return 1;
    }
}

int tok_next_raw() { return raw_token(); }

// What tok_next does after the raw token when that token may be a directive's '#', the word
// __extension__, an attribute list or an attribute word; 1, or -1 at the end of input.
[[gnu::noinline]] int filter_token()
{
    for (;;) {
        if (!at_directive()) {
            if (g_vek_read.in_attribute_group) return 1;
            // Every word passed over below begins with '_' or 'a', an attribute list with '[':
            // one test of the first character lets every other token through.
            const char first = g_token.empty() ? 0 : g_token[0];
            if (first != '_' && first != 'a' && first != '[') return 1;
            if (word_is_extension(g_token)) {
                if (tok_next_raw() == -1) return -1;
                continue;
            }
            const bool list = attr_opens_list();
            if (!list && !attr_is_word(g_token)) return 1;
            if (pass_attribute(list) == -1) return -1;
            continue;
        }
        FileContext* ctx = g_cur_file;
        if (ctx->replay) {
            // A look-ahead reads text that is read again afterwards: its directives are handled
            // then. Only the conditionals are followed here too, so that the look-ahead passes
            // over the same branches and finds the same braces (the rewind puts the read
            // position, the depth and the stack back).
            if (tok_next_raw() == -1) return -1;
            if (g_cur_file->in_directive && cond_brace_directive(g_cur_file, g_token) &&
                cond_pass_branch(g_cur_file) == -1)
                return -1;
            while (g_cur_file->in_directive)
                if (tok_next_raw() == -1) return -1;
            return 1;
        }
        if (handle_directive() == -1) return -1;
        while (g_cur_file && g_cur_file->in_directive)
            if (tok_next_raw() == -1) return -1;
        if (tok_next_raw() == -1) return -1;
    }
}

}  // namespace

int tok_next()
{
    if (raw_token() == -1) return -1;
    // Only a token that begins with one of these may be passed over or be a directive's '#'.
    switch (g_token.empty() ? 0 : g_token[0]) {
    case '#': case '_': case 'a': case '[':
        return filter_token();
    default:
        return 1;
    }
}

