// The shared attribute groups and dropped words read through WUF's token stream.
#include "input/attribute_cases.h"
#include "input/word_set_cases.h"

#include "wuf/tokens.h"

namespace {

TEST(Attributes, PassedByWufTokens)
{
    FileContext ctx;
    check_attribute_forms(ctx, next_parser_token);
}

TEST(DroppedWords, PassedByWufTokens)
{
    FileContext ctx;
    check_dropped_words(ctx, next_parser_token);
}

}  // namespace
