// The overwrite question answered from standard input when there is no terminal (each case
// points standard input at a file).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "common/messages.h"
#include "common/opt_common.h"
#include "common/prompt.h"
#include "common/state.h"
#include "platform/fs.h"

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

// A device or a pipe is no file to overwrite and no directory: it is written directly, without a
// question or a message.
TEST_F(PromptTest, DeviceIsWrittenDirectly)
{
    answer("n\n");
    std::string fifo = dir_ + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(out_confirm_file("/dev/null", "VEK.LST"));
    EXPECT_TRUE(out_confirm_file(fifo, "VEK.LST"));
    EXPECT_TRUE(out_confirm_fallback("/dev/null", "VEK.LST"));
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(std::getchar(), 'n');
}

// -o with a name that is refused falls back on the default list file; an existing default file is
// asked about the same way, and refusing it too leaves no list file to write.
TEST_F(PromptTest, RefusedNameFallsBackOnlyToADefaultFileThatWasAskedAbout)
{
    std::string start = fs_current_dir();
    ASSERT_EQ(fs_change_dir(dir_), 0);
    make_file("mine.lst");
    ::mkdir((dir_ + "/sub").c_str(), 0755);
    const std::string q_mine = "output file mine.lst exists - overwrite? [Y/N] ";
    const std::string q_def = "output file VEK.LST exists - overwrite? [Y/N] ";
    const std::string to_default = "\nusing default output file VEK.LST\n\n";
    const std::string kept = "\nno list file will be written (VEK.LST is kept)\n\n";
    const std::string dir_msg = "output file sub is a directory name, using default output file\n";
    struct Case {
        const char* option;
        bool default_exists;
        const char* input;
        std::uint8_t refused;
        std::string shown;
    } cases[] = {
        {"mine.lst", true, "", 1, q_mine + "N" + to_default + q_def + "N" + kept},
        {"mine.lst", true, "n\ny\n", 0, q_mine + "N" + to_default + q_def + "Y\n\n"},
        {"mine.lst", false, "", 0, q_mine + "N" + to_default},
        {"mine.lst", true, "y\n", 0, q_mine + "Y\n\n"},
        {"sub", true, "", 1, dir_msg + q_def + "N" + kept},
        {"sub", false, "", 0, dir_msg},
    };
    g_program_name = "VEK";
    for (const Case& c : cases) {
        if (c.default_exists) make_file("VEK.LST");
        else std::remove((dir_ + "/VEK.LST").c_str());
        g_output_file = "VEK.LST";
        g_list_refused = 0;
        answer(c.input);
        opt_output_file(c.option);
        EXPECT_EQ(g_list_refused, c.refused) << c.option << " '" << c.input << "'";
        EXPECT_EQ(log_text(), c.shown) << c.option << " '" << c.input << "'";
    }
    // A later -o with a name that may be written gives the list file back.
    answer("");
    opt_output_file("other.lst");
    EXPECT_EQ(g_list_refused, 0);
    EXPECT_EQ(g_output_file, "other.lst");
    g_output_file = "VEK.LST";
    ASSERT_EQ(fs_change_dir(start), 0);
}
