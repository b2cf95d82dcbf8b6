// An open-addressing table of (hash, value) slots with linear probing: the look-up indexes that
// stand beside the tables whose own order shows in results. A slot is empty while its value
// converts to false; the caller gives the hash and says which value it is looking for.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/blocks.h"

// A hash of a name for the tables below (FNV-1a, folded to 32 bits): the probe position takes its
// low bits, so every byte of the name must reach them.
inline std::uint32_t probe_name_hash(std::string_view name)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

template <class V>
class ProbeTable {
public:
    // MAX_LOAD_PERCENT: the table doubles before it gets fuller than this.
    explicit ProbeTable(std::size_t first_size = 4096, std::size_t max_load_percent = 75)
        : first_size_(first_size), max_load_(max_load_percent)
    {
    }

    // The value with hash H that IS accepts, or an empty value.
    template <class Is>
    V find(std::uint32_t h, Is is) const
    {
        if (slots_.empty()) return V{};
        for (std::size_t i = h & mask();; i = (i + 1) & mask()) {
            const Slot& s = slots_[i];
            if (!s.value) return V{};
            if (s.hash == h && is(s.value)) return s.value;
        }
    }
    // The slot of the value IS accepts; when there is none, a new empty slot for it, which the
    // caller fills at once.
    template <class Is>
    V& slot(std::uint32_t h, Is is)
    {
        if ((count_ + 1) * 100 > slots_.size() * max_load_) grow();
        std::size_t i = h & mask();
        for (; slots_[i].value; i = (i + 1) & mask())
            if (slots_[i].hash == h && is(slots_[i].value)) return slots_[i].value;
        ++count_;
        slots_[i].hash = h;
        return slots_[i].value;
    }
    // Removes the value IS accepts; false when there is none.
    template <class Is>
    bool erase(std::uint32_t h, Is is)
    {
        if (slots_.empty()) return false;
        std::size_t i = h & mask();
        for (;; i = (i + 1) & mask()) {
            if (!slots_[i].value) return false;
            if (slots_[i].hash == h && is(slots_[i].value)) break;
        }
        // Shift the following entries of the run back, so that no look-up stops early.
        for (std::size_t j = (i + 1) & mask(); slots_[j].value; j = (j + 1) & mask()) {
            std::size_t home = slots_[j].hash & mask();
            if (((j - home) & mask()) >= ((j - i) & mask())) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Slot{};
        --count_;
        return true;
    }
    template <class Fn>
    void for_each(Fn fn)
    {
        for (Slot& s : slots_)
            if (s.value) fn(s.value);
    }
    std::size_t size() const { return count_; }
    void clear()
    {
        Slots().swap(slots_);
        count_ = 0;
    }
    // Empties the table and keeps its room.
    void reset()
    {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        count_ = 0;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        V value{};
    };
    using Slots = std::vector<Slot, BlockAllocator<Slot>>;
    std::size_t mask() const { return slots_.size() - 1; }
    void grow()
    {
        Slots old;
        old.swap(slots_);
        slots_.assign(old.empty() ? first_size_ : old.size() * 2, Slot{});
        for (const Slot& s : old) {
            if (!s.value) continue;
            std::size_t i = s.hash & mask();
            while (slots_[i].value) i = (i + 1) & mask();
            slots_[i] = s;
        }
    }
    Slots slots_;
    std::size_t count_ = 0;
    std::size_t first_size_;
    std::size_t max_load_;
};
