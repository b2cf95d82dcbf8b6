// The overwrite question answered from standard input when there is no terminal (each case
// points standard input at a file).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/messages.h"
#include "common/prompt.h"

namespace {

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/prompt_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        saved_log_ = g_log_fp;
        saved_echo_ = g_log_echo;
        g_log_fp = std::tmpfile();
        g_log_echo = 0;
    }
    void TearDown() override
    {
        if (dir_.empty()) return;
        std::fclose(g_log_fp);
        g_log_fp = saved_log_;
        g_log_echo = saved_echo_;
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string make_file(const std::string& name)
    {
        std::string path = dir_ + "/" + name;
        FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        if (f) std::fclose(f);
        return path;
    }
    // Standard input reads the given text (an empty text is at once at its end).
    void answer(const std::string& text)
    {
        std::string path = dir_ + "/answer";
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
        ASSERT_NE(std::freopen(path.c_str(), "r", stdin), nullptr);
    }
    std::string log_text()
    {
        std::fflush(g_log_fp);
        std::rewind(g_log_fp);
        std::string s;
        for (int c; (c = std::fgetc(g_log_fp)) != EOF;) s.push_back(static_cast<char>(c));
        std::fclose(g_log_fp);
        g_log_fp = std::tmpfile();
        return s;
    }

    std::string dir_;
    FILE* saved_log_ = nullptr;
    std::uint8_t saved_echo_ = 0;
};

} // namespace

TEST_F(PromptTest, ExistingFileIsAskedAbout)
{
    std::string file = make_file("out.lst");
    const std::string q = "output file " + file + " exists - overwrite? [Y/N] ";
    const std::string use_default = "\nusing default output file VEK.LST";
    struct Case {
        const char* input;
        bool result;
        std::string shown;
    } cases[] = {
        {"Y\n", true, q + "Y\n\n"},
        {"y", true, q + "Y\n\n"},
        {"n\n", false, q + "N" + use_default + "\n\n"},
        {"", false, q + "N" + use_default + "\n\n"},           // end of input counts as N
        {"maybe\n\n  yes\n", true, q + "Y\n\n"},             // lines until Y or N
        {"what\nnever", false, q + "N" + use_default + "\n\n"},
        {"x", false, q + "N" + use_default + "\n\n"},          // no Y or N before the end
    };
    for (const Case& c : cases) {
        answer(c.input);
        EXPECT_EQ(out_confirm_file(file, "VEK.LST"), c.result) << "input '" << c.input << "'";
        EXPECT_EQ(log_text(), c.shown) << "input '" << c.input << "'";
    }
}

TEST_F(PromptTest, NoQuestionForMissingOrDefaultFiles)
{
    answer("n\n");
    EXPECT_TRUE(out_confirm_file(dir_ + "/missing.lst", "VEK.LST"));
    // The default name is overwritten without asking, whatever its letter case or directory.
    std::string def = make_file("vek.lst");
    EXPECT_TRUE(out_confirm_file(def, "VEK.LST"));
    EXPECT_EQ(log_text(), "");
    // The answer was not read.
    EXPECT_EQ(std::getchar(), 'n');
}

TEST_F(PromptTest, DirectoryFallsBackToTheDefault)
{
    answer("Y\n");
    EXPECT_FALSE(out_confirm_file(dir_, "VEK.LST"));
    EXPECT_EQ(log_text(), "output file " + dir_ + " is a directory name, using default output file\n");
}
