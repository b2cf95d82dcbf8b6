// The file function tables' pieces: a further definition written from its type text, and the
// two orders of the definition places.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/boxes.h"
#include "common/strtab.h"
#include "wuf/file_tables.h"
#include "wuf/file_tables_internal.h"
#include "wuf/func_table.h"

namespace {

// Points the global list output at a temporary file for one call and returns what was printed. The
// position after printing is the text's length, so it must be read before the rewind. The global
// is reset before the file is closed, so it never refers to a closed file.
std::string written(const EntityEntry& e, const NameNode* type)
{
    FILE* f = std::tmpfile();
    g_out_list = f;
    ref_print_extra_definition(&e, type);
    g_out_list = nullptr;
    std::string out(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    out.resize(std::fread(out.data(), 1, out.size(), f));
    std::fclose(f);
    return out;
}

TEST(FileTables, FurtherDefinitionText)
{
    struct Case {
        const char* type;
        const char* want;
    };
    // A blank separates type and name unless the type ends in '*' or "::"; an empty type still
    // gets the blank. A type with an open "(*" is closed after the name with ")()".
    const std::vector<Case> cases = {
        {"int", "int f()"},
        {"static char *", "static char *f()"},
        {"Shape::", "Shape::f()"},
        {"(int (*", "(int (*f())()"},
        {"", " f()"},
    };
    EntityEntry e;
    e.name = "f";
    for (const Case& c : cases) {
        NameNode type;
        type.text = c.type;
        EXPECT_EQ(written(e, &type), c.want) << c.type;
    }
}

TEST(FileTables, PlaceOrders)
{
    EntityEntry a, b;
    a.name = "Alpha";
    b.name = "beta";
    DefPlace late_a{&a, nullptr, 9}, early_b{&b, nullptr, 2}, early_a{&a, nullptr, 3};
    // By line only.
    EXPECT_LT(cmp_place_line(&early_b, &late_a), 0);
    EXPECT_EQ(cmp_place_line(&late_a, &late_a), 0);
    // By name ignoring case, then line.
    EXPECT_LT(cmp_place_name_line(&late_a, &early_b), 0);
    EXPECT_LT(cmp_place_name_line(&early_a, &late_a), 0);
    EXPECT_GT(cmp_place_name_line(&early_b, &early_a), 0);
}

}  // namespace
