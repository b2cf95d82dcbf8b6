// The shared attribute groups and dropped words read through VEK's token stream.
#include "input/attribute_cases.h"
#include "input/word_set_cases.h"

#include "vek/tokens.h"

namespace {

TEST(Attributes, PassedByVekTokens)
{
    FileContext ctx;
    check_attribute_forms(ctx, tok_next);
}

TEST(DroppedWords, PassedByVekTokens)
{
    FileContext ctx;
    check_dropped_words(ctx, tok_next);
}

}  // namespace
