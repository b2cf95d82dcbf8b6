// The shared C++ form readers read through VEK's token stream.
#include "input/cxx_forms_cases.h"

#include "common/optbits.h"
#include "vek/tokens.h"

namespace {

TEST(CxxForms, ReadThroughVekTokens)
{
    FileContext ctx;
    check_cxx_forms(ctx, tok_next);
}

// A function-try-block ends the type; WUF's stream drops the word, so only VEK meets it.
TEST(CxxForms, TryEndsATrailingType)
{
    opt_set(opt_cplusplus);
    FileContext ctx;
    check_cxx_form(ctx, tok_next, {"-> int try { }", 1, "int", "try"},
                   [](int (*n)(), std::string& out) {
                       return cxx_read_trailing_type(n, [&](const CxxTypeToken&) { out += g_token + " "; });
                   });
    opt_clear(opt_cplusplus);
}

}  // namespace
