// The browse-information import of VEK through a provider that serves a small model, and the
// per-file counts the import takes with the scanner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "browse_model.h"
#include "common/filereg.h"
#include "common/paths.h"
#include "platform/browse_internal.h"
#include "report/browse_import.h"
#include "report/browse_import_internal.h"
#include "vek/vek_state.h"

namespace {

class BrowseImport : public BrowseRun {
protected:
    BrowseImport() : BrowseRun(vek_main) {}
};

// enum color { RED, GREEN, BLUE } in m.c; class Base and struct point in h.h; class Derived in
// m.c derives from Base and has a member of type struct point.
BrowseModel make_model(const std::string& dir)
{
    BrowseModel m;
    m.file_name = "model.bsc";
    m.modules_ = {dir + "/m.c", "<unknown>", dir + "/h.h"};
    m.defs = {{dir + "/m.c", 1}, {dir + "/h.h", 0}, {dir + "/m.c", 2}, {dir + "/h.h", 1}};
    m.instances.resize(7);
    m.instances[0] = {"color", 9, 0, {0}, {}, {3, 4, 5}, {}, {}};
    m.instances[1] = {"Base", 15, 0, {1}, {}, {}, {}, {}};
    m.instances[2] = {"Derived", 15, 0, {2}, {}, {}, {1}, {}};
    m.instances[3] = {"RED", 10, 0, {}, {}, {}, {}, {}};
    m.instances[4] = {"GREEN", 10, 0, {}, {}, {}, {}, {}};
    m.instances[5] = {"BLUE", 10, 0, {}, {}, {}, {}, {}};
    m.instances[6] = {"point", 8, 0, {3}, {2}, {}, {}, {}};
    m.element_places = {{1, {dir + "/h.h", 0}}, {3, {dir + "/m.c", 1}}, {4, {dir + "/m.c", 1}},
                        {5, {dir + "/m.c", 1}}};
    return m;
}

TEST_F(BrowseImport, TypesMembersBasesAndFilesOfTheModel)
{
    put("h.h", "class Base { };\nstruct point { int x; };\n");
    put("m.c", "#include \"h.h\"\nenum color { RED, GREEN, BLUE };\nclass Derived : public Base { };\n");
    BrowseModel model = make_model(dir_);
    bsc_set_provider(&model);
    ASSERT_EQ(run({"vek", "-F", "-gmodel.bsc"}), 0) << out_ << err_;
    EXPECT_TRUE(model.closed);
    EXPECT_NE(err_.find("reading database model.bsc\n"), std::string::npos);
    EXPECT_NE(err_.find("retrieving missing file information\n"), std::string::npos);
    for (const char* phase : {"Phase 1 of 7\n", "Phase 4 of 7\n", "Phase 7 of 7\n"})
        EXPECT_NE(out_.find(phase), std::string::npos) << phase;

    std::string list = slurp("VEK.LST");
    // The whole tree: the class switched on C++ mode (members carry their access), places are
    // the library's line + 1, the enumerators are members of type "[enum]", and the user of
    // struct point has one member "[?]" of it.
    EXPECT_EQ(tree_of(list), "\n"
                             "class Base  (1) <C> <h.h, 1>\n"
                             "\n"
                             "class Derived  (2) <C> <m.c, 3>\n"
                             " + [?] -- struct point  <public>\n"
                             "\n"
                             "enum color  (3) <E> <m.c, 2>\n"
                             " + RED ---- [enum]\n"
                             " + GREEN -- [enum]\n"
                             " + BLUE --- [enum]\n"
                             "\n"
                             "struct point  (4) <S> <h.h, 2>\n"
                             "\n")
        << list;
    // Both files are scanned sources with their counts taken by the scanner.
    EXPECT_NE(list.find("h.h         :      41/      41 bytes,      3/      3 lines,   2 data types"),
              std::string::npos)
        << list;
}

TEST_F(BrowseImport, BaseClassesWithExplicitCppMode)
{
    put("h.h", "class Base { };\nstruct point { int x; };\n");
    put("m.c", "enum color { RED };\n");
    BrowseModel model = make_model(dir_);
    bsc_set_provider(&model);
    ASSERT_EQ(run({"vek", "-F", "-C++", "-b", "-gmodel.bsc"}), 0) << out_ << err_;
    std::string list = slurp("VEK.LST");
    EXPECT_NE(list.find("class Base  (1) <C>\n + class Derived  (2) <C>\n"), std::string::npos) << list;
}

TEST_F(BrowseImport, UnopenableFileStopsTheRun)
{
    ASSERT_EQ(run({"vek", "-F", "-gother.BSC"}), 1);
    EXPECT_NE(err_.find("reading database other.BSC\nerror opening database - execution stopped\n"),
              std::string::npos)
        << err_;
    EXPECT_EQ(access("VEK.LST", F_OK), -1);
}

TEST_F(BrowseImport, FileMetricsReadTextModeAndKeepCountsOfUnreadableFiles)
{
    put("lf.c", "int a;\n\nint b; /* xy */\n#if X\nint c;\n#endif\n");
    put("crlf.c", "int a;\r\n\r\nint b; /* xy */\r\n#if X\r\nint c;\r\n#endif\r\n\x1a" "garbage ; ; ;\n");
    FileRecord* lf = filereg_lookup(dir_ + "/lf.c");
    FileRecord* crlf = filereg_lookup(dir_ + "/crlf.c");
    FileRecord* gone = filereg_lookup(dir_ + "/gone.c");
    bsc_retrieve_file_metrics(lf);
    bsc_retrieve_file_metrics(crlf);
    bsc_retrieve_file_metrics(gone);
    EXPECT_EQ(lf->LINES, 7u);
    EXPECT_GT(lf->LOC, 0u);
    EXPECT_GT(lf->CBYTES, 0u);
    EXPECT_EQ(crlf->LINES, lf->LINES);
    EXPECT_EQ(crlf->LOC, lf->LOC);
    EXPECT_EQ(crlf->CBYTES, lf->CBYTES);
    EXPECT_EQ(crlf->PP_LINES, lf->PP_LINES);
    EXPECT_EQ(gone->LINES, 0u);
    EXPECT_EQ(g_cur_file, nullptr);
    filereg_free_all();
}

}  // namespace
