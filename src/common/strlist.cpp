// String lists and the name hash.
#include "common/strlist.h"

// Keeps a list's ordered vector and hash set in step: a text enters the vector only if the set
// took it, and a duplicate still returns true.
bool strlist_append(std::string_view text, StrList* list)
{
    if (!list) return false;
    std::string t(text);
    if (list->index.insert(t).second) list->items.push_back(std::move(t));
    return true;
}

bool strlist_prepend(std::string_view text, StrList* list)
{
    if (!list) return false;
    std::string t(text);
    if (list->index.insert(t).second) list->items.insert(list->items.begin(), std::move(t));
    return true;
}

bool strlist_contains(std::string_view text, const StrList& list)
{
    return list.index.find(std::string(text)) != list.index.end();
}

void strlist_free(StrList* list)
{
    if (!list) return;
    list->items.clear();
    list->index.clear();
}

std::uint32_t name_hash(std::string_view name)
{
    std::uint32_t h = 0;
    for (unsigned char c : name) {
        // The top four bits fold into bits 4 to 7 and are cleared, so the next shift loses none.
        h = (h << 4) + c;
        std::uint32_t g = h & 0xF0000000u;
        if (g != 0) {
            h ^= g >> 24;
            h &= ~g;
        }
    }
    return h % kNameChains;
}
