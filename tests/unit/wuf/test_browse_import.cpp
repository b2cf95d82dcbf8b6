// WUF's browse-information import through a provider that serves a small model: defined
// functions, their calls, a static function, a called function known only by its reference.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "browse_model.h"
#include "common/paths.h"
#include "platform/browse_internal.h"
#include "wuf/wuf_state.h"

namespace {

class WufBrowseImport : public BrowseRun {
protected:
    WufBrowseImport() : BrowseRun(wuf_main) {}
};

TEST_F(WufBrowseImport, FunctionsCallsAndPlaces)
{
    put("m.c", "int main(void)\n{\n    helper();\n    return puts(\"x\");\n}\n");
    put("h.c", "/* helpers */\n\nstatic int helper(void) { return 0; }\n");
    BrowseModel m;
    m.file_name = "calls.bsc";
    m.modules_ = {dir_ + "/m.c", dir_ + "/h.c"};
    m.defs = {{dir_ + "/m.c", 0}, {dir_ + "/h.c", 2}};
    m.refs = {{dir_ + "/m.c", 3}};
    m.instances.resize(4);
    m.instances[0] = {"main(void)", 1, 0, {0}, {}, {1, 2}, {}, {}};
    m.instances[1] = {"helper", 1, 4, {1}, {}, {}, {}, {}};
    m.instances[2] = {"puts", 1, 0, {}, {}, {}, {}, {1000}};
    m.instances[3] = {"tm", 8, 0, {}, {}, {}, {}, {}};
    bsc_set_provider(&m);
    ASSERT_EQ(run({"wuf", "-F", "-gcalls.bsc"}), 0) << out_ << err_;
    EXPECT_TRUE(m.closed);
    EXPECT_NE(err_.find("reading database calls.bsc\n"), std::string::npos) << err_;
    EXPECT_NE(err_.find("retrieving missing file information\n"), std::string::npos) << err_;
    EXPECT_NE(out_.find("Phase 1 of 5\nPhase 2 of 5\nPhase 3 of 5\nPhase 4 of 5\nPhase 5 of 5\n"), std::string::npos)
        << out_;
    std::string list = slurp("WUF.LST");
    // main (the name cut at its parenthesis) calls the static helper and puts, which is only
    // called; the library's lines count from 0. The roots come in name order.
    EXPECT_EQ(tree_of(list), "\n"
                             "static [?] helper()  (1) <DC> <h.c, 3>\n"
                             "\n"
                             "[?] main()  (2) <D> <m.c, 1>\n"
                             " + static [?] helper()\n"
                             " + [?] puts()  (3) <C> <?>\n"
                             "\n")
        << list;
}

TEST_F(WufBrowseImport, MissingTypesOrFunctionsAreAReadError)
{
    BrowseModel m;
    m.file_name = "empty.bsc";
    bsc_set_provider(&m);
    EXPECT_EQ(run({"wuf", "-F", "-gempty.bsc"}), 1);
    EXPECT_NE(err_.find("error reading database - execution stopped\n"), std::string::npos) << err_;
    bsc_set_provider(nullptr);
    EXPECT_EQ(run({"wuf", "-F", "-gempty.bsc"}), 1);
    EXPECT_NE(err_.find("error opening database - execution stopped\n"), std::string::npos) << err_;
}

}  // namespace
