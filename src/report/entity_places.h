// The further definition places of entries (EntityEntry::extra_places): finding a (file, line)
// pair and appending a node. Short lists are walked; a long one gets an index of its pairs and
// its last node, so that a name defined thousands of times is not walked at every definition.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "report/entity.h"

class EntityPlaces {
public:
    // True when the entry lists a place of FILE and LINE.
    bool has(const EntityEntry* e, const FileRecord* file, std::uint32_t line);
    // Appends NODE (its file and line set) at the end of the entry's list.
    void append(EntityEntry* e, EntityPlace* node);
    // Forgets every index (the clean-up).
    void clear() { long_.clear(); }

private:
    struct Key {
        const FileRecord* file;
        std::uint32_t line;
        bool operator==(const Key& o) const { return file == o.file && line == o.line; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return std::hash<const void*>()(k.file) ^ (static_cast<std::size_t>(k.line) * 0x9E3779B97F4A7C15ull);
        }
    };
    struct Index {
        std::unordered_set<Key, KeyHash> keys;
        EntityPlace* last = nullptr;
    };
    // Lists from this length on are indexed.
    static constexpr std::uint32_t kIndexFrom = 8;
    Index* index_of(const EntityEntry* e);
    std::unordered_map<const EntityEntry*, Index> long_;
};
