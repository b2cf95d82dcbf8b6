// The allocation registry of the GNU-derived preprocessor: pages per bucket, frees, the
// clean-up after a run, reallocation and running out of memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/messages.h"
#include "input/gnucpp/xmem.h"
#include "input/gnucpp/xmem_internal.h"

namespace {

std::size_t bucket_of(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % XMEM_BUCKETS; }

class XmemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        xmem_cleanup();
        xmem_set_trace(1);
    }
    void TearDown() override { xmem_cleanup(); }
};

}  // namespace

TEST_F(XmemTest, SeventeenBlocksOfOneBucketFillTwoPagesAndFreesSwapInTheLastEntry)
{
    void* first = xmem_malloc(24);
    const std::size_t b = bucket_of(first);
    std::vector<void*> same{first};
    while (same.size() < 17) {
        void* p = xmem_malloc(24);
        if (bucket_of(p) == b) same.push_back(p);
    }
    XmemPage* p1 = g_xmem_buckets[b];
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p1->next, nullptr);
    EXPECT_EQ(p1->used, 16u);
    EXPECT_EQ(p1->next->used, 1u);
    EXPECT_EQ(p1->next->next, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p1->entries[i].ptr, same[i]);
    EXPECT_EQ(p1->next->entries[0].ptr, same[16]);
    EXPECT_STREQ(p1->entries[0].allocator, "malloc");

    xmem_free(same[3]);
    EXPECT_EQ(p1->used, 15u);
    EXPECT_EQ(p1->entries[3].ptr, same[15]);
    EXPECT_EQ(p1->next->entries[0].ptr, same[16]);
    EXPECT_EQ(xmem_find(same[3]), nullptr);

    // The first page with room takes the next block of the bucket.
    void* p = nullptr;
    do p = xmem_malloc(24); while (bucket_of(p) != b);
    EXPECT_EQ(p1->used, 16u);
    EXPECT_EQ(p1->entries[15].ptr, p);

    // Freeing the only entry of a page removes the page from its chain.
    xmem_free(same[16]);
    EXPECT_EQ(p1->next, nullptr);
}

TEST_F(XmemTest, UnknownAndRepeatedFreesLeaveTheHeapAlone)
{
    void* a = xmem_malloc(10);
    int local = 0;
    const std::size_t live = xmem_live_count();
    const std::uint64_t bytes = g_xmem_stats.bytes_allocated;
    xmem_free(&local);
    xmem_free(nullptr);
    xmem_free(reinterpret_cast<void*>(2));
    EXPECT_EQ(xmem_live_count(), live);
    EXPECT_EQ(g_xmem_stats.bytes_allocated, bytes);
    // A pointer into a block is no block.
    auto* big = static_cast<char*>(xmem_malloc(96));
    xmem_free(big + 16);
    xmem_free(big + 48);
    EXPECT_EQ(xmem_live_count(), live + 1);
    EXPECT_EQ(xmem_find(big + 16), nullptr);
    xmem_free(big);
    xmem_free(a);
    EXPECT_EQ(xmem_live_count(), live - 1);
    xmem_free(a);  // a second free of the same block does nothing
    EXPECT_EQ(xmem_live_count(), live - 1);
    EXPECT_EQ(xmem_find(a), nullptr);
    // A block given out again after its free is registered again.
    void* again = xmem_malloc(10);
    EXPECT_NE(xmem_find(again), nullptr);
    xmem_free(again);
    EXPECT_EQ(xmem_find(again), nullptr);
}

TEST_F(XmemTest, CleanupFreesEverythingARunLeftAndResetsTheStatistics)
{
    std::vector<void*> last_run;
    for (int i = 0; i < 1000; ++i) last_run.push_back(xmem_malloc(static_cast<std::size_t>(i % 50 + 1)));
    void* c = xmem_calloc(10, 10);
    c = xmem_realloc(c, 500);
    EXPECT_EQ(xmem_live_count(), 1001u);
    EXPECT_GT(g_xmem_stats.bytes_peak, 0u);
    xmem_cleanup();
    EXPECT_EQ(g_xmem_buckets, nullptr);
    EXPECT_EQ(xmem_live_count(), 0u);
    EXPECT_EQ(g_xmem_stats.bytes_allocated, 0u);
    EXPECT_EQ(g_xmem_stats.bytes_peak, 0u);
    EXPECT_EQ(g_xmem_stats.registry_bytes, 0u);
    EXPECT_EQ(g_xmem_stats.allocs, 0u);
    xmem_cleanup();  // nothing registered since: nothing to do
    EXPECT_EQ(g_xmem_buckets, nullptr);
    // The blocks of the last run are no blocks of the next, wherever its blocks come from.
    std::vector<void*> next_run;
    for (int i = 0; i < 50; ++i) next_run.push_back(xmem_malloc(static_cast<std::size_t>(i % 7 + 200)));
    EXPECT_EQ(xmem_live_count(), 50u);
    last_run.push_back(c);
    for (void* old : last_run) {
        if (std::find(next_run.begin(), next_run.end(), old) != next_run.end()) continue;
        EXPECT_EQ(xmem_find(old), nullptr);
        xmem_free(old);
    }
    EXPECT_EQ(xmem_live_count(), 50u);
    xmem_cleanup();
    // Numbering starts again from 1 after a clean-up.
    void* p = xmem_malloc(4);
    EXPECT_EQ(xmem_find(p)->alloc_nr, 1u);
}

TEST_F(XmemTest, CallocChecksTheProductAndZeroFills)
{
    EXPECT_EQ(xmem_calloc(65536, 65536), nullptr);
    auto* z = static_cast<unsigned char*>(xmem_calloc(7, 9));
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < 63; ++i) EXPECT_EQ(z[i], 0);
    EXPECT_STREQ(xmem_find(z)->allocator, "calloc");
    EXPECT_EQ(xmem_find(z)->size, 63u);
}

TEST_F(XmemTest, ReallocMovesTheEntryWithoutUsingANumber)
{
    auto* a = static_cast<char*>(xmem_malloc(8));
    std::memcpy(a, "abcdefg", 8);
    EXPECT_EQ(xmem_find(a)->alloc_nr, 1u);
    auto* b = static_cast<char*>(xmem_realloc(a, 100000));
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b, "abcdefg");
    XmemEntry* e = xmem_find(b);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->allocator, "realloc");
    EXPECT_EQ(e->size, 100000u);
    EXPECT_EQ(e->alloc_nr, 2u);
    EXPECT_EQ(xmem_live_count(), 1u);
    void* c = xmem_malloc(3);
    EXPECT_EQ(xmem_find(c)->alloc_nr, 2u);
    // A null block is a plain allocation.
    void* d = xmem_realloc(nullptr, 16);
    ASSERT_NE(xmem_find(d), nullptr);
}

// Blocks grow and shrink through every size a run uses, small and large, and keep their text;
// freed blocks of one size serve later requests without mixing up their contents.
TEST_F(XmemTest, ReallocKeepsTheTextAcrossSizes)
{
    auto fill = [](char* p, std::size_t n, char seed) {
        for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<char>(seed + i % 23);
    };
    auto holds = [](const char* p, std::size_t n, char seed) {
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != static_cast<char>(seed + i % 23)) return false;
        return true;
    };
    const std::size_t sizes[] = {8, 2000, 100, 1024, 1025, 1023, 5, 70000, 17, 17, 300};
    auto* p = static_cast<char*>(xmem_malloc(sizes[0]));
    fill(p, sizes[0], 'a');
    std::size_t kept = sizes[0];
    std::vector<char*> others;
    for (std::size_t k = 1; k < sizeof sizes / sizeof sizes[0]; ++k) {
        // Blocks of the old and the new size are taken and freed around the move.
        for (std::size_t n : {sizes[k - 1], sizes[k]}) {
            auto* o = static_cast<char*>(xmem_malloc(n));
            fill(o, n, 'x');
            others.push_back(o);
        }
        xmem_free(others[others.size() - 2]);
        p = static_cast<char*>(xmem_realloc(p, sizes[k]));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(holds(p, std::min(kept, sizes[k]), 'a')) << sizes[k];
        ASSERT_EQ(xmem_find(p)->size, sizes[k]);
        fill(p, sizes[k], 'a');
        kept = sizes[k];
        EXPECT_TRUE(holds(others.back(), sizes[k], 'x')) << sizes[k];
    }
    for (std::size_t i = 1; i < others.size(); i += 2) EXPECT_NE(xmem_find(others[i]), nullptr);
}

TEST_F(XmemTest, ReallocToSizeZeroFreesTheBlockOnce)
{
    void* a = xmem_malloc(32);
    const std::size_t live = xmem_live_count();
    EXPECT_EQ(xmem_realloc(a, 0), nullptr);
    EXPECT_EQ(xmem_live_count(), live - 1);
    EXPECT_EQ(xmem_find(a), nullptr);
    xmem_cleanup();  // must not free the block again (the sanitizer build would report it)
    void* fresh = xmem_realloc(nullptr, 0);
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(xmem_find(fresh), nullptr);
}

TEST_F(XmemTest, FailedReallocFreesTheOldBlockAndReturnsNull)
{
    void* a = xmem_malloc(32);
    EXPECT_EQ(xmem_realloc(a, SIZE_MAX - 16), nullptr);
    EXPECT_EQ(xmem_find(a), nullptr);
    EXPECT_EQ(xmem_live_count(), 0u);
}

// Running out of memory is the programs' out-of-memory stop: the message, then the stop that
// main turns into its clean-up and exit code 1; the run's blocks are freed first.
TEST_F(XmemTest, RunningOutOfMemoryIsTheProgramsStopAfterFreeingTheRun)
{
    xmem_malloc(10);
    xmem_malloc(100000);
    testing::internal::CaptureStderr();
    EXPECT_THROW(xmem_malloc(SIZE_MAX - 16), FatalStop);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n\nfatal error: out of memory\n");
    EXPECT_EQ(xmem_live_count(), 0u);
    EXPECT_EQ(g_xmem_buckets, nullptr);
}
