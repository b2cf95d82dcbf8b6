// Allocation registry: 61 buckets of 16-entry pages keyed by block address, freed as a whole at
// the end of every preprocessor run. Small blocks come from a pool and carry their registry slot;
// an address index beside the pages finds the others. Frees are constant-time either way.
#include "input/gnucpp/xmem.h"
#include "input/gnucpp/xmem_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "common/messages.h"
#include "common/probe_table.h"

XmemPage** g_xmem_buckets = nullptr;
int g_xmem_trace = 1;
XmemStats g_xmem_stats = {};

namespace {

constexpr std::uint64_t kBucketArrayBytes = 244;
constexpr std::uint64_t kPageBytes = 396;
// Requests above the largest object size cannot be met; they count as out of memory at once.
constexpr std::size_t kMaxRequest = static_cast<std::size_t>(PTRDIFF_MAX);

// The pages of a bucket that have room, in chain order, with the first of them at hand (every
// registration asks for it).
class NonFull {
public:
    bool empty() const { return first_ == nullptr; }
    XmemPage* first() const { return first_; }
    void add(XmemPage* page)
    {
        pages_.insert(page);
        first_ = *pages_.begin();
    }
    void remove(XmemPage* page)
    {
        pages_.erase(page);
        first_ = pages_.empty() ? nullptr : *pages_.begin();
    }
    void clear()
    {
        pages_.clear();
        first_ = nullptr;
    }

private:
    struct BySeq {
        bool operator()(const XmemPage* a, const XmemPage* b) const { return a->seq < b->seq; }
    };
    std::set<XmemPage*, BySeq> pages_;
    XmemPage* first_ = nullptr;
};

struct BucketSide {
    XmemPage* tail = nullptr;
    std::uint64_t next_seq = 0;
    NonFull nonfull;
};

// Block address -> its page, in open addressing, so that the millions of registrations and
// frees of a run allocate nothing per block.
class PageIndex {
public:
    XmemPage* find(const void* key) const { return table_.find(hash(key), Same{key}).page; }
    void set(const void* key, XmemPage* page) { table_.slot(hash(key), Same{key}) = {key, page}; }
    bool erase(const void* key) { return table_.erase(hash(key), Same{key}); }
    std::size_t size() const { return table_.size(); }
    void reset() { table_.reset(); }

private:
    struct Entry {
        const void* key = nullptr;
        XmemPage* page = nullptr;
        explicit operator bool() const { return key != nullptr; }
    };
    struct Same {
        const void* key;
        bool operator()(const Entry& e) const { return e.key == key; }
    };
    static std::uint32_t hash(const void* key)
    {
        auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<std::uint32_t>(x);
    }
    ProbeTable<Entry> table_{1024, 50};
};

std::uint32_t g_alloc_counter = 0;
std::size_t g_live = 0;  // registered blocks
std::vector<BucketSide>* g_sides = nullptr;
PageIndex* g_index = nullptr;

std::size_t bucket_of(const void* block)
{
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(block) % XMEM_BUCKETS);
}

bool is_null(const void* block) { return reinterpret_cast<std::uintptr_t>(block) < 4; }

// Small blocks of a run come from chunks that the clean-up returns whole; a freed one waits on
// the list of its size for the next request of that size. A run allocates and frees tens of
// thousands of them, and the library's allocator spends more on each than the registry does.
// Under AddressSanitizer every block comes from the library, so that it keeps watching them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// In front of every pool block: the block's own address while it is registered (null while it
// is free) and its registry slot, the page with the entry's index in the page's low bits (pages
// are 16-byte aligned). A free finds the entry without a look-up; a pointer that is not a live
// pool block fails the check without anything outside the pool's chunks being read.
struct BlockHeader {
    const void* self;
    std::uintptr_t slot;
};

std::uintptr_t slot_of(const XmemPage* page, std::uint32_t index)
{
    return reinterpret_cast<std::uintptr_t>(page) | index;
}
XmemPage* slot_page(std::uintptr_t slot) { return reinterpret_cast<XmemPage*>(slot & ~std::uintptr_t(15)); }
std::uint32_t slot_index(std::uintptr_t slot) { return static_cast<std::uint32_t>(slot & 15); }

class SmallPool {
public:
    static constexpr std::size_t kMax = 1024;  // larger blocks come from the library
    void* take(std::size_t size)
    {
        const std::size_t cls = (size + kGrain - 1) / kGrain;
        char* raw = static_cast<char*>(free_[cls]);
        if (raw) {
            free_[cls] = *reinterpret_cast<void**>(raw + sizeof(BlockHeader));
        } else {
            const std::size_t bytes = cls * kGrain + sizeof(BlockHeader);
            if (static_cast<std::size_t>(end_ - next_) < bytes && !grow()) return nullptr;
            raw = next_;
            next_ += bytes;
        }
        reinterpret_cast<BlockHeader*>(raw)->self = nullptr;
        return raw + sizeof(BlockHeader);
    }
    void give(void* block, std::size_t size)
    {
        const std::size_t cls = (size + kGrain - 1) / kGrain;
        char* raw = static_cast<char*>(block) - sizeof(BlockHeader);
        reinterpret_cast<BlockHeader*>(raw)->self = nullptr;
        *static_cast<void**>(block) = free_[cls];
        free_[cls] = raw;
    }
    // The header of a block taken from the pool (whether registered or not).
    static BlockHeader* header(const void* block)
    {
        return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) -
                                              sizeof(BlockHeader));
    }
    // The header of BLOCK when it is a registered pool block, else null.
    BlockHeader* live_header(const void* block) const
    {
        const auto a = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t base = a & ~(kChunk - 1);
        if (a % kGrain != 0 || a - base < sizeof(BlockHeader) ||
            !std::binary_search(chunks_.begin(), chunks_.end(), base))
            return nullptr;
        BlockHeader* h = header(block);
        return h->self == block ? h : nullptr;
    }
    // The end of a run: every block goes. The chunks are kept for the next run (fresh memory
    // from the system costs a page fault per page); they are no pool memory until taken again.
    void release()
    {
        try {
            spare_.insert(spare_.end(), chunks_.begin(), chunks_.end());
        } catch (const std::bad_alloc&) {
            for (std::uintptr_t c : chunks_) std::free(reinterpret_cast<void*>(c));
        }
        chunks_.clear();
        next_ = end_ = nullptr;
        for (void*& f : free_) f = nullptr;
    }

private:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kChunk = std::size_t(256) << 10;  // also the chunks' alignment
    bool grow()
    {
        void* c = nullptr;
        if (!spare_.empty()) {
            // Cleared, so that no header of the last run looks like a live block.
            c = reinterpret_cast<void*>(spare_.back());
            spare_.pop_back();
            std::memset(c, 0, kChunk);
        } else if (::posix_memalign(&c, kChunk, kChunk) != 0) {
            return false;
        }
        const auto base = reinterpret_cast<std::uintptr_t>(c);
        try {
            chunks_.insert(std::upper_bound(chunks_.begin(), chunks_.end(), base), base);
        } catch (const std::bad_alloc&) {
            std::free(c);
            return false;
        }
        next_ = static_cast<char*>(c);
        end_ = next_ + kChunk;
        return true;
    }
    std::vector<std::uintptr_t> chunks_;  // sorted
    std::vector<std::uintptr_t> spare_;   // chunks of earlier runs
    char* next_ = nullptr;
    char* end_ = nullptr;
    void* free_[kMax / kGrain + 1] = {};
};

SmallPool g_pool;

// A registered block of SIZE bytes came from the pool (registration and the pool go together).
bool pooled(std::size_t size) { return kPooled && size <= SmallPool::kMax; }

void* new_block(std::size_t size)
{
    return g_xmem_trace && pooled(size) ? g_pool.take(size) : std::malloc(size);
}

void release_block(void* block, std::size_t size)
{
    if (pooled(size)) g_pool.give(block, size);
    else std::free(block);
}

// The programs' out-of-memory stop, once the run's blocks are freed (so that the message can be
// written): main cleans up, deletes the files this run created and ends with exit code 1.
[[noreturn]] void xmem_out_of_memory()
{
    xmem_cleanup();
    fatal_out_of_memory();
}

void xmem_test_null(const void* block, std::size_t)
{
    if (is_null(block)) xmem_out_of_memory();
}

void xmem_create_buckets()
{
    g_xmem_buckets = static_cast<XmemPage**>(std::calloc(XMEM_BUCKETS, sizeof(XmemPage*)));
    if (!g_xmem_buckets) xmem_out_of_memory();
    // The side tables outlive a clean-up with their room, so that every run does not grow its
    // index again from the smallest size.
    try {
        if (!g_sides) g_sides = new std::vector<BucketSide>(XMEM_BUCKETS);
        if (!g_index) g_index = new PageIndex();
    } catch (const std::bad_alloc&) {
        xmem_out_of_memory();
    }
    g_xmem_stats.registry_bytes += kBucketArrayBytes;
}

XmemPage* page_with_room(std::size_t bucket)
{
    BucketSide& side = (*g_sides)[bucket];
    if (!side.nonfull.empty()) return side.nonfull.first();
    // The page and its entries in one block, the entries right behind the page.
    static_assert(sizeof(XmemPage) % alignof(XmemEntry) == 0, "entries behind the page stay aligned");
    auto* page = static_cast<XmemPage*>(std::calloc(1, sizeof(XmemPage) + XMEM_PAGE_ENTRIES * sizeof(XmemEntry)));
    if (!page) xmem_out_of_memory();
    page->entries = reinterpret_cast<XmemEntry*>(page + 1);
    page->seq = side.next_seq++;
    page->prev = side.tail;
    if (side.tail) side.tail->next = page;
    else g_xmem_buckets[bucket] = page;
    side.tail = page;
    try {
        side.nonfull.add(page);
    } catch (const std::bad_alloc&) {
        xmem_out_of_memory();
    }
    g_xmem_stats.registry_bytes += kPageBytes;
    return page;
}

void xmem_register(void* block, std::size_t size, const char* name)
{
    if (!g_xmem_buckets) xmem_create_buckets();
    std::size_t bucket = bucket_of(block);
    XmemPage* page = page_with_room(bucket);
    XmemEntry& e = page->entries[page->used];
    e.size = size;
    e.alloc_nr = ++g_alloc_counter;
    e.free_nr = 0;
    e.ptr = block;
    e.copy = nullptr;
    e.allocator = name;
    const std::uint32_t index = page->used;
    if (++page->used == XMEM_PAGE_ENTRIES) (*g_sides)[bucket].nonfull.remove(page);
    ++g_live;
    if (pooled(size)) {
        BlockHeader* h = SmallPool::header(block);
        h->self = block;
        h->slot = slot_of(page, index);
    } else {
        try {
            g_index->set(block, page);
        } catch (const std::bad_alloc&) {
            xmem_out_of_memory();
        }
    }
    g_xmem_stats.bytes_allocated += size;
    if (g_xmem_stats.bytes_allocated > g_xmem_stats.bytes_peak)
        g_xmem_stats.bytes_peak = g_xmem_stats.bytes_allocated;
}

// Removes the entry of a registered block (without freeing the block); false when unknown.
// The block's size goes to *SIZE.
bool xmem_unregister(const void* block, const char*, std::size_t* size = nullptr)
{
    if (!g_xmem_buckets) return false;
    XmemPage* page = nullptr;
    std::uint32_t i = 0;
    if (BlockHeader* h = kPooled ? g_pool.live_header(block) : nullptr) {
        page = slot_page(h->slot);
        i = slot_index(h->slot);
        h->self = nullptr;
    } else {
        page = g_index->find(block);
        if (!page) return false;
        g_index->erase(block);
        while (i < page->used && page->entries[i].ptr != block) ++i;
        if (i == page->used) return false;
    }
    --g_live;
    g_xmem_stats.bytes_allocated -= page->entries[i].size;
    if (size) *size = page->entries[i].size;
    std::size_t bucket = bucket_of(block);
    BucketSide& side = (*g_sides)[bucket];
    bool was_full = page->used == XMEM_PAGE_ENTRIES;
    page->entries[i] = page->entries[page->used - 1];
    std::memset(&page->entries[page->used - 1], 0, sizeof(XmemEntry));
    // The entry moved into the gap: a pool block's header follows it.
    if (i < page->used - 1 && pooled(page->entries[i].size))
        SmallPool::header(page->entries[i].ptr)->slot = slot_of(page, i);
    --page->used;
    if (page->used == 0) {
        side.nonfull.remove(page);
        if (page->prev) page->prev->next = page->next;
        else g_xmem_buckets[bucket] = page->next;
        if (page->next) page->next->prev = page->prev;
        else side.tail = page->prev;
        std::free(page);
        g_xmem_stats.registry_bytes -= kPageBytes;
    } else if (was_full) {
        try {
            side.nonfull.add(page);
        } catch (const std::bad_alloc&) {
            xmem_out_of_memory();
        }
    }
    return true;
}

void xmem_free_checked(void* block, const char* name)
{
    if (!block || is_null(block)) {
        std::fflush(stdout);
        return;
    }
    std::size_t size = 0;
    if (!xmem_unregister(block, name, &size)) {
        std::fflush(stdout);
        return;
    }
    release_block(block, size);
    ++g_xmem_stats.frees;
}

void* xmem_alloc(std::size_t size, const char* name)
{
    // A zero-byte request gets one byte: a null result must mean only that memory ran out.
    if (size == 0) size = 1;
    void* block = size > kMaxRequest ? nullptr : new_block(size);
    if (block && g_xmem_trace) xmem_register(block, size, name);
    xmem_test_null(block, size);
    ++g_xmem_stats.allocs;
    return block;
}

}  // namespace

void* xmem_malloc(std::size_t size) { return xmem_alloc(size, "malloc"); }

void* xmem_calloc(std::size_t count, std::size_t size)
{
    std::uint64_t product = static_cast<std::uint64_t>(count) * size;
    if ((size != 0 && product / size != count) || product > UINT32_MAX) {
        std::fflush(stdout);
        return nullptr;
    }
    void* block = xmem_alloc(static_cast<std::size_t>(product), "calloc");
    std::memset(block, 0, static_cast<std::size_t>(product));
    return block;
}

void* xmem_realloc(void* block, std::size_t size)
{
    if (is_null(block)) {
        std::fflush(stdout);
        block = nullptr;
    }
    // A reallocation to size 0 is a free: the library would release the block itself, and
    // reading its null result as a failure would free it a second time.
    if (size == 0) {
        if (block) {
            xmem_free_checked(block, "realloc");
            return nullptr;
        }
        size = 1;
    }
    // The old entry goes before the library may move the block: its address is not used once
    // the block has moved.
    std::size_t old_size = 0;
    const bool registered = block && xmem_unregister(block, "realloc", &old_size);
    void* fresh = nullptr;
    if (size > kMaxRequest) {
        fresh = nullptr;
    } else if (!block || (registered && (pooled(old_size) || (g_xmem_trace && pooled(size))))) {
        // A new block, or a pool block on either side: the text moves by hand.
        fresh = new_block(size);
        if (fresh && block) {
            std::memcpy(fresh, block, std::min(old_size, size));
            release_block(block, old_size);
        }
    } else {
        fresh = std::realloc(block, size);
        if (fresh && g_xmem_trace && pooled(size)) {
            // A block that was never registered, moved into a registered small one: the pool
            // holds it from now on.
            void* small = g_pool.take(size);
            if (small) std::memcpy(small, fresh, size);
            std::free(fresh);
            fresh = small;
        }
    }
    if (!fresh || is_null(fresh)) {
        // The old block is still there: a registered one is freed.
        if (registered) {
            release_block(block, old_size);
            ++g_xmem_stats.frees;
        }
        return nullptr;
    }
    if (g_xmem_trace) {
        xmem_register(fresh, size, "realloc");
        --g_alloc_counter;
    }
    ++g_xmem_stats.reallocs;
    return fresh;
}

void xmem_free(void* block) { xmem_free_checked(block, "free"); }

void xmem_cleanup()
{
    if (g_xmem_buckets) {
        for (int b = 0; b < XMEM_BUCKETS; ++b) {
            XmemPage* page = g_xmem_buckets[b];
            while (page) {
                for (std::uint32_t i = 0; i < page->used; ++i)
                    if (!pooled(page->entries[i].size)) std::free(page->entries[i].ptr);
                XmemPage* next = page->next;
                std::free(page);
                page = next;
            }
        }
        std::free(g_xmem_buckets);
        g_xmem_buckets = nullptr;
    }
    g_pool.release();
    if (g_sides)
        for (BucketSide& side : *g_sides) {
            side.tail = nullptr;
            side.next_seq = 0;
            side.nonfull.clear();
        }
    if (g_index) g_index->reset();
    g_live = 0;
    g_xmem_stats = XmemStats{};
    g_alloc_counter = 0;
}

void xmem_set_trace(int level) { g_xmem_trace = level; }

XmemEntry* xmem_find(const void* block)
{
    if (!g_xmem_buckets || is_null(block)) return nullptr;
    if (BlockHeader* h = kPooled ? g_pool.live_header(block) : nullptr)
        return &slot_page(h->slot)->entries[slot_index(h->slot)];
    XmemPage* page = g_index->find(block);
    if (!page) return nullptr;
    for (std::uint32_t i = 0; i < page->used; ++i)
        if (page->entries[i].ptr == block) return &page->entries[i];
    return nullptr;
}

std::size_t xmem_live_count() { return g_live; }
