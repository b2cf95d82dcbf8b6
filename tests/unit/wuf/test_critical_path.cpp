// The critical path over a call chain deeper than the tree's level stack.
#include <cstdio>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/tree.h"
#include "wuf/hierarchy.h"
#include "wuf/critical_path.h"
#include "wuf/wuf_levels.h"
#include "wuf_fixture.h"

namespace {

class CriticalPath : public WufTest {};

TEST_F(CriticalPath, ChainDeeperThanTheLevelStack)
{
    const int n = TREE_MAX_LEVELS + 50;
    std::string text;
    for (int i = 0; i < n; ++i) text += "void f" + std::to_string(i) + "() { f" + std::to_string(i + 1) + "(); }\n";
    scan("deep.c", text);
    std::vector<EntityEntry*> a;
    for (std::uint32_t c = 0; c < kNameChains; ++c)
        for (EntityEntry* e = g_entity_table[c]; e; e = e->next) a.push_back(e);
    entity_sort(a, cmp_entry_by_name);
    rpt_count_calls(a);
    level_compute_all(a);
    FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    g_out_list = sink;
    ::testing::internal::CaptureStdout();
    rpt_critical_path(a);
    ::testing::internal::GetCapturedStdout();
    g_out_list = nullptr;
    std::fclose(sink);
    // f0 is shown first; the chain is followed down to the last level of the stack and no further.
    EXPECT_EQ(def("f0")->mark, 1u);
    EXPECT_EQ(def("f" + std::to_string(TREE_MAX_LEVELS - 1))->mark, static_cast<std::uint32_t>(TREE_MAX_LEVELS));
    EXPECT_EQ(def("f" + std::to_string(TREE_MAX_LEVELS))->mark, 0u);
}

}  // namespace
