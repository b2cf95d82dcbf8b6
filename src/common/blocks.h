// Big blocks for the long-lived tables (record pools, string tables, hash indexes, file texts):
// memory taken from the kernel in aligned runs of huge-page size, offered to it for transparent
// huge pages unless the program keeps small pages (both programs do: their tables fill a few
// runs, and a huge page holds a whole run in memory for the first records cut from it).
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// The size of one huge page, and of the runs that blocks are cut from.
constexpr std::size_t kBlockChunk = std::size_t(2) << 20;

// BYTES of memory aligned to ALIGN (a power of two, at most 4096), never null: std::bad_alloc
// when the kernel refuses. For records that live until the run's clean-up (the pools' blocks):
// blocks up to a quarter of a chunk are cut from shared chunks, each from the first chunk with
// room for it, and a chunk goes back to the kernel once every block cut from it is freed; larger
// ones are runs. Freed with block_free and the same size.
void* block_alloc(std::size_t bytes, std::size_t align = alignof(std::max_align_t));
void block_free(void* p, std::size_t bytes);
// A run of its own: BYTES rounded up to whole pages, beginning on a chunk boundary, so that every
// whole chunk of it can be one huge page; freed straight back to the kernel by block_free_run
// with the same size. For the tables that grow (a container's buffer is given back as it grows).
void* block_alloc_run(std::size_t bytes);
void block_free_run(void* p, std::size_t bytes);

// From here on (ON) the runs and chunks mapped keep small pages, or are offered for huge pages
// again (off, the start). For a program whose tables fill only a few chunks: a huge page holds
// a whole chunk in memory for the few records cut from it so far.
void block_keep_small_pages(bool on);

// A standard allocator over runs for the containers of the tables: requests of at least
// MinBytes are runs, smaller ones come from the ordinary heap (a table starts small).
template <class T, std::size_t MinBytes = (std::size_t(64) << 10)>
struct BlockAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = BlockAllocator<U, MinBytes>;
    };
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U, MinBytes>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        std::size_t bytes = n * sizeof(T);
        if (bytes < MinBytes) return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
        return static_cast<T*>(block_alloc_run(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        std::size_t bytes = n * sizeof(T);
        if (bytes < MinBytes)
            ::operator delete(p, std::align_val_t(alignof(T)));
        else
            block_free_run(p, bytes);
    }
    template <class U>
    bool operator==(const BlockAllocator<U, MinBytes>&) const noexcept
    {
        return true;
    }
};

// BlockAllocator for buffers that are filled right after they grow (file texts): the bytes a
// resize adds are left as they are instead of being zeroed first.
template <class T>
struct BlockBufferAllocator : BlockAllocator<T> {
    template <class U>
    struct rebind {
        using other = BlockBufferAllocator<U>;
    };
    BlockBufferAllocator() = default;
    template <class U>
    BlockBufferAllocator(const BlockBufferAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const BlockBufferAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const BlockBufferAllocator<U>&) const noexcept
    {
        return false;
    }
};

// Slots of one size cut from blocks, for the nodes of node-based containers (a map's nodes are
// allocated one at a time): the nodes then share the huge pages of the tables instead of taking
// small heap pages one by one. A freed slot is handed out again; the blocks go back once the last
// slot is freed. Plain state without a destructor, so that containers destroyed at exit in any
// order can give their nodes back.
template <std::size_t Size, std::size_t Align>
struct NodeArena {
    static constexpr std::size_t kAlign = Align < alignof(void*) ? alignof(void*) : Align;
    static constexpr std::size_t kSlot = ((Size < sizeof(void*) ? sizeof(void*) : Size) + kAlign - 1) / kAlign * kAlign;
    static constexpr std::size_t kHeader = (sizeof(void*) + kAlign - 1) / kAlign * kAlign;
    static constexpr std::size_t kBlockBytes = std::size_t(64) << 10;
    static_assert(kHeader + kSlot <= kBlockBytes, "node too large for a block");

    struct FreeSlot {
        FreeSlot* next;
    };
    FreeSlot* free_slots = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
    void* blocks = nullptr;  // each block begins with the address of the one made before it
    std::size_t live = 0;

    void* take()
    {
        ++live;
        if (FreeSlot* f = free_slots) {
            free_slots = f->next;
            return f;
        }
        if (cursor == end) {
            char* b = static_cast<char*>(block_alloc(kBlockBytes, kAlign));
            *reinterpret_cast<void**>(b) = blocks;
            blocks = b;
            cursor = b + kHeader;
            end = cursor + (kBlockBytes - kHeader) / kSlot * kSlot;
        }
        void* p = cursor;
        cursor += kSlot;
        return p;
    }
    void give(void* p) noexcept
    {
        auto* f = static_cast<FreeSlot*>(p);
        f->next = free_slots;
        free_slots = f;
        if (--live != 0) return;
        while (blocks) {
            void* next = *static_cast<void**>(blocks);
            block_free(blocks, kBlockBytes);
            blocks = next;
        }
        free_slots = nullptr;
        cursor = end = nullptr;
    }
};

template <std::size_t Size, std::size_t Align>
inline NodeArena<Size, Align> g_node_arena{};

// A standard allocator for node-based containers: single objects come from the arena of their
// size, anything else (a hash table's bucket array) from the ordinary heap.
template <class T>
struct NodeAllocator {
    using value_type = T;
    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n == 1) return static_cast<T*>(g_node_arena<sizeof(T), alignof(T)>.take());
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1)
            g_node_arena<sizeof(T), alignof(T)>.give(p);
        else
            ::operator delete(p, std::align_val_t(alignof(T)));
    }
    template <class U>
    bool operator==(const NodeAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const NodeAllocator<U>&) const noexcept
    {
        return false;
    }
};
