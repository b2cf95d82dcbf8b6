// The record pool: records made in blocks, given back and made again, and freed together.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "common/pool.h"

namespace {

// OWNED shows whether the pool still holds the record's resources: its use count drops to 1
// once the record is reset or destroyed.
struct Rec {
    std::shared_ptr<int> owned;
    int n = 0;
};

}  // namespace

TEST(Pool, ReleasedRecordsAreResetAndHandedOutAgain)
{
    auto res = std::make_shared<int>(7);
    Pool<Rec, 2> pool;  // small blocks, so that the records span several of them
    std::vector<Rec*> made;
    for (int i = 0; i < 5; ++i) {
        made.push_back(pool.make());
        made.back()->owned = res;
        made.back()->n = i + 1;
    }
    EXPECT_EQ(std::set<Rec*>(made.begin(), made.end()).size(), 5u);
    EXPECT_EQ(res.use_count(), 6);

    pool.release(made[1]);
    pool.release(made[3]);
    EXPECT_EQ(res.use_count(), 4);  // a released record drops what it owns at once

    // The last released slot comes back first, value-initialised; then new slots follow.
    Rec* a = pool.make();
    Rec* b = pool.make();
    Rec* c = pool.make();
    EXPECT_EQ(a, made[3]);
    EXPECT_EQ(b, made[1]);
    EXPECT_EQ(std::set<Rec*>(made.begin(), made.end()).count(c), 0u);
    for (Rec* r : {a, b, c}) {
        EXPECT_EQ(r->owned, nullptr);
        EXPECT_EQ(r->n, 0);
    }
    EXPECT_EQ(made[0]->n, 1);
    EXPECT_EQ(made[4]->n, 5);

    // Clear destroys every record, the released ones included, once each.
    a->owned = res;
    pool.release(made[0]);
    pool.clear();
    EXPECT_EQ(res.use_count(), 1);

    // A cleared pool starts afresh: nothing released before the clear is handed out.
    Rec* d = pool.make();
    EXPECT_EQ(d->owned, nullptr);
    d->owned = res;
    EXPECT_EQ(res.use_count(), 2);
}

TEST(Pool, RecordsAreFoundByTheirNumberAcrossBlocks)
{
    Pool<Rec, 3> pool;
    EXPECT_EQ(pool.made(), 0u);
    std::vector<Rec*> made;
    for (int i = 0; i < 10; ++i) {
        made.push_back(pool.make());
        made.back()->n = i;
        EXPECT_EQ(pool.made(), made.size());
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(pool.at(i), made[i]) << i;
        EXPECT_EQ(pool.at(i)->n, static_cast<int>(i));
    }
    pool.clear();
    EXPECT_EQ(pool.made(), 0u);
}
