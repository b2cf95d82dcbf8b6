// A pool of records of one type, allocated in large blocks and freed together: the tables of a
// run hold millions of small nodes that live until the run's clean-up.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <class T, std::size_t BlockCount = 1024>
class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() { clear(); }

    // A new value-initialised record; it stays valid until clear().
    template <class... Args>
    T* make(Args&&... args)
    {
        if (blocks_.empty() || used_ == BlockCount) {
            blocks_.push_back(static_cast<T*>(::operator new(sizeof(T) * BlockCount, std::align_val_t(alignof(T)))));
            used_ = 0;
        }
        T* slot = blocks_.back() + used_;
        new (slot) T(std::forward<Args>(args)...);
        ++used_;
        return slot;
    }

    // Destroys every record, in allocation order, and releases the blocks.
    void clear()
    {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            std::size_t n = b + 1 == blocks_.size() ? used_ : BlockCount;
            if constexpr (!std::is_trivially_destructible_v<T>)
                for (std::size_t i = 0; i < n; ++i) blocks_[b][i].~T();
            ::operator delete(blocks_[b], std::align_val_t(alignof(T)));
        }
        blocks_.clear();
        used_ = 0;
    }

private:
    std::vector<T*> blocks_;
    std::size_t used_ = 0;
};
