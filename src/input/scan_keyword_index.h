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

// What the scanner's fast path makes of a word: no keyword (an identifier), a plain keyword, a
// C++ word in C (an identifier, unless -CPPWARN asks for its warning), or a word with a rule of
// its own (the vendor words, the alternative operators, "_stdcall"), which the general word
// reader classes.
enum Verdict : unsigned char { kNone = 0, kKeyword = 1, kCppWord = 2, kOwnRule = 3 };

struct FastSlot {
    unsigned char text[16];  // zero-padded
    unsigned char length;    // 0 for an empty slot
    unsigned char verdict[2];  // in C, in C++
};

// Of the first, second and last bytes and the length, mixed by one multiply.
inline unsigned fast_hash(const unsigned char* s, std::size_t n)
{
    const std::uint32_t k = s[0] | std::uint32_t(s[1]) << 8 | std::uint32_t(s[n - 1]) << 16 | std::uint32_t(n) << 24;
    return (k * 0x9E3779B1u) >> (32 - 9);
}

struct FastIndex {
    static constexpr unsigned kSlots = 512;
    FastSlot slot[kSlots];
    std::uint32_t lengths[256];  // as Index::lengths
    FastIndex()
    {
        std::memset(slot, 0, sizeof slot);
        std::memset(lengths, 0, sizeof lengths);
        auto add = [this](const char* text, unsigned char in_c, unsigned char in_cpp) {
            const std::size_t n = std::strlen(text);
            const auto* t = reinterpret_cast<const unsigned char*>(text);
            unsigned h = fast_hash(t, n);
            while (slot[h].length) h = (h + 1) & (kSlots - 1);
            std::memcpy(slot[h].text, text, n);
            slot[h].length = static_cast<unsigned char>(n);
            slot[h].verdict[0] = in_c;
            slot[h].verdict[1] = in_cpp;
            lengths[t[0]] |= 1u << n;
        };
        for (int i = 0; g_keyword_table[i].text; ++i) {
            const std::uint32_t f = g_keyword_table[i].flags;
            const unsigned char own = static_cast<unsigned char>((f & (KW_VENDOR | KW_ALT_OP)) ? kOwnRule : kKeyword);
            add(g_keyword_table[i].text, (f & KW_CPP) ? static_cast<unsigned char>(kCppWord) : own, own);
        }
        add("_stdcall", kOwnRule, kOwnRule);
    }
};

// Built before main, so that a look-up needs no guard of a first use.
inline const FastIndex g_fast_index;

// The verdict on the word W of N bytes; W must be readable for 16 bytes.
inline Verdict fast_verdict(const char* w, std::size_t n, bool cpp)
{
    if (n - kMinLen > kMaxLen - kMinLen) return kNone;
    const FastIndex& x = g_fast_index;
    const auto* s = reinterpret_cast<const unsigned char*>(w);
    if (!(x.lengths[s[0]] >> n & 1)) return kNone;
    for (unsigned h = fast_hash(s, n); x.slot[h].length; h = (h + 1) & (FastIndex::kSlots - 1)) {
        const FastSlot& e = x.slot[h];
        if (e.length != n) continue;
        std::uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, s, 8);
        std::memcpy(&a1, s + 8, 8);
        std::memcpy(&b0, e.text, 8);
        std::memcpy(&b1, e.text + 8, 8);
        // Only the word's own N bytes count.
        const std::uint64_t m0 = n >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * n)) - 1;
        const std::uint64_t m1 = n >= 16 ? ~std::uint64_t(0) : n <= 8 ? 0 : (std::uint64_t(1) << (8 * (n - 8))) - 1;
        if (((a0 ^ b0) & m0) == 0 && ((a1 ^ b1) & m1) == 0) return static_cast<Verdict>(e.verdict[cpp]);
    }
    return kNone;
}

}  // namespace scan_kw
