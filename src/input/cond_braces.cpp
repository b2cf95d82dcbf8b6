// Brace depth across conditional branches in plain reading (see cond_braces.h).
#include "input/cond_braces.h"

#include "common/filereg.h"
#include "common/optbits.h"

bool cond_is_conditional_word(std::string_view word)
{
    return word == "if" || word == "ifdef" || word == "ifndef" || word == "elif" ||
           word == "else" || word == "endif";
}

void cond_brace_directive(FileContext* ctx, std::string_view word)
{
    if (!ctx || opt_on(opt_preprocess)) return;
    std::shared_ptr<const CondBraces> top = ctx->cond_braces;
    // The stand-in context of line markers serves one source after another: what another source
    // left open there is dropped.
    if (top && top->record != ctx->record) {
        ctx->cond_braces.reset();
        top.reset();
    }
    if (word == "if" || word == "ifdef" || word == "ifndef") {
        if (top && (top->untracked || top->level >= COND_MAX_LEVELS)) {
            auto frame = std::make_shared<CondBraces>(*top);
            ++frame->untracked;
            ctx->cond_braces = std::move(frame);
            return;
        }
        auto frame = std::make_shared<CondBraces>();
        frame->depth_at_if = ctx->brace_depth;
        frame->level = top ? top->level + 1 : 1;
        frame->record = ctx->record;
        frame->outer = top;
        ctx->cond_braces = std::move(frame);
        return;
    }
    if (!top) return;
    if (word == "elif" || word == "else") {
        if (top->untracked) return;
        if (!top->past_first) {
            auto frame = std::make_shared<CondBraces>(*top);
            frame->depth_first_end = ctx->brace_depth;
            frame->past_first = true;
            ctx->cond_braces = std::move(frame);
        }
        ctx->brace_depth = top->depth_at_if;
    } else if (word == "endif") {
        if (top->untracked) {
            auto frame = std::make_shared<CondBraces>(*top);
            --frame->untracked;
            ctx->cond_braces = std::move(frame);
            return;
        }
        if (top->past_first) ctx->brace_depth = top->depth_first_end;
        ctx->cond_braces = top->outer;
    }
}
