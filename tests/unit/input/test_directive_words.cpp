// The directive words of plain reading: which class each word after the '#' belongs to.
#include "input/directive_words.h"

#include <gtest/gtest.h>

#include "input/scan.h"

namespace {

// Feeds a table of spellings, each with a token class, through directive_word and compares the
// class that comes back. A number counts as line just as the word line does. The whole word
// decides, not its beginning: include_next and defined give other although they start like include
// and define.
TEST(DirectiveWords, EachWordInItsClass)
{
    struct Case {
        const char* word;
        // Both inputs vary here: if and else come as TC_KEYWORD, ifndef as TC_IDENT, and all three
        // are conditional.
        std::uint32_t token_class;
        DirectiveWord want;
    };
    const Case cases[] = {
        {"define", TC_IDENT, DirectiveWord::define},   {"undef", TC_IDENT, DirectiveWord::undef},
        {"include", TC_IDENT, DirectiveWord::include}, {"line", TC_IDENT, DirectiveWord::line},
        {"12", TC_NUMBER, DirectiveWord::line},        {"error", TC_IDENT, DirectiveWord::message},
        {"warning", TC_IDENT, DirectiveWord::message}, {"pragma", TC_IDENT, DirectiveWord::pragma},
        {"if", TC_KEYWORD, DirectiveWord::conditional}, {"ifndef", TC_IDENT, DirectiveWord::conditional},
        {"elif", TC_IDENT, DirectiveWord::conditional}, {"else", TC_KEYWORD, DirectiveWord::conditional},
        {"endif", TC_IDENT, DirectiveWord::conditional}, {"ident", TC_IDENT, DirectiveWord::other},
        {"include_next", TC_IDENT, DirectiveWord::other}, {"defined", TC_IDENT, DirectiveWord::other},
        {"", TC_OPERATOR, DirectiveWord::other},
    };
    for (const Case& c : cases) EXPECT_EQ(directive_word(c.word, c.token_class), c.want) << c.word;
}

}  // namespace
