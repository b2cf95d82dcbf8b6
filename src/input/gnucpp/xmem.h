// Allocation registry of the GNU-derived preprocessor: every block it allocates is registered,
// so that the end of each run frees whatever the run left behind.
#pragma once
#include <cstddef>
#include <cstdint>

struct XmemEntry {
    std::size_t size;        // bytes requested
    std::uint32_t alloc_nr;  // running number, from 1 after each clean-up
    std::uint32_t free_nr;   // 0 while the block is live
    void* ptr;
    void* copy;              // always null
    const char* allocator;   // "malloc", "calloc" or "realloc"
};

constexpr int XMEM_PAGE_ENTRIES = 16;
constexpr int XMEM_BUCKETS = 61;

struct XmemPage {
    XmemPage* next;          // next page of the same bucket
    std::uint32_t used;      // entries in use, at most 16
    XmemEntry* entries;      // array of 16 entries
    XmemPage* prev;          // previous page of the bucket (unlinking in constant time)
    std::uint64_t seq;       // position in the bucket's chain order
};

struct XmemStats {
    std::uint64_t bytes_allocated;
    std::uint64_t bytes_peak;
    std::uint64_t registry_bytes;  // 244 for the bucket array, 396 per page
    std::uint32_t allocs;
    std::uint32_t reallocs;
    std::uint32_t frees;
};

extern XmemPage** g_xmem_buckets;  // 61 chains, null between runs
extern int g_xmem_trace;           // registration on while non-zero
extern XmemStats g_xmem_stats;

void* xmem_malloc(std::size_t size);
void* xmem_calloc(std::size_t count, std::size_t size);
void* xmem_realloc(void* block, std::size_t size);
void xmem_free(void* block);
void xmem_cleanup();
void xmem_set_trace(int level);
