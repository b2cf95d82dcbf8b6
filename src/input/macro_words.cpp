// Words the plain reader takes for macros: the set of names #defined in the files read and the
// test that both programs' parsers apply where two names stand side by side.
#include "input/macro_words.h"

#include <string>
#include <unordered_set>

namespace {

struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

std::unordered_set<std::string, ViewHash, std::equal_to<>> g_defined_names;

bool written_in_capitals(std::string_view w)
{
    bool letter = false;
    for (char c : w) {
        if (c >= 'A' && c <= 'Z') letter = true;
        else if (!(c >= '0' && c <= '9') && c != '_' && c != '$') return false;
    }
    return letter;
}

}  // namespace

void macro_note_defined(std::string_view name)
{
    // A name in capitals looks like a macro anyway: only the others are kept, which leaves most
    // of a large code base's macros out of the set.
    if (!name.empty() && !written_in_capitals(name) && g_defined_names.find(name) == g_defined_names.end())
        g_defined_names.emplace(name);
}

void macro_note_undefined(std::string_view name)
{
    auto it = g_defined_names.find(name);
    if (it != g_defined_names.end()) g_defined_names.erase(it);
}

bool macro_is_defined(std::string_view name)
{
    return g_defined_names.find(name) != g_defined_names.end();
}

int macro_likeness(std::string_view word)
{
    if (word.empty()) return 0;
    if (word.substr(0, 2) == "__" || written_in_capitals(word)) return 2;
    return macro_is_defined(word) ? 1 : 0;
}

bool macro_looks_like(std::string_view word) { return macro_likeness(word) > 0; }

void macro_clear_defined() { g_defined_names.clear(); }
