// The words of a declaration text: the runs between blanks (0x20). Both programs keep types and
// declarations as texts whose tokens are joined by single blanks, and test their words this way;
// a test for a piece of such a text stands beside them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// True when PRED holds for one of the words of TEXT; the words are tried from the left and
// empty runs (two blanks together) are none.
template <class Pred>
bool any_blank_word(std::string_view text, Pred pred)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start && pred(text.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

// True when WORD is one of the words of TEXT ("static" of "static int", not of "static_x").
inline bool has_blank_word(std::string_view text, std::string_view word)
{
    return any_blank_word(text, [word](std::string_view w) { return w == word; });
}

// True when WHAT stands anywhere in TEXT (std::string_view::contains comes with C++23).
inline bool contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
}

// The words of TEXT, left to right.
inline std::vector<std::string> blank_words(std::string_view text)
{
    std::vector<std::string> words;
    any_blank_word(text, [&words](std::string_view w) {
        words.emplace_back(w);
        return false;
    });
    return words;
}
