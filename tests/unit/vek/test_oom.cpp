// Which member names count as methods for the object-oriented metrics.
#include <gtest/gtest.h>

#include "vek/oom.h"
#include "vek/oom_internal.h"

// Runs is_method_member over a table of names: one counts when its first parentheses are empty and
// end it, or just const or =0 follows, so f(int), f()() and (*fp)() fail.
TEST(OomMethods, MethodNamesEndAtTheirFirstParentheses)
{
    const struct {
        const char* name;
        bool method;
    } cases[] = {
        {"f()", true},          {"f() const", true},      {"f()=0", true},
        {"operator ==()", true}, {"~S()", true},          {"(*fp)()", false},
        {"f(int)", false},      {"f() volatile", false}, {"x", false},
        {"f()()", false},       {"", false},             {"a[2]", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_method_member(c.name), c.method) << c.name;
}
