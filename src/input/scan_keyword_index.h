// The keyword table's hashed index, shared by the keyword look-up and the scanner's word path,
// so that a word just read is looked up inline with one hash of its bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input/scan.h"
#include "input/word_sets.h"

namespace scan_kw {

// Words can only be keywords when they are 2 to 16 bytes long.
constexpr std::size_t kMinLen = 2, kMaxLen = 16;

// What the scanner's fast path makes of a word: no keyword (an identifier), a plain keyword, a
// C++ word in C (an identifier, unless -CPPWARN asks for its warning), or a word with a rule of
// its own (the vendor words, the alternative operators, STDCALL_WORD), which the general word
// reader classes.
enum Verdict : unsigned char { kNone = 0, kKeyword = 1, kCppWord = 2, kOwnRule = 3 };

struct Slot {
    unsigned char text[16];    // zero-padded
    unsigned char length;      // 0 for an empty slot
    unsigned char verdict[2];  // in C, in C++
    short row;                 // the row of g_keyword_table; -1 for STDCALL_WORD, which has none
};

// Of the first, second and last bytes and the length, mixed by one multiply: every word of the
// table is told apart by these well enough for short probe runs.
inline unsigned hash(const unsigned char* s, std::size_t n)
{
    const std::uint32_t k = s[0] | std::uint32_t(s[1]) << 8 | std::uint32_t(s[n - 1]) << 16 | std::uint32_t(n) << 24;
    return (k * 0x9E3779B1u) >> (32 - 9);
}

// Open addressing over the 144 words and STDCALL_WORD: every word has its own slot, so a look-up
// costs one hash and, for a keyword, one compare.
struct Index {
    static constexpr unsigned kSlots = 512;
    Slot slot[kSlots];
    // By first byte, a bit for each length that some word of the index has with it: most words
    // that are no keyword are told by this without a hash.
    std::uint32_t lengths[256];
    Index()
    {
        std::memset(slot, 0, sizeof slot);
        std::memset(lengths, 0, sizeof lengths);
        auto add = [this](const char* text, unsigned char in_c, unsigned char in_cpp, short row) {
            const std::size_t n = std::strlen(text);
            const auto* t = reinterpret_cast<const unsigned char*>(text);
            unsigned h = hash(t, n);
            while (slot[h].length) h = (h + 1) & (kSlots - 1);
            std::memcpy(slot[h].text, text, n);
            slot[h].length = static_cast<unsigned char>(n);
            slot[h].verdict[0] = in_c;
            slot[h].verdict[1] = in_cpp;
            slot[h].row = row;
            lengths[t[0]] |= 1u << n;
        };
        for (short i = 0; g_keyword_table[i].text; ++i) {
            const std::uint32_t f = g_keyword_table[i].flags;
            const auto own = static_cast<unsigned char>((f & (KW_VENDOR | KW_ALT_OP)) ? kOwnRule : kKeyword);
            add(g_keyword_table[i].text, (f & KW_CPP) ? static_cast<unsigned char>(kCppWord) : own, own, i);
        }
        add(STDCALL_WORD, kOwnRule, kOwnRule, -1);
    }

    // The slot of the word W of N bytes, or null; SAME compares the word with a slot's text.
    template <class Same>
    const Slot* probe(const unsigned char* w, std::size_t n, Same same) const
    {
        if (n - kMinLen > kMaxLen - kMinLen) return nullptr;
        if (!(lengths[w[0]] >> n & 1)) return nullptr;
        for (unsigned h = hash(w, n); slot[h].length; h = (h + 1) & (kSlots - 1))
            if (slot[h].length == n && same(slot[h])) return &slot[h];
        return nullptr;
    }
};

// Built before main, so that a look-up needs no guard of a first use.
inline const Index g_index;

// The row of the word W (N bytes), or null.
inline const KeywordEntry* find(const char* w, std::size_t n)
{
    const Slot* s = g_index.probe(reinterpret_cast<const unsigned char*>(w), n,
                                  [w, n](const Slot& e) { return std::memcmp(e.text, w, n) == 0; });
    return s && s->row >= 0 ? &g_keyword_table[s->row] : nullptr;
}

// The verdict on the word W of N bytes; W must be readable for 16 bytes, so that the compare
// takes two fixed steps.
inline Verdict fast_verdict(const char* w, std::size_t n, bool cpp)
{
    const Slot* s = g_index.probe(reinterpret_cast<const unsigned char*>(w), n, [w, n](const Slot& e) {
        std::uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, w, 8);
        std::memcpy(&a1, w + 8, 8);
        std::memcpy(&b0, e.text, 8);
        std::memcpy(&b1, e.text + 8, 8);
        // Only the word's own N bytes count.
        const std::uint64_t m0 = n >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * n)) - 1;
        const std::uint64_t m1 = n >= 16 ? ~std::uint64_t(0) : n <= 8 ? 0 : (std::uint64_t(1) << (8 * (n - 8))) - 1;
        return ((a0 ^ b0) & m0) == 0 && ((a1 ^ b1) & m1) == 0;
    });
    return s ? static_cast<Verdict>(s->verdict[cpp]) : kNone;
}

}  // namespace scan_kw
