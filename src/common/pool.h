// A pool of records of one type, allocated in large blocks (cut from the huge-page chunks of
// common/blocks.h) and freed together: the tables of a run hold millions of small nodes that live
// until the run's clean-up. A record given back before then is handed out again, so records
// dropped and made during a run do not grow the pool.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/blocks.h"

template <class T, std::size_t BlockCount = 1024>
class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() { clear(); }

    // A new value-initialised record; it stays valid until clear() or release().
    template <class... Args>
    T* make(Args&&... args)
    {
        if (!free_.empty()) {
            T* slot = free_.back();
            free_.pop_back();
            *slot = T(std::forward<Args>(args)...);
            return slot;
        }
        if (blocks_.empty() || used_ == BlockCount) {
            blocks_.push_back(static_cast<T*>(block_alloc(sizeof(T) * BlockCount, alignof(T))));
            used_ = 0;
        }
        T* slot = blocks_.back() + used_;
        new (slot) T(std::forward<Args>(args)...);
        ++used_;
        return slot;
    }

    // Records cut from the blocks so far, and the I-th of them: for a pool that gives no record
    // back, a record's number in order of creation stands for it in 32 bits.
    std::size_t made() const { return blocks_.empty() ? 0 : (blocks_.size() - 1) * BlockCount + used_; }
    T* at(std::size_t i) const { return blocks_[i / BlockCount] + i % BlockCount; }

    // Gives a record back: its contents are dropped now (what it owns is freed) and its slot is
    // the next one make() hands out.
    void release(T* p)
    {
        *p = T{};
        free_.push_back(p);
    }

    // Destroys every record, in allocation order, and releases the blocks.
    void clear()
    {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            std::size_t n = b + 1 == blocks_.size() ? used_ : BlockCount;
            if constexpr (!std::is_trivially_destructible_v<T>)
                for (std::size_t i = 0; i < n; ++i) blocks_[b][i].~T();
            block_free(blocks_[b], sizeof(T) * BlockCount);
        }
        blocks_.clear();
        std::vector<T*>().swap(free_);
        used_ = 0;
    }

private:
    std::vector<T*> blocks_;
    std::vector<T*> free_;  // released records, kept alive in their default state
    std::size_t used_ = 0;
};
