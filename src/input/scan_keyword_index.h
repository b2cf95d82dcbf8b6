// The keyword table's hashed index, shared by the keyword look-up and the scanner's word path,
// so that a word just read is looked up inline with one hash of its bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input/scan.h"

namespace scan_kw {

// Open addressing over the 144 words: every word has its own slot, so a look-up costs one hash
// and, for a keyword, one compare. Words can only be keywords when they are 2 to 16 bytes long.
constexpr unsigned kSlots = 512;
constexpr std::size_t kMinLen = 2, kMaxLen = 16;

// Of the length, the first two and the last two bytes: every word of the table is told apart by
// these well enough for short probe runs, and a look-up reads five bytes, not the word.
inline unsigned hash(const char* s, std::size_t n)
{
    auto b = [s](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
    std::uint32_t h = static_cast<std::uint32_t>(n) * 0x9E3779B1u;
    h ^= b(0) * 0x85EBCA77u;
    h ^= b(1) * 0xC2B2AE3Du;
    h ^= b(n - 1) * 0x27D4EB2Fu;
    h ^= b(n - 2) * 0x165667B1u;
    return (h ^ (h >> 15) ^ (h >> 23)) & (kSlots - 1);
}

struct Index {
    short slot[kSlots];
    unsigned char length[kSlots];  // the length of the slot's word
    // By first byte, a bit for each length that some word of the table has with it: most words
    // that are no keyword are told by this without a hash.
    std::uint32_t lengths[256];
    Index()
    {
        for (short& s : slot) s = -1;
        for (std::uint32_t& m : lengths) m = 0;
        for (short i = 0; g_keyword_table[i].text; ++i) {
            const std::size_t n = std::strlen(g_keyword_table[i].text);
            unsigned h = hash(g_keyword_table[i].text, n);
            while (slot[h] >= 0) h = (h + 1) & (kSlots - 1);
            slot[h] = i;
            length[h] = static_cast<unsigned char>(n);
            lengths[static_cast<unsigned char>(g_keyword_table[i].text[0])] |= 1u << n;
        }
    }
};

inline const Index& index()
{
    static const Index built;
    return built;
}

// The row of the word W (N bytes), or null.
inline const KeywordEntry* find(const char* w, std::size_t n)
{
    if (n < kMinLen || n > kMaxLen) return nullptr;
    const Index& x = index();
    if (!(x.lengths[static_cast<unsigned char>(w[0])] >> n & 1)) return nullptr;
    for (unsigned h = hash(w, n); x.slot[h] >= 0; h = (h + 1) & (kSlots - 1)) {
        const KeywordEntry& e = g_keyword_table[x.slot[h]];
        if (x.length[h] == n && std::memcmp(e.text, w, n) == 0) return &e;
    }
    return nullptr;
}

}  // namespace scan_kw
