// The shared C++ form readers read through WUF's token stream.
#include "input/cxx_forms_cases.h"

#include "common/optbits.h"
#include "wuf/tokens.h"

namespace {

TEST(CxxForms, ReadThroughWufTokens)
{
    FileContext ctx;
    check_cxx_forms(ctx, next_parser_token);
}

}  // namespace
