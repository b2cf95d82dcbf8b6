// The keyword table, its hashed look-up, and the C++ alternative operator words.
#include <cstring>

#include "common/optbits.h"
#include "input/scan.h"

// Rows beginning with the same letter stand together, a to z, then every other row.
const KeywordEntry g_keyword_table[145] = {
    {"asm", 0x03}, {"auto", 0x0b}, {"and", 0x24}, {"and_eq", 0x24}, {"break", 0x02},
    {"bool", 0x05}, {"bitand", 0x24}, {"bitor", 0x24}, {"case", 0x02}, {"continue", 0x02},
    {"char", 0x03}, {"catch", 0x04}, {"const_cast", 0x04}, {"class", 0x05}, {"cdecl", 0x08},
    {"const", 0x0b}, {"compl", 0x24}, {"default", 0x02}, {"do", 0x02}, {"double", 0x03},
    {"delete", 0x04}, {"dynamic_cast", 0x04}, {"else", 0x02}, {"extern", 0x02}, {"enum", 0x03},
    {"explicit", 0x05}, {"export", 0x05}, {"for", 0x02}, {"float", 0x03}, {"false", 0x04},
    {"friend", 0x05}, {"far", 0x09}, {"fortran", 0x09}, {"goto", 0x02}, {"huge", 0x09},
    {"int", 0x01}, {"if", 0x02}, {"inline", 0x05}, {"interrupt", 0x09}, {"long", 0x01},
    {"mutable", 0x0d}, {"namespace", 0x04}, {"new", 0x04}, {"near", 0x09}, {"not", 0x24},
    {"not_eq", 0x24}, {"operator", 0x04}, {"or", 0x24}, {"or_eq", 0x24}, {"private", 0x04},
    {"protected", 0x04}, {"public", 0x04}, {"pascal", 0x09}, {"return", 0x02},
    {"reinterpret_cast", 0x04}, {"register", 0x0a}, {"sizeof", 0x02}, {"switch", 0x02},
    {"short", 0x03}, {"signed", 0x03}, {"struct", 0x03}, {"static_cast", 0x04}, {"static", 0x0b},
    {"typedef", 0x03}, {"template", 0x04}, {"this", 0x04}, {"throw", 0x04}, {"true", 0x04},
    {"try", 0x04}, {"typeid", 0x04}, {"typename", 0x04}, {"typeof", 0x10}, {"union", 0x03},
    {"unsigned", 0x03}, {"using", 0x04}, {"void", 0x03}, {"virtual", 0x05}, {"volatile", 0x0b},
    {"while", 0x02}, {"wchar_t", 0x05}, {"xor", 0x24}, {"xor_eq", 0x24}, {"__cdecl", 0x08},
    {"__emit", 0x08}, {"__except", 0x08}, {"__export", 0x08}, {"__finally", 0x08},
    {"__saveregs", 0x08}, {"__segname", 0x08}, {"__self", 0x08}, {"__stdcall", 0x08},
    {"__syscall", 0x08}, {"__try", 0x08}, {"_cdecl", 0x08}, {"_emit", 0x08}, {"_export", 0x08},
    {"_saveregs", 0x08}, {"_seg", 0x08}, {"_segname", 0x08}, {"_self", 0x08}, {"__asm", 0x09},
    {"__based", 0x09}, {"__declspec", 0x09}, {"__far", 0x09}, {"__fastcall", 0x09},
    {"__fortran", 0x09}, {"__huge", 0x09}, {"__inline", 0x09}, {"__interrupt", 0x09},
    {"__loadds", 0x09}, {"__near", 0x09}, {"__pascal", 0x09}, {"__segment", 0x09}, {"_asm", 0x09},
    {"_based", 0x09}, {"_far", 0x09}, {"_fastcall", 0x09}, {"_fortran", 0x09}, {"_huge", 0x09},
    {"_inline", 0x09}, {"_interrupt", 0x09}, {"_loadds", 0x09}, {"_near", 0x09},
    {"_pascal", 0x09}, {"_segment", 0x09}, {"__int8", 0x0b}, {"__int16", 0x0b}, {"__int32", 0x0b},
    {"__int64", 0x0b}, {"__alignof", 0x10}, {"__alignof__", 0x10}, {"__attribute", 0x10},
    {"__attribute__", 0x10}, {"__extension__", 0x10}, {"__typeof", 0x10}, {"__typeof__", 0x10},
    {"__asm__", 0x11}, {"__const", 0x11}, {"__const__", 0x11}, {"__inline__", 0x11},
    {"__signed", 0x11}, {"__signed__", 0x11}, {"__volatile", 0x11}, {"__volatile__", 0x11}, {nullptr, 0},
};

const AltToken g_alt_tokens[12] = {
    {"and_eq", "&="}, {"and", "&&"},  {"bitand", "&"}, {"bitor", "|"},  {"compl", "~"},
    {"not_eq", "!="}, {"not", "!"},   {"or_eq", "|="}, {"or", "||"},    {"xor_eq", "^="},
    {"xor", "^"},     {nullptr, nullptr},
};

namespace {

// Open addressing over the 144 words: every word has its own slot, so a look-up costs one hash
// and, for a keyword, one compare. Words can only be keywords when they are 2 to 16 bytes long.
constexpr unsigned kSlots = 512;
constexpr std::size_t kMinLen = 2, kMaxLen = 16;

struct KeywordIndex {
    short slot[kSlots];
    unsigned char length[kSlots];  // the length of the slot's word
    KeywordIndex()
    {
        for (short& s : slot) s = -1;
        for (short i = 0; g_keyword_table[i].text; ++i) {
            unsigned h = hash(g_keyword_table[i].text, std::strlen(g_keyword_table[i].text));
            while (slot[h] >= 0) h = (h + 1) & (kSlots - 1);
            slot[h] = i;
            length[h] = static_cast<unsigned char>(std::strlen(g_keyword_table[i].text));
        }
    }
    // Of the length, the first two and the last two bytes: every word of the table is told apart
    // by these well enough for short probe runs, and a look-up reads five bytes, not the word.
    static unsigned hash(const char* s, std::size_t n)
    {
        auto b = [s](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
        std::uint32_t h = static_cast<std::uint32_t>(n) * 0x9E3779B1u;
        h ^= b(0) * 0x85EBCA77u;
        h ^= b(1) * 0xC2B2AE3Du;
        h ^= b(n - 1) * 0x27D4EB2Fu;
        h ^= b(n - 2) * 0x165667B1u;
        return (h ^ (h >> 15) ^ (h >> 23)) & (kSlots - 1);
    }
    const KeywordEntry* find(std::string_view w) const
    {
        if (w.size() < kMinLen || w.size() > kMaxLen) return nullptr;
        unsigned char c0 = static_cast<unsigned char>(w[0]);
        if (c0 != '_' && (c0 < 'a' || c0 > 'z')) return nullptr;
        unsigned h = hash(w.data(), w.size());
        for (; slot[h] >= 0; h = (h + 1) & (kSlots - 1)) {
            const KeywordEntry& e = g_keyword_table[slot[h]];
            if (length[h] == w.size() && std::memcmp(e.text, w.data(), w.size()) == 0) return &e;
        }
        return nullptr;
    }
};

const KeywordIndex& keyword_index()
{
    static const KeywordIndex index;
    return index;
}

}  // namespace

std::uint32_t scan_keyword_lookup(std::string_view word, bool decl_only)
{
    const KeywordEntry* e = keyword_index().find(word);
    if (!e) return 0;
    if (decl_only && !(e->flags & KW_DECL)) return 0;
    if ((e->flags & KW_CPP) && !opt_on(opt_cplusplus)) return 0;
    return e->flags;
}

int scan_is_cpp_keyword(std::string_view word)
{
    const KeywordEntry* e = keyword_index().find(word);
    return e && (e->flags & KW_CPP) ? 1 : 0;
}

int scan_replace_alt_token()
{
    for (const AltToken* t = g_alt_tokens; t->name; ++t) {
        if (g_token == t->name) {
            g_token = t->op;
            g_token_class = TC_OPERATOR;
            return 1;
        }
    }
    return 0;
}
