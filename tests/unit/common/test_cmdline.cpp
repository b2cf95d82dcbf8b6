// Option sources: command files (comments, quotes, line ends, long options, 0xFF bytes), the
// environment splitter, the name-list line handlers and the -cmdline report.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/cmdline.h"
#include "common/cmdline_internal.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "vek/type_table.h"
#include "vek/vek_state.h"

namespace {

// The cases feed option text to the readers through real files, environment variables and an
// argument vector, then compare the global lists, option bits and messages that result. Most files
// go through cmd_read_file_with, which takes a name, a handler for the text and two message
// formats; the handler decides whether the text becomes options, defines, dump files or search
// names. The fixture initialises the shared state before a case and frees it afterwards, so a case
// can compare whole lists and not just look for its own entries.
class CmdLine : public ::testing::Test {
protected:
    void SetUp() override { vek_init_state(); }
    void TearDown() override
    {
        vek_free_state();
        for (const std::string& f : files_) std::remove(f.c_str());
    }
    // Writes BYTES to a fresh file of the working directory and returns its name.
    std::string write_file(const std::string& bytes)
    {
        // The number is the count of files written so far by this case, so names differ within a
        // case but repeat from one case to the next.
        std::string name = "cmdline_test_" + std::to_string(files_.size()) + ".txt";
        // Binary mode keeps CR LF and 0xFF as given. The temporary stream is closed at the end of
        // the statement, so the bytes are in the file before a reader opens it by name.
        std::ofstream(name, std::ios::binary) << bytes;
        files_.push_back(name);
        return name;
    }
    std::vector<std::string> options() const
    {
        return std::vector<std::string>(g_cmdline_options.begin(), g_cmdline_options.end());
    }

private:
    std::vector<std::string> files_;
};

// The two formats are told apart by the reader: the first is printed as it stands for an empty
// name, the second takes the file name and is followed by the system's error text.
const char kNoName[] = "no name\n";
const char kNoOpen[] = "cannot open %s\n";

}  // namespace

TEST_F(CmdLine, CommandFileTakesOptionsAndSkipsComments)
{
    // A # at the start of a line, even an indented one, hides the rest, and so does one after an
    // option, as in "-y # -z". After a plain word it does not: "word # -c" still yields c. Quotes
    // keep the blanks in "A = B", a quote left open ends with its line, and a lone dash yields
    // nothing.
    std::string name = write_file(
        "# -a\n"
        "\n"
        "# -f  a comment after an empty line\n"
        "   # -b  indented comment\n"
        "word # -c\n"
        "  -Z  -n\t-mX -e;\n"
        "-D\"A = B\" -D\"x\n"
        "-y # -z\n"
        "-\n");
    ASSERT_TRUE(cmd_read_file_with(name, cmd_read_command_option, kNoName, kNoOpen));
    // Options are listed in file order without their dash, but with the quotes they were written
    // with.
    EXPECT_EQ(options(), (std::vector<std::string>{"c", "Z", "n", "mX", "e;", "D\"A = B\"", "D\"x", "y"}));
    EXPECT_FALSE(opt_on(opt_list_all));
    EXPECT_FALSE(opt_on(opt_short_form));
    EXPECT_FALSE(opt_on(opt_class_graph));
    EXPECT_TRUE(opt_on(opt_call_count));
    EXPECT_FALSE(opt_on(opt_call_file_ref));
    // An option's value starts right after its letter: -mX gives X, and -e; gives the semicolon.
    EXPECT_EQ(g_start_name, "X");
    EXPECT_EQ(g_field_separator, ';');
    ASSERT_EQ(g_defines.size(), 2u);
    EXPECT_EQ(g_defines.items[0], "\"A = B\"");
}

TEST_F(CmdLine, CommandFileReadsWholeOptionsAndBytes)
{
    // At 1000 characters the name shows that neither the line nor the option is cut to a short
    // length.
    std::string long_name(1000, 'N');
    // CR LF line ends, a 0xFF byte inside an option, and an option after it.
    std::string name = write_file("-m" + long_name + "\r\n-Jab\xFF" "c\r\n-K\r\n");
    ASSERT_TRUE(cmd_read_file_with(name, cmd_read_command_option, kNoName, kNoOpen));
    EXPECT_EQ(g_start_name, long_name);
    // The literal is split after \xFF because a hex escape takes all the hex digits that follow,
    // and c is one of them.
    EXPECT_EQ(g_ident_charset, "ab\xFF" "c");
    // -K stands after the 0xFF byte. Held in a signed char that byte equals EOF (-1), so a reader
    // that mixed up the two would stop before this option.
    EXPECT_TRUE(opt_on(opt_keep_cpp_output));
    EXPECT_EQ(g_cmdline_options.size(), 3u);
}

TEST_F(CmdLine, CommandFileEndsAtCtrlZ)
{
    // The byte 0x1A ends the text: -K before it is taken, while -N after it is never seen. The
    // escape stops at the dash, which is no hex digit.
    std::string name = write_file("-K\n\x1A-N\n");
    ASSERT_TRUE(cmd_read_file_with(name, cmd_read_command_option, kNoName, kNoOpen));
    EXPECT_TRUE(opt_on(opt_keep_cpp_output));
    EXPECT_FALSE(opt_on(opt_no_output));
}

TEST_F(CmdLine, UnreadableFilesAreReported)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cmd_read_file_with("", cmd_read_command_option, kNoName, kNoOpen));
    EXPECT_FALSE(cmd_read_file_with("no_such_file.cmd", cmd_read_command_option, kNoName, kNoOpen));
    // On Linux a directory can be opened for reading and fails at the first read with EISDIR, so
    // this case needs the read error to be reported as well as the open error.
    EXPECT_FALSE(cmd_read_file_with(".", cmd_read_command_option, kNoName, kNoOpen));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string(kNoName) + "cannot open no_such_file.cmd\n" + std::strerror(ENOENT) +
                       "\ncannot open .\n" + std::strerror(EISDIR) + "\n");
}

TEST_F(CmdLine, EnvironmentSplitsAtSeparatorsAndFindsNames)
{
    std::vector<std::string> pieces;
    auto collect = [&](const std::string& p) { pieces.push_back(p); };
    setenv("VWTEST_LIST", "  a, b;c:d   e  f ,,", 1);
    // A null separator set means the default one: blanks, commas, semicolons and colons all split
    // here, and a run of them, as in the closing " ,,", makes no empty piece.
    env_split_options("VWTEST_LIST", nullptr, collect, false);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));

    pieces.clear();
    // A set given by the caller replaces the default one, so commas, semicolons and colons now
    // stay inside the pieces.
    env_split_options("VWTEST_LIST", " ", collect, false);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a,", "b;c:d", "e", "f", ",,"}));

    // The name as given first (Linux names are case-sensitive), then upper-cased.
    setenv("vwtest_lower", "low", 1);
    setenv("VWTEST_UPPER", "up", 1);
    pieces.clear();
    env_split_options("vwtest_lower", nullptr, collect, false);
    // No variable has this lower-case name, so the value must come from VWTEST_UPPER.
    env_split_options("vwtest_upper", nullptr, collect, false);
    EXPECT_EQ(pieces, (std::vector<std::string>{"low", "up"}));

    testing::internal::CaptureStderr();
    // The last argument asks for the warning. Only this call prints one: the next does not ask for
    // it, and a null name is passed over silently even when it does.
    env_split_options("vwtest_missing", nullptr, collect, true);
    env_split_options("vwtest_missing", nullptr, collect, false);
    env_split_options(nullptr, nullptr, collect, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: environment variable 'vwtest_missing' not found\n");
    EXPECT_EQ(pieces.size(), 2u);
}

TEST_F(CmdLine, EnvironmentTokensTakeOptionsAndCommandFiles)
{
    std::string name = write_file("-y\n");
    cmd_take_env_token("-a");
    // A token that starts with neither a dash nor a dollar sign is dropped; it becomes neither an
    // option nor a file name.
    cmd_take_env_token("xyz");
    cmd_take_env_token("$" + name);
    EXPECT_EQ(options(), (std::vector<std::string>{"a", "y"}));
    EXPECT_TRUE(opt_on(opt_list_all));
    EXPECT_TRUE(opt_on(opt_file_xref));
}

TEST_F(CmdLine, ArgumentsTakeOptionsAndCommandFilesAndKeepSources)
{
    std::string c1 = write_file("-b\n"), c2 = write_file("-y\n");
    std::vector<std::string> args = {"vek", "t.c", "-a", "$" + c1, "@list", "=" + c2, "-z", "u.c"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which cmd_take_arguments overwrites in place, so
    // args must not grow or be changed while argv is in use.
    for (std::string& a : args) argv.push_back(a.data());
    cmd_take_arguments(static_cast<int>(argv.size()), argv.data());
    // Options from a command file take the place of its argument: b and y land between a and z.
    // Both $ and = introduce such a file.
    EXPECT_EQ(options(), (std::vector<std::string>{"a", "b", "y", "z"}));
    EXPECT_EQ(std::vector<std::string>(g_cmdline_files.begin(), g_cmdline_files.end()),
              (std::vector<std::string>{"t.c", "u.c"}));
    // Taken arguments are blanked for the second pass; sources and lists stay.
    EXPECT_STREQ(argv[1], "t.c");
    EXPECT_STREQ(argv[2], "");
    EXPECT_STREQ(argv[3], "");
    EXPECT_STREQ(argv[4], "@list");
    EXPECT_STREQ(argv[5], "");
    EXPECT_STREQ(argv[7], "u.c");
}

TEST_F(CmdLine, NameListsSkipCommentsAndKeepLongLines)
{
    std::string long_name(700, 'L');
    // The comment, the empty line and the line of blanks give no entry. "lead" loses its leading
    // blanks and its CR, and the last entry starts with a 0xFF byte.
    std::string s = write_file("WORD=other_word\nX=Y+1\n#comment\n\n   \n  lead\r\n" + long_name +
                               "\n\xFF" "byte\n");
    ASSERT_TRUE(cmd_read_file_with(s, deflist_read_line, kNoName, kNoOpen));
    EXPECT_EQ(std::vector<std::string>(g_defines.begin(), g_defines.end()),
              (std::vector<std::string>{"WORD=other_word", "X=Y+1", "lead", long_name, "\xFF" "byte"}));
    // Only the simple name=value pair links two names in the type table.
    TypeEntry* word = type_lookup("WORD");
    TypeEntry* other = type_lookup("other_word");
    ASSERT_NE(word, nullptr);
    ASSERT_NE(other, nullptr);
    // Linked names share one definition. X=Y+1 is recorded as a define too, but Y+1 is no plain
    // name, so neither side enters the table.
    EXPECT_EQ(word->def, other->def);
    EXPECT_EQ(type_lookup("X"), nullptr);
    EXPECT_EQ(type_lookup("Y+1"), nullptr);

    // The second a.c equals the first once its blanks are gone and is not added again. The last
    // line has no line end and must still be read.
    std::string q = write_file("a.c\n  a.c\nb.c");
    ASSERT_TRUE(cmd_read_file_with(q, list_read_dump_line, kNoName, kNoOpen));
    EXPECT_EQ(std::vector<std::string>(g_dump_files.begin(), g_dump_files.end()),
              (std::vector<std::string>{"a.c", "b.c"}));

    ASSERT_TRUE(cmd_read_file_with(q, list_read_search_line, kNoName, kNoOpen));
    EXPECT_EQ(g_search_names.size(), 2u);
}

TEST_F(CmdLine, ListFileWordsAreReadWhole)
{
    std::string long_word = std::string(400, 'w') + ".c";
    // Here words are separated by blanks, tabs and line ends, and a # at the start of a word hides
    // the rest of its line, so #c.c and d.c both vanish.
    std::string name = write_file("a.c \xFF" "b.c #c.c d.c\n\t e.c\r\n" + long_word + "\n# f.c\n");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(cmd_read_file_list(name, kNoName, kNoOpen));
    testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::vector<std::string>(g_cmdline_files.begin(), g_cmdline_files.end()),
              (std::vector<std::string>{"a.c", "\xFF" "b.c", "e.c", long_word}));
    EXPECT_TRUE(g_list_file_names.empty());
    // Each listed name went to the per-file driver, which reports the missing files.
    EXPECT_NE(out.find(long_word + ": "), std::string::npos);
    // A hidden name must not reach the driver either, which would have reported d.c as missing.
    EXPECT_EQ(out.find("d.c"), std::string::npos);
}

TEST_F(CmdLine, DefineAssignmentRecordsTheTextAsGiven)
{
    std::string t = "  A  =  B  ";
    // Blanks around the name and the value are kept in the recorded text. A text without an equals
    // sign is accepted as well.
    EXPECT_TRUE(deflist_parse_assignment(t));
    std::string u = "NOEQUALS";
    EXPECT_TRUE(deflist_parse_assignment(u));
    EXPECT_EQ(std::vector<std::string>(g_defines.begin(), g_defines.end()),
              (std::vector<std::string>{"  A  =  B  ", "NOEQUALS"}));
}

TEST_F(CmdLine, CmdlineReportListsOptionsThenFiles)
{
    g_box_chars = FRAME_CHARS_ASCII;
    // Options are stored without their dash; the report puts it back.
    strlist_append("F", &g_cmdline_options);
    strlist_append("cmdline", &g_cmdline_options);
    strlist_append("t.c", &g_cmdline_files);
    char* buf = nullptr;
    std::size_t len = 0;
    g_out_list = open_memstream(&buf, &len);
    cmd_print_cmdline();
    // The buffer and length of a memory stream are valid only after a flush or close, so the
    // stream is closed before they are read. The buffer then belongs to the caller, who frees it.
    std::fclose(g_out_list);
    // The stream is gone, so the global must not keep pointing to it when the state is freed.
    g_out_list = nullptr;
    std::string rule_top = "+" + std::string(78, '-') + "+";
    // 30 characters centred: column (78 - 30) / 2 + 1 = 25.
    std::string line = "|" + std::string(24, ' ') + "COMMAND LINE (option -cmdline)" +
                       std::string(24, ' ') + "|";
    std::string expected = "\n" + rule_top + "\n" + line + "\n" + rule_top + "\n\n" +
                           "-F\n-cmdline\nt.c\n\n";
    EXPECT_EQ(std::string(buf, len), expected);
    std::free(buf);
}
