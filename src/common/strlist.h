// Owned string lists (option texts, directories, defines, name lists) and the PJW name hash.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A list of unique texts in insertion order (prepends go to the front). Membership is indexed,
// so long name lists (-S@, -Q@, -D@) stay cheap to query.
struct StrList {
    std::vector<std::string> items;
    std::unordered_set<std::string> index;

    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
};

// Appends a copy unless an equal text (byte for byte) is present. False only for a null list.
bool strlist_append(std::string_view text, StrList* list);
// Inserts a copy at the front unless an equal text is present. False only for a null list.
bool strlist_prepend(std::string_view text, StrList* list);
bool strlist_contains(std::string_view text, const StrList& list);
void strlist_free(StrList* list);

// PJW hash of a name modulo 1021; 0 for an empty name.
std::uint32_t name_hash(std::string_view name);
inline std::uint32_t name_hash(const char* name) { return name ? name_hash(std::string_view(name)) : 0; }

constexpr std::uint32_t kNameChains = 1021;
