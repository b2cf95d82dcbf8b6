// WUF's option parser: the words every spelling reaches, the keyword order within a letter, the
// option errors and their messages, the fatal stops of bad letters and help requests, the -i@
// list and the TAGS / CTAGS clash.
#include <gtest/gtest.h>

#include "common/paths.h"
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "wuf/cmd_items.h"
#include "wuf/func_table.h"
#include "wuf/wuf_exports.h"
#include "wuf/wuf_options.h"
#include "wuf/wuf_state.h"

namespace {

// One row of the spelling table. The texts come without their leading '-' and are parsed in the
// given order. set and cleared are differences against the start words, so a bit that changes
// without being listed fails the row. check may be null.
struct OptCase {
    std::vector<std::string> options;
    std::vector<OptBit> set;      // bits on besides the start values
    std::vector<OptBit> cleared;  // start bits that must be off
    std::function<void()> check;  // further settings
};

void run_options(const std::vector<std::string>& options)
{
    for (const std::string& o : options) {
        // opt_parse can cut the text it is given ("af" comes back as "a"), so it works on a copy.
        // The table rows stay whole for the trace.
        std::string text = o;
        opt_parse(text);
    }
}

std::string joined(const std::vector<std::string>& options)
{
    std::string s;
    for (const std::string& o : options)
        s += " -" + o;
    return s;
}

// Gives each test a directory of its own and makes it the current one, so that relative names such
// as ignore.lst or WUF.LOG are found and written there. The option state is global, so the fixture
// starts it before the test and frees it afterwards.
class WufOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the XXXXXX, which is why the template is a writable
        // array and not a pointer to a literal. The old directory is noted before the change,
        // since TearDown has to return to it.
        char tmpl[] = "/tmp/wuf_opts_XXXXXX";
        dir_ = mkdtemp(tmpl);
        start_ = current_dir();
        ASSERT_EQ(change_directory(dir_.c_str()), 0);
        wuf_init_globals();
    }
    void TearDown() override
    {
        wuf_free_all();
        // The process leaves the directory before it is deleted; otherwise the next test would
        // start in a directory that no longer exists.
        ASSERT_EQ(change_directory(start_.c_str()), 0);
        std::string cmd = "rm -rf '" + dir_ + "'";
        (void)std::system(cmd.c_str());
    }
    static std::string current_dir()
    {
        char buf[4096];
        return getcwd(buf, sizeof buf) ? buf : "";
    }
    // Runs the options and returns what went to standard output and standard error.
    static std::string messages(const std::vector<std::string>& options)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        run_options(options);
        // Both captures have to end in each call, because GoogleTest allows one capture per stream
        // at a time. The result holds standard output first and standard error after it, whatever
        // the order of printing was.
        std::string err = ::testing::internal::GetCapturedStderr();
        return ::testing::internal::GetCapturedStdout() + err;
    }
    std::string dir_, start_;
};

// The option words as a run starts them.
std::array<std::uint32_t, 3> start_words()
{
    // This is more than a getter: it frees the state and starts it afresh, so the caller gets a
    // new run and its reference words in one step. Options parsed before the call are lost.
    wuf_free_all();
    wuf_init_globals();
    return {g_option_flags_a, g_option_flags_b, g_option_flags_c};
}

std::array<std::uint32_t, 3> words() { return {g_option_flags_a, g_option_flags_b, g_option_flags_c}; }

}  // namespace

// A run starts with the settings that -p, -r, -s and -x only repeat (the table below shows they
// change nothing) and with the preprocessor's defaults that the -NO... options turn off; no other
// setting is on.
TEST_F(WufOptions, StartValuesAreTheDefaultSettingsAndNoOther)
{
    // Each expected bit is checked and then cleared. Zero words afterwards show that no other bit
    // was on, which checking these eight alone could not.
    for (const OptBit& bit : {opt_x, opt_r, opt_p, opt_s, opt_cpp_keep_comments, opt_cpp_comments,
                              opt_pragma_once, opt_gnu_cpp}) {
        EXPECT_TRUE(opt_on(bit));
        opt_clear(bit);
    }
    EXPECT_EQ(words(), (std::array<std::uint32_t, 3>{0, 0, 0}));
}

// Each row runs from the start values and is compared as three whole words, so a spelling that
// also touches a neighbour's setting is caught. What the options print is left to the tests below.
TEST_F(WufOptions, EverySpellingReachesItsSettingAndNoOther)
{
    // Rows with two texts show what the second does to the first. Cs then C drops the by-line bit;
    // CTAGSc.tags then CTAGS keeps the file name, while DOTg.dot then DOT goes back to WUF.DOT. A
    // warning level n becomes a mask of n bits: W3 gives 7, W6x gives 0x3F. The nesting depth is
    // stored one less: d5 gives 4, d1 and d0 both give 0, d100000 stops at 9998, and dx, without a
    // number, gives 9999.
    const std::vector<OptCase> cases = {
        {{"C++"}, {opt_cplusplus}, {}, nullptr},
        {{"CPPWARN"}, {opt_cpp_warn}, {}, nullptr},
        {{"C++x"}, {opt_file_tables}, {}, nullptr},
        {{"Cs"}, {opt_file_tables, opt_file_tables_by_line}, {}, nullptr},
        {{"Cs", "C"}, {opt_file_tables}, {}, nullptr},
        {{"CSSLST=a\\b.css"}, {}, {}, [] { EXPECT_EQ(g_css_list_file, "a/b.css"); }},
        {{"CSSSRC=s\\t.css"}, {}, {}, [] { EXPECT_EQ(g_css_source_file, "s/t.css"); }},
        {{"CTAGS"}, {opt_ctags}, {}, [] { EXPECT_EQ(g_ctags_file, "TAGS"); }},
        {{"CTAGSc.tags", "CTAGS"}, {opt_ctags}, {}, [] { EXPECT_EQ(g_ctags_file, "c.tags"); }},
        {{"DOTg.dot", "DOT"}, {opt_dot}, {}, [] { EXPECT_EQ(g_dot_file, "WUF.DOT"); }},
        {{"DOTg.dot", "DOT+"}, {opt_dot, opt_dot_plus}, {}, [] { EXPECT_EQ(g_dot_file, "g.dot"); }},
        // No star variant: the star is the file name.
        {{"DOT*"}, {opt_dot}, {}, [] { EXPECT_EQ(g_dot_file, "*"); }},
        {{"DOTHER=1"}, {opt_dot}, {}, [] {
             // The text could also be read as -D with the define OTHER=1. The keyword DOT wins
             // over the single letter, so the rest is a file name and the list of defines stays
             // empty.
             EXPECT_EQ(g_dot_file, "HER=1");
             EXPECT_TRUE(g_defines.empty());
         }},
        {{"DNDEBUG"}, {}, {}, [] {
             ASSERT_EQ(g_defines.size(), 1u);
             EXPECT_EQ(g_defines.items[0], "NDEBUG");
         }},
        {{"F"}, {}, {}, [] {
             // -F switches both character sets at once. The FILES row after this one shows that a
             // longer keyword with the same first letter leaves the tree characters alone.
             EXPECT_STREQ(g_tree_chars, "-|+++++++++");
             EXPECT_STREQ(g_box_chars, "-|+++++++++");
         }},
        {{"FILES"}, {opt_files_by_name}, {}, [] { EXPECT_STRNE(g_tree_chars, "-|+++++++++"); }},
        {{"FILES", "FILESDIR"}, {opt_files_by_dir}, {}, nullptr},
        {{"FILESDIR", "FILESx"}, {opt_files_by_name}, {}, nullptr},
        {{"Gdb"}, {opt_write_db}, {}, [] { EXPECT_EQ(g_db_write_base, "db"); }},
        {{"Gdb", "G"}, {opt_write_db}, {}, [] { EXPECT_EQ(g_db_write_base, "JOL"); }},
        {{"Gout\\"}, {opt_write_db}, {}, [] { EXPECT_EQ(g_db_write_base, "out\\JOL"); }},
        {{"Gout/"}, {opt_write_db}, {}, [] { EXPECT_EQ(g_db_write_base, "out/JOL"); }},
        {{"GMLx.gml", "GML"}, {opt_gml}, {}, [] { EXPECT_EQ(g_gml_file, "WUF.GML"); }},
        {{"GML+"}, {opt_gml, opt_gml_plus}, {}, [] { EXPECT_EQ(g_db_write_base, "JOL"); }},
        {{"HTML"}, {opt_html}, {}, [] { EXPECT_EQ(g_html_path, ""); }},
        {{"HTMLpages/"}, {opt_html}, {}, [] { EXPECT_EQ(g_html_path, "pages/"); }},
        {{"HTMLHELP"}, {opt_html, opt_html_help}, {}, nullptr},
        {{"HTMLPRE"}, {opt_html}, {}, [] { EXPECT_EQ(g_html_prefix, ""); }},
        {{"HTMLPREab"}, {opt_html}, {}, [] { EXPECT_EQ(g_html_prefix, "ab"); }},
        {{"HTM"}, {}, {}, nullptr},
        {{"I8.3"}, {opt_include_8_3}, {}, nullptr},
        {{"I*"}, {opt_include_scan, opt_include_star}, {}, nullptr},
        {{"Jab"}, {opt_ident_charset}, {}, [] { EXPECT_EQ(g_ident_charset, "ab"); }},
        {{"Jab", "J"}, {}, {}, [] { EXPECT_EQ(g_ident_charset, ""); }},
        {{"K"}, {opt_keep_cpp_output}, {}, nullptr},
        {{"LIBstrcpy", "LIBstrcpy"}, {}, {}, [] {
             // -L opens the log, so a LIB text mistaken for it would leave g_log_fp set. The same
             // function given twice is kept once.
             EXPECT_EQ(g_log_fp, nullptr);
             ASSERT_EQ(g_lib_functions.size(), 1u);
             EXPECT_EQ(g_lib_functions.items[0], "strcpy");
         }},
        {{"LIBchar *strcpy()"}, {}, {}, [] { EXPECT_EQ(g_lib_functions.items.at(0), "char *strcpy()"); }},
        {{"M"}, {opt_dependencies}, {}, nullptr},
        {{"N"}, {opt_no_output}, {}, nullptr},
        {{"NOGNUCPP"}, {}, {opt_gnu_cpp}, nullptr},
        {{"NOLIB"}, {opt_no_lib}, {}, nullptr},
        {{"NOLIBX"}, {opt_no_lib}, {}, nullptr},
        {{"NOUNSAFE"}, {opt_no_unsafe}, {}, nullptr},
        {{"NODIGRAPH"}, {opt_no_digraph}, {}, nullptr},
        {{"NOREPLACE"}, {opt_no_replace}, {}, nullptr},
        {{"NOCPPCMT"}, {}, {opt_cpp_comments}, nullptr},
        {{"NOCPPONCE"}, {}, {opt_pragma_once}, nullptr},
        {{"NOPROTX"}, {opt_no_prot_warn}, {}, nullptr},
        {{"NOREL"}, {opt_no_rel}, {}, nullptr},
        {{"NORELX"}, {opt_no_output}, {}, nullptr},
        {{"P"}, {opt_preprocess}, {}, nullptr},
        {{"Qa.c", "Qa.c"}, {opt_dump_files}, {}, [] { EXPECT_EQ(g_dump_files.size(), 1u); }},
        {{"R"}, {opt_reverse}, {}, nullptr},
        {{"noundef", "R"}, {opt_reverse}, {}, nullptr},
        {{"R", "noundef"}, {opt_reverse}, {}, nullptr},
        {{"noundef"}, {opt_no_undefined}, {}, nullptr},
        {{"RATIONAL"}, {opt_rational}, {}, nullptr},
        {{"RATIONALX"}, {opt_reverse}, {}, nullptr},
        {{"RTFx.rtf", "RTF"}, {opt_rtf}, {}, [] { EXPECT_EQ(g_rtf_file, "WUF.RTF"); }},
        {{"RTFx.rtf"}, {opt_rtf}, {}, [] { EXPECT_EQ(g_rtf_file, "x.rtf"); }},
        {{"a", "f", "mX", "Sname"}, {opt_search}, {}, [] { EXPECT_EQ(g_search_names.size(), 1u); }},
        {{"Sname", "a", "f", "mX"}, {opt_search}, {}, [] { EXPECT_EQ(g_start_name, "main"); }},
        {{"TAGS"}, {opt_tags}, {}, [] { EXPECT_EQ(g_tags_file, "TAGS"); }},
        {{"TAGSt.tags", "TAGS"}, {opt_tags}, {}, [] { EXPECT_EQ(g_tags_file, "t.tags"); }},
        {{"Ux"}, {}, {}, [] { EXPECT_EQ(g_undefines.items.at(0), "x"); }},
        {{"V"}, {opt_list_unused_prototypes}, {}, nullptr},
        {{"Vx"}, {opt_list_unused_prototypes}, {}, nullptr},
        {{"VCG"}, {opt_vcg}, {}, [] { EXPECT_EQ(g_vcg_file, "WUF.VCG"); }},
        {{"VCG+"}, {opt_vcg, opt_vcg_plus}, {}, nullptr},
        {{"W3"}, {}, {}, [] { EXPECT_EQ(g_warn_mask, 7u); }},
        {{"W0"}, {}, {}, [] { EXPECT_EQ(g_warn_mask, 0u); }},
        {{"W1", "W6x"}, {}, {}, [] { EXPECT_EQ(g_warn_mask, 0x3Fu); }},
        {{"WD="}, {}, {}, [] { EXPECT_EQ(g_work_dir, ""); }},
        {{"Z"}, {opt_members}, {}, nullptr},
        {{"Zs"}, {opt_members, opt_members_sorted}, {}, nullptr},
        {{"Zs", "Z"}, {opt_members}, {}, nullptr},
        {{"a"}, {opt_list_all}, {}, nullptr},
        {{"asmbPROC", "asmbPROC"}, {}, {}, [] {
             ASSERT_EQ(g_asm_begin_keywords.size(), 1u);
             EXPECT_EQ(g_asm_begin_keywords.items[0], "PROC");
         }},
        {{"asmcCALLX"}, {}, {}, [] { EXPECT_EQ(g_asm_call_keywords.items.at(0), "CALLX"); }},
        {{"asmeENDP"}, {}, {}, [] { EXPECT_EQ(g_asm_end_keywords.items.at(0), "ENDP"); }},
        {{"asmupper"}, {}, {}, [] { EXPECT_EQ(g_asm_name_case, 2u); }},
        {{"asmlower"}, {}, {}, [] { EXPECT_EQ(g_asm_name_case, 4u); }},
        // The two case words are exact: a longer text is -a.
        {{"asmupperX"}, {opt_list_all}, {}, [] { EXPECT_EQ(g_asm_name_case, 1u); }},
        {{"c"}, {opt_call_count}, {}, nullptr},
        {{"cs"}, {opt_call_count, opt_call_count_sorted}, {}, nullptr},
        {{"cs", "cx"}, {opt_call_count}, {}, nullptr},
        {{"cmdline"}, {opt_cmdline}, {}, nullptr},
        {{"cmdlinex"}, {opt_call_count}, {}, nullptr},
        {{"charwarn"}, {opt_char_warn}, {}, nullptr},
        {{"calldef=a,b"}, {}, {}, [] {
             // The text after the '=' is split at the comma into caller and callee. The list head
             // is asserted because the next checks follow the pointer.
             ASSERT_NE(g_calldef_list, nullptr);
             EXPECT_EQ(g_calldef_list->caller, "a");
             EXPECT_EQ(g_calldef_list->callee, "b");
         }},
        {{"daVinci"}, {opt_davinci}, {}, [] { EXPECT_EQ(g_davinci_file, "WUF.daVinci"); }},
        {{"daVinci+"}, {opt_davinci, opt_davinci_plus}, {}, nullptr},
        {{"daVinciv.dv"}, {opt_davinci}, {}, [] { EXPECT_EQ(g_davinci_file, "v.dv"); }},
        {{"dirstat"}, {opt_dir_stat}, {}, nullptr},
        {{"d1"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 0u); }},
        {{"d0"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 0u); }},
        {{"d5"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 4u); }},
        {{"d9998"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 9997u); }},
        {{"d100000"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 9998u); }},
        {{"dx"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 9999u); }},
        {{"e"}, {opt_text_files}, {}, [] { EXPECT_EQ(g_field_separator, '\t'); }},
        {{"e;"}, {opt_text_files}, {}, [] { EXPECT_EQ(g_field_separator, ';'); }},
        {{"f"}, {opt_short_form}, {}, nullptr},
        {{"filetree"}, {opt_file_tree}, {}, nullptr},
        {{"filetreex"}, {opt_short_form}, {}, nullptr},
        {{"funcdef=int main<m.c,3>"}, {}, {}, [] {
             // The test runs func_mark_funcdef_files before it looks for main in the entity table.
             // A non-null slot shows that something is filed under the hash of main; the entry's
             // own name is not compared.
             func_mark_funcdef_files();
             EXPECT_NE(g_entity_table[name_hash("main")], nullptr);
         }},
        {{"g"}, {opt_read_db}, {}, [] { EXPECT_EQ(g_db_read_base, "JOL"); }},
        {{"gbase"}, {opt_read_db}, {}, [] { EXPECT_EQ(g_db_read_base, "base"); }},
        {{"ignoflow"}, {opt_ignore_overflow}, {}, nullptr},
        {{"inctrace"}, {opt_inc_trace}, {}, nullptr},
        {{"i"}, {}, {}, [] { EXPECT_TRUE(g_ignore_names.empty()); }},
        {{"iname", "iname"}, {opt_ignore_list}, {}, [] { EXPECT_EQ(g_ignore_names.size(), 1u); }},
        {{"inctracex"}, {opt_ignore_list}, {}, [] { EXPECT_EQ(g_ignore_names.items.at(0), "nctracex"); }},
        {{"l"}, {opt_list_once}, {}, nullptr},
        {{"l1"}, {opt_list_once_body}, {}, nullptr},
        {{"l2"}, {}, {}, nullptr},
        {{"lbpfunc"}, {}, {}, [] { EXPECT_EQ(g_limit_braces_per_function, 0xFFFFFFFFu); }},
        {{"lbpfile100"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_bytes_per_file, 100u); }},
        {{"lbpfunc3"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_braces_per_function, 3u); }},
        {{"lcpfile150"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_comment_percent, 100u); }},
        {{"lcpfunc7"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_controls_per_function, 7u); }},
        {{"lfpfile9"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_functions_per_file, 9u); }},
        {{"llpfile5"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_lines_per_file, 5u); }},
        {{"llpfunc6"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_lines_per_function, 6u); }},
        {{"lopfile8"}, {opt_limits}, {}, [] {
             // lopfile and llpfile differ in one letter: this one sets the limit for code lines
             // and must leave the limit for lines alone. 0xFFFFFFFF is a limit that is not set, as
             // the lbpfunc row without a number also shows.
             EXPECT_EQ(g_limit_loc_per_file, 8u);
             EXPECT_EQ(g_limit_lines_per_file, 0xFFFFFFFFu);
         }},
        {{"m"}, {opt_start_name}, {}, [] { EXPECT_EQ(g_start_name, "main"); }},
        {{"mfoo"}, {opt_start_name}, {}, [] { EXPECT_EQ(g_start_name, "foo"); }},
        {{"m+"}, {opt_start_name}, {}, [] { EXPECT_EQ(g_start_name, "+"); }},
        {{"n"}, {opt_nesting}, {}, nullptr},
        {{"na"}, {opt_nesting, opt_nesting_all}, {}, nullptr},
        {{"na", "n"}, {opt_nesting}, {}, nullptr},
        {{"oresult.lst"}, {}, {}, [] { EXPECT_EQ(g_output_file, "result.lst"); }},
        {{"time"}, {opt_time}, {}, nullptr},
        {{"touch"}, {opt_touch}, {}, nullptr},
        {{"tabwarn"}, {opt_tab_warn}, {}, nullptr},
        {{"timex"}, {}, {}, nullptr},
        {{"u"}, {opt_list_undefined}, {}, nullptr},
        {{"v."}, {}, {}, [] { EXPECT_EQ(g_cpp_out_dir, "."); }},
        {{"y"}, {opt_file_xref}, {}, nullptr},
        {{"z"}, {opt_call_file_ref}, {}, nullptr},
        {{"p", "r", "s", "x"}, {}, {}, nullptr},
    };
    for (const OptCase& c : cases) {
        SCOPED_TRACE(joined(c.options));
        // The call also restarts the option state, so the settings of the row before do not reach
        // this one.
        std::array<std::uint32_t, 3> want = start_words();
        g_asm_name_case = 1;  // its start value: names keep their case
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Some rows print, for example the last one with p, r, s and x. The captures keep that out
        // of the test log, and the text is dropped.
        run_options(c.options);
        ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        // An OptBit names its word by address. Comparing that with the three addresses finds the
        // index into want: a bit of g_option_flags_b goes to want[1]. cleared is applied after
        // set, so a bit listed in both would be expected off.
        std::uint32_t* word_of[3] = {&g_option_flags_a, &g_option_flags_b, &g_option_flags_c};
        for (const OptBit& b : c.set)
            for (int w = 0; w < 3; ++w)
                if (b.word == word_of[w])
                    want[w] |= b.mask;
        for (const OptBit& b : c.cleared)
            for (int w = 0; w < 3; ++w)
                if (b.word == word_of[w])
                    want[w] &= ~b.mask;
        EXPECT_EQ(g_option_flags_a, want[0]);
        EXPECT_EQ(g_option_flags_b, want[1]);
        EXPECT_EQ(g_option_flags_c, want[2]);
        // Many rows have no check, and calling an empty std::function throws.
        if (c.check)
            c.check();
    }
}

TEST_F(WufOptions, BadSpellingsPrintTheirMessageAndAreIgnored)
{
    struct ErrCase {
        std::vector<std::string> options;
        // Expected text of all options of the row together. {{ERR}} marks where the system's own
        // error text follows, which is not compared word for word because it depends on the
        // platform.
        std::string output;
    };
    const std::vector<ErrCase> cases = {
        {{"D"}, "error option '-D': no defines specified\n"},
        {{"D@"}, "error option '-D': no listfile specified\n"},
        {{"D@nolist"}, "error option '-D': can't open listfile nolist{{ERR}}"},
        {{"E"}, "error option '-E': no environment variable specified\n"},
        {{"LIB"}, "error option '-LIB': no items specified\n"},
        {{"LIB@"}, "error option '-LIB': no listfile specified\n"},
        {{"LIB@nolist"}, "error option '-LIB': can't open listfile nolist{{ERR}}"},
        {{"Q"}, "error option '-Q': no name specified\n"},
        {{"Q@nolist"}, "error option '-Q': can't open listfile nolist{{ERR}}"},
        {{"S"}, "error option '-S': no name specified\n"},
        {{"S@"}, "error option '-S': no listfile specified\n"},
        {{"T"}, "error option '-T': no/unknown compiler type specified \n"},
        {{"U"}, "error option '-U': nothing to undefine specified\n"},
        {{"U@"}, "error option '-U': no listfile specified\n"},
        {{"W"}, "error option '-W': no warninglevel specified (level = 0...6)\n"},
        {{"W9"}, "error option '-W': illegal warninglevel (level = 0...6)\n"},
        {{"asmb"}, "error option '-ASM...': no name specified\n"},
        {{"asmc@"}, "error option '-ASM...': no listfile specified\n"},
        {{"asme@nolist"}, "error option '-ASM...': can't open listfile nolist{{ERR}}"},
        {{"o"}, "error option '-o': no filename given, write to default file\n"},
        {{"v"}, "error option '-v': no path given\n"},
        {{"vnodir"}, "error option '-v': illegal path nodir\n"},
        {{"WD=nodir"}, "error option '-WD=': cannot change to directory nodir\n"},
        {{"X", "Y", "q"},
         "option -X is no longer available\noption -Y is no longer available\n"
         "option -q is no longer available\n"},
        {{"p", "r", "s", "x"},
         "option -p is set by default\noption -r is set by default\noption -s is set by default\n"
         "option -x is set by default\n"},
    };
    for (const ErrCase& c : cases) {
        SCOPED_TRACE(joined(c.options));
        const std::array<std::uint32_t, 3> start = start_words();
        g_output_file = "kept.lst";
        g_cpp_out_dir = "kept";
        // A refused option in the row before has left the exit code at 1, so it goes back to 0
        // before the next one is judged.
        g_exit_code = 0;
        std::string out = messages(c.options);
        // A refused option lets the run go on, and the run ends with exit code 1.
        EXPECT_EQ(g_exit_code, c.output.rfind("error option", 0) == 0 ? 1 : 0);
        std::size_t err = c.output.find("{{ERR}}");
        if (err == std::string::npos) {
            EXPECT_EQ(out, c.output);
        } else {
            // The system's error text follows the file name.
            EXPECT_EQ(out.substr(0, err), c.output.substr(0, err));
            // err is the length of the fixed part. For -D@nolist that is 45, so the output needs
            // at least 48 characters, more than one separator and a line end would fill.
            EXPECT_GT(out.size(), err + 2);
        }
        // A refused option must leave nothing half done: no bit set, no library item, no change of
        // the work directory. -Q and -S, for instance, set a bit when they are given a name.
        EXPECT_EQ(words(), start);
        EXPECT_TRUE(g_lib_functions.empty());
        EXPECT_EQ(g_work_dir, "");
    }
    // -o alone and -v alone also put the defaults back.
    wuf_free_all();
    wuf_init_globals();
    // Both names start with something other than their defaults; otherwise the checks could not
    // tell a reset from doing nothing.
    g_output_file = "kept.lst";
    g_cpp_out_dir = "kept";
    messages({"o", "v"});
    EXPECT_EQ(g_output_file, "WUF.LST");
    EXPECT_EQ(g_cpp_out_dir, "");
    // The -i@ list reports through the list reader like the others.
    EXPECT_EQ(messages({"i@"}), "error option '-i': no listfile specified\n");
    EXPECT_TRUE(g_ignore_names.empty());
    // A level that is not one leaves every warning off.
    messages({"W3", "W9"});
    // W3 alone gives a mask of 7, so 0 shows that the refused W9 wiped the earlier level instead
    // of keeping it.
    EXPECT_EQ(g_warn_mask, 0u);
    g_exit_code = 0;
}

// A text that names no option does nothing; one that a letter reads only in part is applied as
// far as it is read. Both name what they ignored and leave the exit code alone.
TEST_F(WufOptions, IgnoredTextsAreNamed)
{
    // message is the complete output and is empty for a text that is read to its end. set holds
    // the bits turned on by the part that was read.
    struct Case {
        std::string option;
        std::string message;
        std::vector<OptBit> set;
    };
    // The quoted rest begins where the reading stopped. NOPROTO is read up to NOPROT and leaves O,
    // while noundefx is not the exact word noundef, falls back to n and leaves oundefx. Case
    // matters: ctags is not CTAGS but c with a rest.
    const std::vector<Case> cases = {
        {"HTLM", "warning option '-HTLM': ignored (use option -? for help)\n", {}},
        {"Hfoo", "warning option '-Hfoo': ignored (use option -? for help)\n", {}},
        {"i", "warning option '-i': ignored (use option -? for help)\n", {}},
        {"l2", "warning option '-l2': ignored (use option -? for help)\n", {}},
        {"lbpfunc", "warning option '-lbpfunc': ignored (use option -? for help)\n", {}},
        {"tx", "warning option '-tx': ignored (use option -? for help)\n", {}},
        {"ctags", "warning option '-ctags': 'tags' ignored, read as '-c'\n", {opt_call_count}},
        {"asmz", "warning option '-asmz': 'smz' ignored, read as '-a'\n", {opt_list_all}},
        {"noundefx", "warning option '-noundefx': 'oundefx' ignored, read as '-n'\n", {opt_nesting}},
        {"NOPROTO", "warning option '-NOPROTO': 'O' ignored, read as '-NOPROT'\n",
         {opt_no_prot_warn}},
        {"Vx", "warning option '-Vx': 'x' ignored, read as '-V'\n", {opt_list_unused_prototypes}},
        {"ux", "warning option '-ux': 'x' ignored, read as '-u'\n", {opt_list_undefined}},
        {"CTAGSx", "", {opt_ctags}},
        {"l1", "", {opt_list_once_body}},
        {"noundef", "", {opt_no_undefined}},
        {"NOREL", "", {opt_no_rel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const std::array<std::uint32_t, 3> start = start_words();
        g_exit_code = 0;
        EXPECT_EQ(messages({c.option}), c.message);
        EXPECT_EQ(g_exit_code, 0);
        // Each bit is cleared once it has been seen, so the words must then equal the start words.
        // That works because no bit in this table is on at the start; a row with such a bit would
        // fail.
        for (const OptBit& bit : c.set) {
            EXPECT_TRUE(opt_on(bit));
            opt_clear(bit);
        }
        EXPECT_EQ(words(), start);
    }
}

TEST_F(WufOptions, IllegalLettersAndHelpRequestsAreFatal)
{
    for (const char* letter : {"@", "A", "O", "[", "\\", "]", "^", "_", "`", "b", "j", "k", "w",
                               "{", "~", "1", "!", ">"}) {
        SCOPED_TRACE(letter);
        std::string text = letter;
        ::testing::internal::CaptureStderr();
        // The stop is an exception, so the message must already be on standard error when it is
        // thrown. EXPECT_THROW catches it, and the capture is ended and read afterwards.
        EXPECT_THROW(opt_parse(text), FatalStop);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("illegal option '") + letter + "' (use option -? for help)\n");
    }
    // Help by category for -?, -h and anything after them; in table order for -?? and -h?.
    struct HelpCase {
        const char* text;
        const char* after_syntax;  // the line after the syntax line
    };
    // What follows the syntax line tells the two orders apart: help by category goes on with an
    // empty line, while table order begins at once with -Bsizes.
    for (HelpCase c : {HelpCase{"?", "\n"}, HelpCase{"help", "\n"}, HelpCase{"?x", "\n"},
                       HelpCase{"??", "-Bsizes "}, HelpCase{"h?", "-Bsizes "}}) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        ::testing::internal::CaptureStdout();
        EXPECT_THROW(opt_parse(text), FatalStop);
        std::string out = ::testing::internal::GetCapturedStdout();
        const std::string syntax = "Syntax: WUF [options [$cmdfile]] <[+]file> <@filelist>\n";
        // This has to be an assertion that ends the test, because the substr in the next check
        // throws when its start lies beyond the end of a short output.
        ASSERT_EQ(out.substr(0, syntax.size()), syntax);
        EXPECT_EQ(out.substr(syntax.size(), std::strlen(c.after_syntax)), c.after_syntax);
    }
}

TEST_F(WufOptions, OneOptionPerText)
{
    // Letters are not combined: -af is -a with a stray rest, and the text is cut after its letter.
    std::string text = "af";
    // The parser shortens the caller's own string, so the text shows afterwards how much of it was
    // used.
    opt_parse(text);
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(opt_on(opt_list_all));
    EXPECT_FALSE(opt_on(opt_short_form));
}

TEST_F(WufOptions, IgnoreListFileSkipsCommentsAndRepeats)
{
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the parser opens it. Blank lines, the # line, the second alpha and the line starting with
    // byte 0xFF add nothing. alpha loses its indent and carriage return; gamma delta keeps its
    // inner blank. The hex escape ends before the g, which is no hex digit.
    std::ofstream("ignore.lst", std::ios::binary)
        << "  alpha\r\n# comment\n\n   \nbeta\nalpha\n\xFFgarbage\n  gamma delta\n";
    ::testing::internal::CaptureStdout();
    run_options({"i@ignore.lst"});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(opt_on(opt_ignore_list));
    EXPECT_EQ(g_ignore_names.items, (std::vector<std::string>{"alpha", "beta", "gamma delta"}));
}

TEST_F(WufOptions, LibListFileItemsAreTrimmedAndKeptOnce)
{
    // Inner space is normalised as well as the ends: the three blanks after char become one.
    // #printf is taken as a comment line, and the second strcpy is dropped.
    std::ofstream("libs.lst", std::ios::binary)
        << "strcpy\n  char   *strdup()  \r\n#printf\nstrcpy\n";
    run_options({"LIB@libs.lst"});
    EXPECT_EQ(g_lib_functions.items, (std::vector<std::string>{"strcpy", "char *strdup()"}));
}

TEST_F(WufOptions, LogOptionOpensTheProgramsLogOnce)
{
    ::testing::internal::CaptureStderr();
    // The second option finds the log already open and must change nothing: one message appears,
    // and it names WUF.LOG.
    run_options({"L+", "LL"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "writing screen output to file 'WUF.LOG'\n");
    ASSERT_NE(g_log_fp, nullptr);
    EXPECT_EQ(g_log_echo, 1);
    // The file waits for the test that no two outputs are one file.
    EXPECT_FALSE(std::ifstream("WUF.LOG").good());
    // log_release lets the held-back text go to the file. The flush is needed too, because the log
    // stream stays open while the test reads the file through a second one.
    log_release();
    std::fflush(g_log_fp);
    std::ifstream in("WUF.LOG", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 39 characters are the title of 36, two line ends and the first letter of what follows.
    EXPECT_EQ(log.substr(0, 39), "WUF (TM) C CALL LATTICE CHARTER 2.59\n\nw");
}

TEST_F(WufOptions, TagsAndCtagsNamingOneFileClash)
{
    struct ClashCase {
        std::vector<std::string> options;
        bool clash;
    };
    // Files are compared, not spellings: x and ./x are the same. One option alone cannot clash,
    // although TAGS is the default name of both outputs.
    const std::vector<ClashCase> cases = {
        {{"TAGS", "CTAGS"}, true},            // both default to TAGS
        {{"TAGSx", "CTAGS./x"}, true},         // one file under two spellings
        {{"TAGSx", "CTAGS"}, false},
        {{"TAGS"}, false},
        {{"CTAGS"}, false},
    };
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(joined(c.options));
        // Options add up, so without the restart the row with TAGS alone would still have CTAGS on
        // from the row before it.
        wuf_free_all();
        wuf_init_globals();
        // The options are parsed before the capture starts, so the captured text is the clash
        // report alone.
        run_options(c.options);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(report_output_names_clash(wuf_output_names()), c.clash);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  c.clash ? "error: identical names for TAGS-output file and CTAGS-output file\n" : "");
    }
}
