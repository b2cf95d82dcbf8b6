// Words the plain reader takes for macros: the set of names #defined in the files read and the
// test that both programs' parsers apply where two names stand side by side.
#include "input/macro_words.h"

#include <bitset>
#include <string>
#include <unordered_set>

namespace {

struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

std::unordered_set<std::string, ViewHash, std::equal_to<>> g_defined_names;

// A pre-test in front of the set: one bit per (length, first, second and last character) of the
// names noted. The parsers ask about every word of every declaration, and nearly all of them
// were never #defined; their bit is clear, so the answer costs no hash of the word. A set bit
// only sends the word on to the set, which alone decides: a name taken out of the set may leave
// its bit behind.
constexpr std::size_t kFilterBits = 1u << 16;
std::bitset<kFilterBits> g_name_filter;

// The names #defined to nothing, in capitals or not; few in most code bases.
std::unordered_set<std::string, ViewHash, std::equal_to<>> g_empty_names;

std::size_t filter_bit(std::string_view w)
{
    const auto c = [&w](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(w[i])); };
    std::size_t n = w.size();
    std::size_t h = n * 31 + c(0) * 7 + c(n - 1) * 131 + c(n > 1 ? 1 : 0) * 1031;
    return (h ^ (h >> 16)) & (kFilterBits - 1);
}

bool written_in_capitals(std::string_view w)
{
    bool letter = false;
    for (char c : w) {
        if (c >= 'A' && c <= 'Z') letter = true;
        else if (!(c >= '0' && c <= '9') && c != '_' && c != '$') return false;
    }
    return letter;
}

void macro_note_empty_gone(std::string_view name)
{
    auto it = g_empty_names.find(name);
    if (it != g_empty_names.end()) g_empty_names.erase(it);
}

}  // namespace

void macro_note_defined(std::string_view name)
{
    if (!g_empty_names.empty()) [[unlikely]]
        macro_note_empty_gone(name);
    // A name in capitals looks like a macro anyway: only the others are kept, which leaves most
    // of a large code base's macros out of the set.
    if (name.empty() || written_in_capitals(name)) return;
    g_name_filter.set(filter_bit(name));
    if (g_defined_names.find(name) == g_defined_names.end()) g_defined_names.emplace(name);
}

void macro_note_undefined(std::string_view name)
{
    if (!g_empty_names.empty()) [[unlikely]]
        macro_note_empty_gone(name);
    auto it = g_defined_names.find(name);
    if (it != g_defined_names.end()) g_defined_names.erase(it);
}

bool macro_is_defined(std::string_view name)
{
    if (name.empty() || !g_name_filter.test(filter_bit(name))) return false;
    return g_defined_names.find(name) != g_defined_names.end();
}

bool macro_spelled_like(std::string_view word)
{
    return word.substr(0, 2) == "__" || written_in_capitals(word);
}

int macro_likeness(std::string_view word)
{
    if (word.empty()) return 0;
    if (macro_spelled_like(word)) return 2;
    return macro_is_defined(word) ? 1 : 0;
}

bool macro_looks_like(std::string_view word) { return macro_likeness(word) > 0; }

void macro_note_empty(std::string_view name)
{
    if (name.empty() || g_empty_names.find(name) != g_empty_names.end()) return;
    g_empty_names.emplace(name);
}

bool macro_is_empty(std::string_view name)
{
    return !g_empty_names.empty() && g_empty_names.find(name) != g_empty_names.end();
}

void macro_clear_defined()
{
    g_empty_names.clear();
    g_defined_names.clear();
    g_name_filter.reset();
}
