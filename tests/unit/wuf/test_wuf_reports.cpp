// WUF's list reports and the tags file: the search patterns cut from a source text, and the
// critical path over a call chain deeper than the tree's level stack.
#include <cstdio>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/tree.h"
#include "wuf/call_levels.h"
#include "wuf/calltree.h"
#include "wuf/critical_path.h"
#include "wuf/file_tables.h"
#include "wuf_fixture.h"

namespace {

// Checks two list outputs by exact result. The pattern cases are a pure table: text and byte
// offset go in, the whole pattern string comes out. The critical path case instead scans a
// generated source, passes its entries through sorting, call counting and level computation, then
// reads the marks the report leaves on the definitions.
struct PatternCase {
    const char* what;
    std::string text;
    // Zero-based byte position of the name itself, not of its line: in "int a;\nint f(void)" the f
    // is at 11.
    std::size_t offset;
    std::string want;
};

TEST(CtagsPattern, LinesCutAndEscaped)
{
    const std::string pad(150, 'x');
    const std::string long_line(1200, 'y');
    // A missing ^ or $ in the wanted text means the cut did not reach that end of the line. In the
    // 150-byte pad case the name is at 152, so the 100 bytes before it are 99 x's and a space.
    const std::vector<PatternCase> cases = {
        {"name at the start of the file", "f(void) {}\nint g;\n", 0, "/^f(void) {}$/"},
        {"name after a line break", "int a;\nint f(void)\n{\n", 11, "/^int f(void)$/"},
        {"first line without a break before it", "int f(void) {}\n", 4, "/int f(void) {}$/"},
        {"carriage return ends the line", "int a;\r\nint f(void)\r\n{\r\n", 12, "/^int f(void)$/"},
        {"slash, backslash and caret escaped", "\nint f(void) { return a / b ^ '\\\\'; }\n", 5,
         "/^int f(void) { return a \\/ b \\^ '\\\\\\\\'; }$/"},
        {"more than 100 bytes into its line", "\n" + pad + " f();\n", 1 + 151,
         "/" + std::string(99, 'x') + " f();$/"},
        {"last line without a line break", "\nint f(void) {}", 5, "/^int f(void) {}/"},
        {"at most 1000 bytes are read", "\nint f" + long_line + "\n", 5, "/^int f" + long_line.substr(0, 994) + "/"},
    };
    for (const PatternCase& c : cases) EXPECT_EQ(ctags_pattern(c.text, c.offset), c.want) << c.what;
}

class CriticalPath : public WufTest {};

TEST_F(CriticalPath, ChainDeeperThanTheLevelStack)
{
    const int n = TREE_MAX_LEVELS + 50;
    std::string text;
    // The last function calls a name that has no definition, which ends the chain.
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
    // Marks count from 1, so f(k) carries k + 1, and 0 means the path never reached it.
    EXPECT_EQ(def("f" + std::to_string(TREE_MAX_LEVELS - 1))->mark, static_cast<std::uint32_t>(TREE_MAX_LEVELS));
    EXPECT_EQ(def("f" + std::to_string(TREE_MAX_LEVELS))->mark, 0u);
}

}  // namespace
