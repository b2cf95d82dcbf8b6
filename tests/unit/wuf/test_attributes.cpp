// The shared attribute groups read through WUF's token stream.
#include "input/attribute_cases.h"

#include "wuf/tokens.h"

namespace {

TEST(Attributes, PassedByWufTokens)
{
    FileContext ctx;
    check_attribute_forms(ctx, next_parser_token);
}

}  // namespace
