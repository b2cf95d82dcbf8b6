// The block allocator under the tables: aligned blocks that never overlap, across the chunks
// they are cut from and in runs of their own, and all of it given back at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "common/blocks.h"
#include "common/blocks_internal.h"
#include "common/pool.h"

namespace {

struct Piece {
    unsigned char* p;
    std::size_t bytes;
    std::size_t align;
};

// Fills each piece with its own byte, then checks every byte: a piece that overlaps another
// shows the other's byte.
void expect_apart(const std::vector<Piece>& pieces)
{
    for (std::size_t i = 0; i < pieces.size(); ++i) std::memset(pieces[i].p, int(i % 251) + 1, pieces[i].bytes);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const unsigned char want = static_cast<unsigned char>(i % 251 + 1);
        const Piece& c = pieces[i];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.p) % c.align, 0u) << "piece " << i;
        std::size_t bad = 0;
        for (std::size_t k = 0; k < c.bytes; ++k) bad += c.p[k] != want;
        EXPECT_EQ(bad, 0u) << "piece " << i << " of " << c.bytes << " bytes";
    }
    std::vector<Piece> sorted = pieces;
    std::sort(sorted.begin(), sorted.end(), [](const Piece& a, const Piece& b) { return a.p < b.p; });
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i - 1].p + sorted[i - 1].bytes, sorted[i].p);
}

}  // namespace

TEST(Blocks, AlignedApartAcrossChunksAndAllGivenBack)
{
    const std::size_t live0 = block_live_bytes(), mapped0 = block_mapped_bytes();
    // Sizes and alignments that leave odd remainders, so that blocks meet the end of a chunk at
    // every offset; together several chunks' worth, plus blocks too large for a chunk's share.
    const std::size_t sizes[] = {1, 24, 100, 4096, 40000, 333333, kBlockChunk / 4, kBlockChunk / 4 + 1,
                                 kBlockChunk + 5};
    const std::size_t aligns[] = {1, 8, 16, 64, 4096};
    std::vector<Piece> pieces;
    std::size_t total = 0;
    for (int round = 0; round < 6; ++round)
        for (std::size_t s : sizes)
            for (std::size_t a : aligns) {
                auto* p = static_cast<unsigned char*>(block_alloc(s, a));
                pieces.push_back({p, s, a});
                total += s;
            }
    EXPECT_GT(total, 8 * kBlockChunk);
    EXPECT_EQ(block_live_bytes(), live0 + total);
    expect_apart(pieces);

    // Freed in another order than made: chunks go back as their last block goes.
    for (std::size_t i = 0; i < pieces.size(); i += 2) block_free(pieces[i].p, pieces[i].bytes);
    for (std::size_t i = 1; i < pieces.size(); i += 2) block_free(pieces[i].p, pieces[i].bytes);
    EXPECT_EQ(block_live_bytes(), live0);
    EXPECT_EQ(block_mapped_bytes(), mapped0);
}

TEST(Blocks, PoolsAndContainersGiveTheirBlocksBack)
{
    const std::size_t live0 = block_live_bytes(), mapped0 = block_mapped_bytes();
    {
        struct Rec {
            std::uint64_t a, b, c;
        };
        Pool<Rec, 1000> pool;  // 24,000-byte blocks: about 87 to a chunk
        std::vector<Rec*> recs;
        for (std::uint64_t i = 0; i < 300000; ++i) {
            Rec* r = pool.make();
            *r = Rec{i, ~i, i * 7};
            recs.push_back(r);
        }
        EXPECT_GT(block_mapped_bytes(), mapped0 + 2 * kBlockChunk);
        std::vector<int, BlockAllocator<int>> big;
        for (int i = 0; i < 1000000; ++i) big.push_back(i);
        std::size_t bad = 0;
        for (std::uint64_t i = 0; i < recs.size(); ++i)
            bad += recs[i]->a != i || recs[i]->b != ~i || recs[i]->c != i * 7;
        for (int i = 0; i < 1000000; ++i) bad += big[i] != i;
        EXPECT_EQ(bad, 0u);
        std::sort(recs.begin(), recs.end());
        EXPECT_EQ(std::adjacent_find(recs.begin(), recs.end()), recs.end());
    }
    EXPECT_EQ(block_live_bytes(), live0);
    EXPECT_EQ(block_mapped_bytes(), mapped0);
}

// The nodes of a map come one at a time from slots of their size: apart and aligned across many
// blocks, handed out again once freed, and every block given back with the last node.
TEST(Blocks, NodeSlotsAreApartReusedAndGivenBackWithTheLastNode)
{
    const std::size_t live0 = block_live_bytes(), mapped0 = block_mapped_bytes();
    {
        struct alignas(32) Odd {
            unsigned char bytes[40];
        };
        NodeAllocator<Odd> alloc;
        std::vector<Piece> pieces;
        for (int i = 0; i < 5000; ++i)  // 64-byte slots, about a thousand to a block
            pieces.push_back({reinterpret_cast<unsigned char*>(alloc.allocate(1)), sizeof(Odd), alignof(Odd)});
        expect_apart(pieces);
        const std::size_t live_full = block_live_bytes();
        EXPECT_GT(live_full, live0 + 4 * (std::size_t(64) << 10));
        // Freed out of order, the slots serve the next requests: no new block is taken.
        for (std::size_t i = 0; i < pieces.size(); i += 2) alloc.deallocate(reinterpret_cast<Odd*>(pieces[i].p), 1);
        for (std::size_t i = 0; i < pieces.size(); i += 2)
            pieces[i].p = reinterpret_cast<unsigned char*>(alloc.allocate(1));
        EXPECT_EQ(block_live_bytes(), live_full);
        expect_apart(pieces);
        // An array is no node: it comes from the heap and leaves the blocks alone.
        Odd* array = alloc.allocate(3);
        EXPECT_EQ(block_live_bytes(), live_full);
        alloc.deallocate(array, 3);
        for (std::size_t i = pieces.size(); i-- > 0;) alloc.deallocate(reinterpret_cast<Odd*>(pieces[i].p), 1);
        EXPECT_EQ(block_live_bytes(), live0);

        // A multimap over the slots keeps its order through erasing and inserting again: within
        // a key, the values kept come first in their order, then the ones inserted again in
        // theirs.
        std::multimap<int, int, std::less<int>, NodeAllocator<std::pair<const int, int>>> m;
        for (int i = 0; i < 200000; ++i) m.emplace(i % 1000, i);
        for (auto it = m.begin(); it != m.end();) it = it->second % 3 == 0 ? m.erase(it) : std::next(it);
        for (int i = 0; i < 200000; i += 3) m.emplace(i % 1000, i);
        std::size_t bad = m.size() != 200000;
        int key = -1, last = -1;
        bool again = false;
        for (const auto& [k, v] : m) {
            if (k != key) {
                last = -1;
                again = false;
            }
            if (!again && v % 3 == 0) {
                again = true;
                last = -1;
            }
            bad += k < key || v % 1000 != k || v <= last || (again && v % 3 != 0);
            key = k;
            last = v;
        }
        EXPECT_EQ(bad, 0u);
    }
    EXPECT_EQ(block_live_bytes(), live0);
    EXPECT_EQ(block_mapped_bytes(), mapped0);
}

TEST(Blocks, HugePagesAreAskedForOnlyWhereTheSystemWantsToBeAsked)
{
    struct Case {
        const char* setting;
        HugePageMode mode;
    };
    const Case cases[] = {
        {"always [madvise] never\n", HugePageMode::madvise},
        {"[always] madvise never\n", HugePageMode::always},
        {"always madvise [never]\n", HugePageMode::never},
        {"", HugePageMode::never},
        {nullptr, HugePageMode::never},
    };
    for (const Case& c : cases) EXPECT_EQ(block_parse_huge_page_mode(c.setting), c.mode) << (c.setting ? c.setting : "null");

    const HugePageMode was = block_huge_page_mode();
    for (HugePageMode mode : {HugePageMode::always, HugePageMode::never, HugePageMode::madvise}) {
        block_set_huge_page_mode(mode);
        const std::size_t advised0 = block_advised_runs();
        // A run of its own: mapped, and offered for huge pages only in madvise mode. Whether the
        // kernel takes the offer or refuses it, the memory serves the same.
        auto* p = static_cast<unsigned char*>(block_alloc(3 * kBlockChunk));
        std::memset(p, 0x5a, 3 * kBlockChunk);
        EXPECT_EQ(p[0], 0x5a);
        EXPECT_EQ(p[3 * kBlockChunk - 1], 0x5a);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kBlockChunk, 0u);
        block_free(p, 3 * kBlockChunk);
        EXPECT_EQ(block_advised_runs() - advised0, mode == HugePageMode::madvise ? 1u : 0u);
    }
    EXPECT_LE(block_refused_runs(), block_advised_runs());
    block_set_huge_page_mode(was);
}

// A kernel or sandbox that refuses every offer: each run is still handed out whole, aligned and
// apart, the tables on it hold what was put in, and everything goes back.
TEST(Blocks, RefusedOffersLeaveTheMemoryServing)
{
    const HugePageMode was_mode = block_huge_page_mode();
    block_set_huge_page_mode(HugePageMode::madvise);
    const BlockAdvise was_advise = block_set_advise([](void*, std::size_t) { return -1; });
    const std::size_t live0 = block_live_bytes(), mapped0 = block_mapped_bytes();
    const std::size_t advised0 = block_advised_runs(), refused0 = block_refused_runs();
    {
        std::vector<Piece> pieces;
        for (std::size_t bytes : {kBlockChunk, 2 * kBlockChunk + 4096, 5 * kBlockChunk + 1})
            pieces.push_back({static_cast<unsigned char*>(block_alloc_run(bytes)), bytes, kBlockChunk});
        expect_apart(pieces);
        std::vector<std::uint64_t, BlockAllocator<std::uint64_t>> big;
        for (std::uint64_t i = 0; i < 2000000; ++i) big.push_back(i * 3);
        std::size_t bad = 0;
        for (std::uint64_t i = 0; i < big.size(); ++i) bad += big[i] != i * 3;
        EXPECT_EQ(bad, 0u);
        for (const Piece& c : pieces) block_free_run(c.p, c.bytes);
    }
    const std::size_t offered = block_advised_runs() - advised0;
    EXPECT_GE(offered, 4u);
    EXPECT_EQ(block_refused_runs() - refused0, offered);
    EXPECT_EQ(block_live_bytes(), live0);
    EXPECT_EQ(block_mapped_bytes(), mapped0);
    block_set_advise(was_advise);
    block_set_huge_page_mode(was_mode);
}

// A program that keeps small pages offers no run for huge pages, in any system setting, and its
// runs serve as any other; once it stops, runs are offered again.
TEST(Blocks, SmallPagesOfferNoRunForHugePages)
{
    const HugePageMode was = block_huge_page_mode();
    for (HugePageMode mode : {HugePageMode::madvise, HugePageMode::always}) {
        block_set_huge_page_mode(mode);
        block_keep_small_pages(true);
        const std::size_t advised0 = block_advised_runs();
        auto* p = static_cast<unsigned char*>(block_alloc_run(2 * kBlockChunk));
        std::memset(p, 0x3c, 2 * kBlockChunk);
        EXPECT_EQ(p[2 * kBlockChunk - 1], 0x3c);
        block_free_run(p, 2 * kBlockChunk);
        EXPECT_EQ(block_advised_runs(), advised0);
        block_keep_small_pages(false);
    }
    block_set_huge_page_mode(HugePageMode::madvise);
    const std::size_t advised0 = block_advised_runs();
    block_free_run(block_alloc_run(kBlockChunk), kBlockChunk);
    EXPECT_EQ(block_advised_runs() - advised0, 1u);
    block_set_huge_page_mode(was);
}
