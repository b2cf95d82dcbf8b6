// Big blocks for the long-lived tables, cut from runs of huge-page size mapped from the kernel.
#include "common/blocks.h"
#include "common/blocks_internal.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstring>

namespace {

// A chunk opens with its header; blocks are cut behind it, upwards, and the chunk goes back to
// the kernel as soon as its last block is freed, also while blocks are still being cut from it
// (it then leaves the cursors, and later blocks start in another chunk).
struct ChunkHeader {
    std::size_t live;  // blocks cut from it and not yet freed
};

constexpr std::size_t kSmallLimit = kBlockChunk / 4;

// The chunks that blocks are cut from, with the bytes used of each: a block goes to the first
// one it fits in, so a block too large for the rest of a chunk leaves that rest to smaller ones.
struct Cursor {
    char* chunk;
    std::size_t used;
};
constexpr std::size_t kMaxCursors = 64;

// Plain globals with no destructors: the pools of other files free their blocks while the
// program's static objects are destroyed, in an order no file controls.
constinit Cursor g_cursors[kMaxCursors] = {};
constinit std::size_t g_cursor_count = 0;
constinit std::size_t g_live_bytes = 0;
constinit std::size_t g_mapped_bytes = 0;
constinit std::size_t g_advised = 0;
constinit std::size_t g_refused = 0;
constinit HugePageMode g_mode = HugePageMode::unknown;
constinit bool g_small_pages = false;

int advise_huge_pages(void* start, std::size_t bytes) { return madvise(start, bytes, MADV_HUGEPAGE); }
constinit BlockAdvise g_advise = advise_huge_pages;

std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

std::size_t round_to_page(std::size_t n) { return round_up(n, 4096); }

// A run of BYTES (rounded up to whole pages) that begins on a chunk boundary. It keeps small
// pages when the program asks for that; else it is offered for huge pages where the system asks
// for that: the kernel backs each whole chunk of it with one huge page, and a rest smaller than
// a chunk with small pages, so no run holds more memory than it asked for. Null when the kernel
// refuses the mapping.
char* map_run(std::size_t bytes)
{
    bytes = round_to_page(bytes);
    // Map one chunk more than needed and give back the unaligned ends.
    std::size_t span = bytes + kBlockChunk;
    void* m = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    auto base = reinterpret_cast<std::uintptr_t>(m);
    std::uintptr_t start = (base + kBlockChunk - 1) & ~(std::uintptr_t(kBlockChunk) - 1);
    std::size_t head = start - base, tail = span - head - bytes;
    if (head) munmap(m, head);
    if (tail) munmap(reinterpret_cast<void*>(start + bytes), tail);
    if (bytes >= kBlockChunk && g_small_pages) {
        // With "always" the kernel backs every whole chunk with a huge page unless told not to.
        if (block_huge_page_mode() == HugePageMode::always)
            madvise(reinterpret_cast<void*>(start), bytes, MADV_NOHUGEPAGE);
    } else if (bytes >= kBlockChunk && block_huge_page_mode() == HugePageMode::madvise) {
        ++g_advised;
        // Refused (an old kernel, a sandbox): the run serves in small pages all the same.
        if (g_advise(reinterpret_cast<void*>(start), bytes) != 0) ++g_refused;
    }
    g_mapped_bytes += bytes;
    return reinterpret_cast<char*>(start);
}

void unmap_run(void* p, std::size_t bytes)
{
    bytes = round_to_page(bytes);
    munmap(p, bytes);
    g_mapped_bytes -= bytes;
}

ChunkHeader* chunk_of(void* p)
{
    return reinterpret_cast<ChunkHeader*>(reinterpret_cast<std::uintptr_t>(p) & ~(std::uintptr_t(kBlockChunk) - 1));
}

}  // namespace

HugePageMode block_parse_huge_page_mode(const char* setting)
{
    if (!setting) return HugePageMode::never;
    if (std::strstr(setting, "[madvise]")) return HugePageMode::madvise;
    if (std::strstr(setting, "[always]")) return HugePageMode::always;
    return HugePageMode::never;
}

HugePageMode block_huge_page_mode()
{
    if (g_mode != HugePageMode::unknown) return g_mode;
    char text[128] = {};
    if (FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r")) {
        if (!std::fgets(text, sizeof text, f)) text[0] = 0;
        std::fclose(f);
    }
    g_mode = block_parse_huge_page_mode(text);
    return g_mode;
}

void block_set_huge_page_mode(HugePageMode mode) { g_mode = mode; }

void block_keep_small_pages(bool on) { g_small_pages = on; }

BlockAdvise block_set_advise(BlockAdvise advise)
{
    BlockAdvise was = g_advise;
    g_advise = advise ? advise : advise_huge_pages;
    return was;
}

void* block_alloc_run(std::size_t bytes)
{
    if (bytes == 0) bytes = 1;
    char* run = map_run(bytes);
    if (!run) throw std::bad_alloc();
    g_live_bytes += bytes;
    return run;
}

void block_free_run(void* p, std::size_t bytes)
{
    if (!p) return;
    if (bytes == 0) bytes = 1;
    g_live_bytes -= bytes;
    unmap_run(p, bytes);
}

void* block_alloc(std::size_t bytes, std::size_t align)
{
    if (bytes == 0) bytes = 1;
    if (bytes > kSmallLimit) return block_alloc_run(bytes);
    Cursor* cur = nullptr;
    std::size_t at = 0;
    for (std::size_t i = 0; i < g_cursor_count && !cur; ++i) {
        at = round_up(g_cursors[i].used, align);
        if (at + bytes <= kBlockChunk) cur = &g_cursors[i];
    }
    if (!cur) {
        char* chunk = map_run(kBlockChunk);
        if (!chunk) throw std::bad_alloc();
        reinterpret_cast<ChunkHeader*>(chunk)->live = 0;
        // With every cursor taken, the fullest one is let go: its chunk goes back once its last
        // block goes, as every chunk does.
        if (g_cursor_count == kMaxCursors) {
            std::size_t fullest = 0;
            for (std::size_t i = 1; i < g_cursor_count; ++i)
                if (g_cursors[i].used > g_cursors[fullest].used) fullest = i;
            g_cursors[fullest] = g_cursors[--g_cursor_count];
        }
        cur = &g_cursors[g_cursor_count++];
        *cur = Cursor{chunk, sizeof(ChunkHeader)};
        at = round_up(cur->used, align);
    }
    char* p = cur->chunk + at;
    cur->used = at + bytes;
    ++reinterpret_cast<ChunkHeader*>(cur->chunk)->live;
    g_live_bytes += bytes;
    return p;
}

void block_free(void* p, std::size_t bytes)
{
    if (!p) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kSmallLimit) return block_free_run(p, bytes);
    g_live_bytes -= bytes;
    ChunkHeader* h = chunk_of(p);
    if (--h->live > 0) return;
    // An empty chunk goes back at once; blocks asked for later start in another one.
    for (std::size_t i = 0; i < g_cursor_count; ++i)
        if (g_cursors[i].chunk == reinterpret_cast<char*>(h)) {
            g_cursors[i] = g_cursors[--g_cursor_count];
            break;
        }
    unmap_run(h, kBlockChunk);
}

std::size_t block_live_bytes() { return g_live_bytes; }
std::size_t block_mapped_bytes() { return g_mapped_bytes; }
std::size_t block_advised_runs() { return g_advised; }
std::size_t block_refused_runs() { return g_refused; }
