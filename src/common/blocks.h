// Big blocks for the long-lived tables (record pools, string tables, hash indexes, file texts):
// memory taken from the kernel in aligned runs of huge-page size and offered to it for
// transparent huge pages, so that a run touches a few large pages instead of many small ones.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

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

// Bytes handed out and not yet freed, and bytes mapped from the kernel now (for the tests).
std::size_t block_live_bytes();
std::size_t block_mapped_bytes();

// How the system's transparent huge pages are set ("always [madvise] never" and so on): only
// where it says "[madvise]" are the runs offered with madvise; with "always" the kernel uses huge
// pages anyway, with "never" it uses none. Read once; the tests may override it.
enum class HugePageMode : std::uint8_t { unknown, always, madvise, never };
HugePageMode block_huge_page_mode();
HugePageMode block_parse_huge_page_mode(const char* setting);
void block_set_huge_page_mode(HugePageMode mode);
// The number of runs offered with madvise (runs of at least a chunk), and of those the kernel
// refused (for the tests).
std::size_t block_advised_runs();
std::size_t block_refused_runs();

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
