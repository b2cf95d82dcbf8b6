// The brace depth across conditional branches: each #elif / #else starts from the #if's depth,
// #endif keeps the first branch's, nested conditionals keep a stack, -P changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/filereg.h"
#include "common/optbits.h"
#include "common/state.h"
#include "input/cond_braces.h"

namespace {

// A step of a case: a directive word, or "+n" / "-n" for braces read.
struct CondCase {
    const char* name;
    std::vector<std::string> steps;
    std::int32_t depth;  // the depth after the last step
};

std::int32_t run_steps(FileContext& ctx, const std::vector<std::string>& steps)
{
    for (const std::string& s : steps) {
        if (s[0] == '+' || s[0] == '-')
            ctx.brace_depth += std::stoi(s);
        else
            cond_brace_directive(&ctx, s);
    }
    return ctx.brace_depth;
}

class CondBracesTest : public ::testing::Test {
protected:
    void SetUp() override { opt_clear(opt_preprocess); }
    void TearDown() override { opt_clear(opt_preprocess); }
};

TEST_F(CondBracesTest, DepthAcrossBranches)
{
    const CondCase cases[] = {
        // Both branches open the block that the text after #endif closes.
        {"both branches open", {"+1", "ifdef", "+1", "else", "+1", "endif", "-1"}, 1},
        {"branches that close what they open", {"if", "+1", "-1", "else", "+2", "-2", "endif"}, 0},
        {"a lone #if keeps its braces", {"ifndef", "+1", "endif"}, 1},
        {"the first branch's depth wins", {"if", "+2", "else", "endif"}, 2},
        {"the first branch's depth wins over a later one", {"if", "else", "+2", "endif"}, 0},
        {"every #elif starts from the #if", {"+1", "if", "+1", "elif", "+1", "elif", "+3", "else",
                                             "-1", "endif"}, 2},
        {"both branches close the block", {"+1", "if", "-1", "else", "-1", "endif"}, 0},
        {"nested conditionals keep a stack",
         {"+1", "if", "+1", "ifdef", "+1", "else", "+1", "endif", "else", "+1", "endif"}, 3},
        {"nested in the second branch",
         {"if", "+1", "else", "ifdef", "+2", "else", "endif", "+1", "endif"}, 1},
        {"#else and #endif without #if change nothing", {"+2", "else", "-1", "endif", "elif"}, 1},
        {"other words change nothing", {"+1", "define", "include", "endif"}, 1},
    };
    for (const CondCase& c : cases) {
        FileContext ctx;
        EXPECT_EQ(run_steps(ctx, c.steps), c.depth) << c.name;
    }
}

TEST_F(CondBracesTest, PreprocessedTextIsLeftAlone)
{
    opt_set(opt_preprocess);
    FileContext ctx;
    EXPECT_EQ(run_steps(ctx, {"+1", "ifdef", "+1", "else", "+1", "endif"}), 3);
    EXPECT_EQ(ctx.cond_braces, nullptr);
}

TEST_F(CondBracesTest, ASavedStackReadsTheSameAgain)
{
    // A look-ahead keeps the innermost frame and the depth; going back to them and reading the
    // same directives again gives the same depths.
    FileContext ctx;
    run_steps(ctx, {"+1", "if", "+2"});
    std::shared_ptr<const CondBraces> saved = ctx.cond_braces;
    std::int32_t saved_depth = ctx.brace_depth;
    EXPECT_EQ(run_steps(ctx, {"else", "+1", "endif"}), 3);
    EXPECT_EQ(ctx.cond_braces, nullptr);
    ctx.cond_braces = saved;
    ctx.brace_depth = saved_depth;
    EXPECT_EQ(run_steps(ctx, {"else"}), 1);
    EXPECT_EQ(run_steps(ctx, {"+1", "endif"}), 3);
}

TEST_F(CondBracesTest, WhatAnotherSourceLeftOpenIsDropped)
{
    // The line markers' stand-in context reads one source after another.
    FileRecord first, second;
    FileContext ctx;
    ctx.record = &first;
    run_steps(ctx, {"+1", "if", "+1"});
    ctx.record = &second;
    EXPECT_EQ(run_steps(ctx, {"else", "-1", "endif"}), 1);
    EXPECT_EQ(ctx.cond_braces, nullptr);
    EXPECT_EQ(run_steps(ctx, {"ifdef", "+1", "else", "endif"}), 2);
}

TEST_F(CondBracesTest, DeepNestingIsCountedBeyondTheFollowedLevels)
{
    FileContext ctx;
    std::vector<std::string> open(COND_MAX_LEVELS + 10, "if");
    run_steps(ctx, open);
    ASSERT_NE(ctx.cond_braces, nullptr);
    EXPECT_EQ(ctx.cond_braces->level, COND_MAX_LEVELS);
    EXPECT_EQ(ctx.cond_braces->untracked, 10u);
    // Branches beyond the followed levels leave the depth alone; their #endif lines are counted
    // off before the followed levels close again.
    EXPECT_EQ(run_steps(ctx, {"+1", "else", "endif"}), 1);
    for (int i = 0; i < 9; ++i)
        run_steps(ctx, {"endif"});
    EXPECT_EQ(ctx.cond_braces->untracked, 0u);
    EXPECT_EQ(run_steps(ctx, {"+1", "else"}), 0);
    EXPECT_EQ(run_steps(ctx, {"endif"}), 2);
    for (std::uint32_t i = 1; i < COND_MAX_LEVELS; ++i)
        run_steps(ctx, {"endif"});
    EXPECT_EQ(ctx.cond_braces, nullptr);
}

}  // namespace
