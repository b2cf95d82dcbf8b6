// The shared attribute groups read through VEK's token stream.
#include "input/attribute_cases.h"

#include "vek/tokens.h"

namespace {

TEST(Attributes, PassedByVekTokens)
{
    FileContext ctx;
    check_attribute_forms(ctx, tok_next);
}

}  // namespace
