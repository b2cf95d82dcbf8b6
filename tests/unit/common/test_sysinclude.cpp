// The system's standard include folders that stand in for an unset INCLUDE: the compiler's own
// folder of the highest version, then the C library's folders, in the compiler's search order.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sysinclude.h"

namespace {

class SysInclude : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/vwsysinc-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        utsname u{};
        ASSERT_EQ(uname(&u), 0);
        target_ = std::string(u.machine) + "-linux-gnu";
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0); }
    void dirs(std::initializer_list<std::string> names)
    {
        for (const std::string& n : names)
            ASSERT_EQ(std::system(("mkdir -p '" + root_ + n + "'").c_str()), 0);
    }
    std::string root_, target_;
};

}  // namespace

TEST_F(SysInclude, CompilerFolderOfTheHighestVersionComesFirst)
{
    const std::string gcc = "/usr/lib/gcc/" + target_;
    dirs({gcc + "/9/include", gcc + "/12/include", gcc + "/12.1/include", gcc + "/4.9.2/include",
          gcc + "/13", "/usr/local/include", "/usr/include/" + target_, "/usr/include",
          // Another target with a compiler but no C library folder is not the system's.
          "/usr/lib/gcc/zz-other/99/include"});
    std::vector<std::string> expected = {root_ + gcc + "/12.1/include", root_ + "/usr/local/include",
                                         root_ + "/usr/include/" + target_, root_ + "/usr/include"};
    EXPECT_EQ(sys_include_dirs(root_), expected);
}

TEST_F(SysInclude, OnlyExistingFoldersAreListed)
{
    EXPECT_TRUE(sys_include_dirs(root_).empty());
    dirs({"/usr/include"});
    EXPECT_EQ(sys_include_dirs(root_), std::vector<std::string>{root_ + "/usr/include"});
    // Of two targets that have both folders, the one of this machine.
    dirs({"/usr/lib/gcc/aaa-other/12/include", "/usr/include/aaa-other", "/usr/lib/gcc/" + target_ + "/8/include",
          "/usr/include/" + target_});
    std::vector<std::string> expected = {root_ + "/usr/lib/gcc/" + target_ + "/8/include",
                                         root_ + "/usr/include/" + target_, root_ + "/usr/include"};
    EXPECT_EQ(sys_include_dirs(root_), expected);
}
