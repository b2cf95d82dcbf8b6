// The nesting report's recursion row: a member type that stands on the current path and is as
// deep as the deepest other member ends its branch with the number of the type above it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "report/entity.h"
#include "vek/nesting.h"
#include "vek/type_table.h"

namespace {

// Compares the nesting report's text with type tables built by hand, so no parser or level pass
// runs. type() registers an entry and overwrites its definition's kind, level and item number,
// member() hangs typed members on it, and report() gathers the entries, runs the report and
// returns its text. They share global state: the type table, the current file and the output list,
// which SetUp points at a temporary file.
class Nesting : public ::testing::Test {
protected:
    FileContext ctx;
    FILE* saved_list = nullptr;

    void SetUp() override
    {
        // The tables are global: entries left by an earlier test would turn up in the report.
        type_free_all();
        str_free_all();
        g_cur_file_name = "/src/n.h";
        ctx.line = 1;
        g_cur_file = &ctx;
        saved_list = g_out_list;
        g_out_list = std::tmpfile();
        g_tree_chars = FRAME_CHARS_ASCII;
        g_box_chars = FRAME_CHARS_ASCII;
    }
    void TearDown() override
    {
        // Closed before the restore, as g_out_list holds the only pointer to the temporary file.
        std::fclose(g_out_list);
        g_out_list = saved_list;
        type_free_all();
        str_free_all();
        g_cur_file = nullptr;
        g_cur_file_name.clear();
        g_tree_chars = TREE_CHARS_CP437;
        g_box_chars = BOX_CHARS_CP437;
    }
    static TypeEntry* type(const char* name, std::uint32_t kind, std::uint32_t level,
                           std::uint32_t number)
    {
        std::string n = name;
        TypeEntry* e = type_find_or_add(n, kind);
        e->def->kind = kind;
        e->def->level = level;
        e->def->item_number = number;
        return e;
    }
    static void member(TypeEntry* owner, const char* type_text, const char* name)
    {
        std::string t = type_text;
        type_add_member(t, name, owner, ACC_NONE, 0);
    }
    std::string report(const char* from)
    {
        std::vector<EntityEntry*> array;
        for (std::uint32_t c = 0; c < kNameChains; ++c)
            for (TypeEntry* e = g_entity_table[c]; e; e = e->next_entry()) array.push_back(e);
        testing::internal::CaptureStdout();
        rpt_nesting(array);
        testing::internal::GetCapturedStdout();
        std::fflush(g_out_list);
        // One stream is written and then read, which needs a flush or reposition in between; the
        // rewind also starts the read at the first byte.
        std::rewind(g_out_list);
        std::string all;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, g_out_list)) > 0) all.append(buf, n);
        // Text before the first match is cut. Without a match, the marker and the whole output
        // show up in the failure message.
        std::size_t at = all.find(from);
        return at == std::string::npos ? "<missing>" + all : all.substr(at);
    }
};

}  // namespace

TEST_F(Nesting, TypeOnThePathAtTheDeepestLevelIsARecursiveRow)
{
    // Levels as the level pass leaves them after a cycle: X 4 -> Y 3 -> { X 4, Z 4 } -> int.
    TypeEntry* x = type("struct X", TK_STRUCT, 4, 1);
    TypeEntry* y = type("struct Y", TK_STRUCT, 3, 2);
    TypeEntry* z = type("struct Z", TK_STRUCT, 4, 3);
    type("int", TK_BASIC, 1, 4);
    member(x, "struct Y", "y");
    member(y, "struct X", "x");
    member(y, "struct Z", "z");
    member(z, "int", "i");
    EXPECT_EQ(report("struct X  (1)"),
              "struct X  (1) <S> (NL 0)\n"
              " + struct Y  (2) <S> (NL 1)\n"
              "    + struct X  ...recursive declaration of (1) (NL 2)\n"
              "    + struct Z  (3) <S> (NL 2)\n"
              "       + int  (4) <B> (NL 3)\n"
              "\n");
}

TEST_F(Nesting, NothingBelowLevelTwo)
{
    type("int", TK_BASIC, 1, 1);
    type("struct E", TK_STRUCT, 1, 2);
    // An empty search text matches at 0, so the whole output is compared and even a stray blank
    // line would fail.
    EXPECT_EQ(report(""), "");
}
