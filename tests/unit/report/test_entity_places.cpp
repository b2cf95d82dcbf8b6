// Further definition places: found by file and line, appended in order, on short lists (walked)
// and long ones (indexed) alike.
#include <gtest/gtest.h>

#include <vector>

#include "common/filereg.h"
#include "report/entity_places.h"

namespace {

TEST(EntityPlaces, FindsEveryPlaceAndKeepsTheOrderOfDiscovery)
{
    FileRecord a, b;
    EntityPlaces places;
    EntityEntry e, other;
    std::vector<EntityPlace> nodes(40);
    std::vector<std::pair<const FileRecord*, std::uint32_t>> want;
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        FileRecord* f = i % 3 ? &a : &b;
        const std::uint32_t line = 100 - i;
        ASSERT_FALSE(places.has(&e, f, line));
        nodes[i].file = f;
        nodes[i].line = line;
        places.append(&e, &nodes[i]);
        want.emplace_back(f, line);
        // Every place so far is found, the first one too; the same line of the other file is not.
        EXPECT_TRUE(places.has(&e, f, line));
        EXPECT_TRUE(places.has(&e, &b, 100));
        EXPECT_FALSE(places.has(&e, f == &a ? &b : &a, line));
        EXPECT_FALSE(places.has(&other, f, line));
    }
    std::vector<std::pair<const FileRecord*, std::uint32_t>> got;
    for (const EntityPlace* p = e.extra_places; p; p = p->next) got.emplace_back(p->file, p->line);
    EXPECT_EQ(got, want);
    // After the clean-up a record (here the same one) starts again with its own places only.
    places.clear();
    e.extra_places = nullptr;
    EntityPlace again;
    again.file = &a;
    again.line = 7;
    places.append(&e, &again);
    EXPECT_TRUE(places.has(&e, &a, 7));
    EXPECT_FALSE(places.has(&e, &b, 100));
}

}  // namespace
