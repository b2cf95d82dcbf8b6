// Conditionals in plain reading: which branches are read, and passing over the others (see
// cond_braces.h).
#include "input/cond_braces.h"

#include "common/filereg.h"
#include "common/optbits.h"
#include "input/directive_words.h"
#include "input/macro_words.h"
#include "input/scan.h"

namespace {

bool opens_conditional(std::string_view word)
{
    return word == "if" || word == "ifdef" || word == "ifndef";
}

// Reads the rest of the current directive line; its newline ends the directive.
int finish_directive_line(FileContext* ctx)
{
    while (ctx->in_directive) {
        if (scan_token() == -1) return -1;
        if (tok_is_newline()) ctx->in_directive = 0;
    }
    return 1;
}

// A token after which no declaration is left open.
bool ends_declaration()
{
    if (g_token_class != TC_OPERATOR && g_token_class != TC_BRACE) return false;
    return g_token == ";" || (!g_token.empty() && (g_token[0] == '{' || g_token[0] == '}'));
}

}  // namespace

void cond_note_token(FileContext* ctx)
{
    if (!ctx || ctx->in_directive || tok_is_newline()) return;
    CondText& text = ctx->cond_text;
    ++text.tokens;
    if (ends_declaration()) {
        text = CondText{text.tokens};
        return;
    }
    // Inside braces only the count matters: the '}' that leads back to file level starts the text
    // afresh, and a branch is judged by its text at file level alone.
    if (ctx->brace_depth > 0) return;
    text.open = 1;
    // Macro words and their groups alone (EXTERN_C_PUSH, DECLARE_X(a)) stand for text that the
    // reader cannot see; they leave no declaration open that a later branch would write again.
    // Only words that look like macros by their spelling count here: whether a lower-case name
    // was #defined depends on the order in which the files are read.
    if (text.group_depth) {
        if (g_token == "(") ++text.group_depth;
        else if (g_token == ")") --text.group_depth;
        return;
    }
    if (text.after_macro && g_token_class == TC_OPERATOR && g_token == "(") {
        text.group_depth = 1;
        text.after_macro = 0;
        return;
    }
    text.after_macro = (g_token_class & (TC_IDENT | TC_KEYWORD)) && macro_spelled_like(g_token);
    if (!text.after_macro) text.plain = 1;
}

bool cond_is_conditional_word(std::string_view word)
{
    return opens_conditional(word) || word == "elif" || word == "else" || word == "endif";
}

bool cond_brace_directive(FileContext* ctx, std::string_view word)
{
    if (!ctx || opt_on(opt_preprocess)) return false;
    std::shared_ptr<const CondBraces> top = ctx->cond_braces;
    // The stand-in context of line markers serves one source after another: what another source
    // left open there is dropped.
    if (top && top->record != ctx->record) {
        ctx->cond_braces.reset();
        top.reset();
    }
    if (opens_conditional(word)) {
        if (top && (top->untracked || top->level >= COND_MAX_LEVELS)) {
            auto frame = std::make_shared<CondBraces>(*top);
            ++frame->untracked;
            ctx->cond_braces = std::move(frame);
            return false;
        }
        auto frame = std::make_shared<CondBraces>();
        frame->depth_at_if = ctx->brace_depth;
        frame->tokens_at_branch = ctx->cond_text.tokens;
        frame->level = top ? top->level + 1 : 1;
        frame->record = ctx->record;
        frame->outer = top;
        ctx->cond_braces = std::move(frame);
        return false;
    }
    if (!top) return false;
    if (word == "elif" || word == "else") {
        // Reaching a later branch by reading means that every branch before it was read: only
        // the one just ended can have moved the depth or left a declaration open.
        if (top->untracked) return false;
        if (ctx->brace_depth != top->depth_at_if) return true;
        bool has_text = ctx->cond_text.tokens != top->tokens_at_branch;
        if (top->depth_at_if == 0 && has_text && ctx->cond_text.open && ctx->cond_text.plain)
            return true;
        auto frame = std::make_shared<CondBraces>(*top);
        frame->tokens_at_branch = ctx->cond_text.tokens;
        ctx->cond_braces = std::move(frame);
        return false;
    }
    if (word == "endif") {
        if (top->untracked) {
            auto frame = std::make_shared<CondBraces>(*top);
            --frame->untracked;
            ctx->cond_braces = std::move(frame);
            return false;
        }
        ctx->cond_braces = top->outer;
    }
    return false;
}

int cond_pass_branch(FileContext* ctx)
{
    if (finish_directive_line(ctx) == -1) return -1;
    // Conditionals opened inside the text passed over are only counted: none of their branches
    // is read either.
    std::uint32_t nested = 0;
    for (;;) {
        if (scan_token() == -1) return -1;
        // The scanner marks the directive at the '#' that begins one; everything else (code,
        // literals, line ends) is passed over.
        if (!ctx->in_directive || g_token != "#") continue;
        if (!ctx->replay) ++ctx->directive_lines;
        if (scan_token() == -1) return -1;
        if (tok_is_newline()) {
            ctx->in_directive = 0;
            continue;
        }
        if (directive_word(g_token, g_token_class) == DirectiveWord::message) {
            // Read raw, as the token streams read them: their text need not be C.
            if (scan_rest_of_line() == SCAN_END) return -1;
            ctx->in_directive = 0;
            continue;
        }
        bool closes = false;
        if (cond_is_conditional_word(g_token)) {
            if (!ctx->replay) ++ctx->cond_lines;
            if (opens_conditional(g_token))
                ++nested;
            else if (g_token == "endif" && nested == 0)
                closes = true;
            else if (g_token == "endif")
                --nested;
        }
        if (finish_directive_line(ctx) == -1) return -1;
        if (closes) {
            if (ctx->cond_braces) ctx->cond_braces = ctx->cond_braces->outer;
            return 1;
        }
    }
}
