// VEK's option parser: the setting every spelling reaches, the keyword order within a letter,
// option errors that leave the setting alone, and the fatal stops of bad letters and help.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/boxes.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "vek/vek_options.h"
#include "vek/vek_options_internal.h"
#include "vek/vek_state.h"

namespace {

// One row of the spelling table: the texts parsed in order, and the difference they must make to
// the start settings. Bits named in neither list must keep their start value, since the whole flag
// words are compared.
struct OptCase {
    std::vector<std::string> options;
    std::vector<OptBit> set;      // bits that must be on besides the start values
    std::vector<OptBit> cleared;  // start bits that must be off
    // A null check means that the flag bits are all there is to test in the row.
    std::function<void()> check;  // further settings
};

// Feeds the texts to the parser one after another without resetting anything between them, so a
// later option can override an earlier one: "Cs" followed by "C" ends without the by-line bit.
void run_options(const std::vector<std::string>& options)
{
    for (const std::string& o : options) {
        // The table is const, so the parser gets a modifiable copy of each text, without the
        // leading dash.
        std::string text = o;
        opt_parse(text);
    }
}

// The settings are globals, so each test needs them set up before it and freed after it. Tests
// that loop over many options in one body have to reset what matters between rounds themselves.
class VekOptions : public ::testing::Test {
protected:
    void SetUp() override { vek_init_state(); }
    void TearDown() override { vek_free_state(); }
};

}  // namespace

// A run starts with the settings that -p, -r, -s and -x only repeat, and with the preprocessor's
// defaults that the -NO... options turn off; no other setting is on.
TEST_F(VekOptions, StartValuesAreTheDefaultSettings)
{
    // The words are kept before the four options are parsed. All three must come out equal, which
    // shows that these options print a message and change no flag.
    const std::uint32_t a = g_option_flags_a, b = g_option_flags_b, c = g_option_flags_c;
    testing::internal::CaptureStdout();
    run_options({"p", "r", "s", "x"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "option -p is set by default\noption -r is set by default\n"
              "option -s is set by default\noption -x is set by default\n");
    EXPECT_EQ(g_option_flags_a, a);
    EXPECT_EQ(g_option_flags_b, b);
    EXPECT_EQ(g_option_flags_c, c);

    // Each expected start bit is checked and then taken out. Whatever is still on afterwards is a
    // start value missing from this list, and it shows up as a word that is not zero.
    for (const OptBit& bit : {opt_x, opt_r, opt_p, opt_s, opt_cpp_keep_comments, opt_cpp_comments,
                              opt_pragma_once, opt_gnu_cpp}) {
        // The check must come before the clearing, because clearing a bit that was already off
        // would go unnoticed by the zero comparison below.
        EXPECT_TRUE(opt_on(bit));
        opt_clear(bit);
    }
    EXPECT_EQ(g_option_flags_a, 0u);
    EXPECT_EQ(g_option_flags_b, 0u);
    EXPECT_EQ(g_option_flags_c, 0u);
}

// Runs each row from a fresh state and compares the complete flag words, so a spelling that sets
// one bit too many fails just like one that sets too few. Messages are dropped here and tested
// further down.
TEST_F(VekOptions, EverySpellingReachesItsSetting)
{
    // Numbers are converted as the rows show. -W turns a level into that many low bits, so W3
    // gives 7 and W6 gives 63. -d stores one less than its number, so d5 gives 4, but d0 stays at
    // 0 and anything above 9999 counts as 9999, giving 9998. The comment percentage stops at 100,
    // so 150 is stored as 100.
    const std::vector<OptCase> cases = {
        {{"C++"}, {opt_cplusplus}, {}, nullptr},
        {{"CPPWARN"}, {opt_cpp_warn}, {}, nullptr},
        {{"C++x"}, {opt_file_tables}, {}, nullptr},
        {{"Cs"}, {opt_file_tables, opt_file_tables_by_line}, {}, nullptr},
        {{"Cs", "C"}, {opt_file_tables}, {}, nullptr},
        {{"CSSLST=a\\b.css"}, {}, {}, [] { EXPECT_EQ(g_css_list_file, "a/b.css"); }},
        {{"CSSSRC=s.css"}, {}, {}, [] { EXPECT_EQ(g_css_source_file, "s.css"); }},
        {{"DOT"}, {opt_dot}, {}, [] { EXPECT_EQ(g_dot_file, "VEK.DOT"); }},
        {{"DOTg.dot", "DOT"}, {opt_dot}, {}, [] { EXPECT_EQ(g_dot_file, "VEK.DOT"); }},
        {{"DOT+"}, {opt_dot, opt_dot_plus}, {}, nullptr},
        {{"DOT*"}, {opt_dot, opt_dot_star}, {}, nullptr},
        // A define whose name begins with OT is the DOT option with a file name.
        {{"DOTHER=1"}, {opt_dot}, {}, [] {
             // The text is taken apart after the keyword DOT, which leaves HER=1 as the file name.
             // The define list must stay empty, or the option would have been applied twice.
             EXPECT_EQ(g_dot_file, "HER=1");
             EXPECT_TRUE(g_defines.empty());
         }},
        {{"DA = B "}, {}, {}, [] {
             // Only the letter D is removed. The blanks around the equals sign and the one at the
             // end stay part of the define. The size is asserted first because the next line reads
             // element 0.
             ASSERT_EQ(g_defines.size(), 1u);
             EXPECT_EQ(g_defines.items[0], "A = B ");
         }},
        {{"FILES"}, {opt_files_by_name}, {}, nullptr},
        {{"FILESDIR"}, {opt_files_by_dir}, {}, nullptr},
        {{"FILES", "FILESDIR"}, {opt_files_by_dir}, {}, nullptr},
        {{"F"}, {}, {}, [] {
             // -F replaces both character sets, the one for boxes and the one for trees, with
             // plain ASCII. The row after this one shows that text behind the letter does not
             // prevent it.
             EXPECT_STREQ(g_box_chars, "-|+++++++++");
             EXPECT_STREQ(g_tree_chars, "-|+++++++++");
         }},
        {{"Fx"}, {}, {}, [] { EXPECT_STREQ(g_box_chars, "-|+++++++++"); }},
        {{"G"}, {opt_write_db}, {}, [] { EXPECT_EQ(g_db_write_base, "JOL"); }},
        {{"Gdb"}, {opt_write_db}, {}, [] { EXPECT_EQ(g_db_write_base, "db"); }},
        {{"Gdir\\"}, {opt_write_db}, {}, [] { EXPECT_EQ(g_db_write_base, "dir\\JOL"); }},
        {{"Gdir/"}, {opt_write_db}, {}, [] { EXPECT_EQ(g_db_write_base, "dir/JOL"); }},
        {{"GML"}, {opt_gml}, {}, [] { EXPECT_EQ(g_gml_file, "VEK.GML"); }},
        {{"GML+"}, {opt_gml, opt_gml_plus}, {}, nullptr},
        {{"GML*"}, {opt_gml, opt_gml_star}, {}, nullptr},
        {{"GMLx.gml"}, {opt_gml}, {}, [] {
             // GML has to be recognised before the plain -G, which would take "MLx.gml" as a
             // database base name. The base keeps its default and the write bit stays off.
             EXPECT_EQ(g_gml_file, "x.gml");
             EXPECT_EQ(g_db_write_base, "JOL");
         }},
        {{"HTML"}, {opt_html}, {}, [] { EXPECT_EQ(g_html_path, ""); }},
        {{"HTMLout/"}, {opt_html}, {}, [] { EXPECT_EQ(g_html_path, "out/"); }},
        {{"HTMLHELP"}, {opt_html, opt_html_help}, {}, nullptr},
        {{"HTMLPREp_"}, {opt_html}, {}, [] { EXPECT_EQ(g_html_prefix, "p_"); }},
        {{"HTMLPRE"}, {opt_html}, {}, [] { EXPECT_EQ(g_html_prefix, ""); }},
        {{"Hx"}, {}, {}, nullptr},
        {{"I8.3"}, {opt_include_8_3}, {}, nullptr},
        {{"I*"}, {opt_include_scan, opt_include_star}, {}, nullptr},
        {{"Iinc"}, {opt_include_scan}, {}, [] {
             // A directory is stored with a closing slash even when the option has none. The
             // assertion guards the access to the first element.
             ASSERT_FALSE(g_include_dirs.empty());
             EXPECT_EQ(g_include_dirs.items[0], "inc/");
         }},
        {{"Jab"}, {opt_ident_charset}, {}, [] { EXPECT_EQ(g_ident_charset, "ab"); }},
        {{"Jab", "J"}, {}, {}, [] { EXPECT_EQ(g_ident_charset, ""); }},
        {{"K"}, {opt_keep_cpp_output}, {}, nullptr},
        {{"M"}, {opt_dependencies}, {}, nullptr},
        {{"N"}, {opt_no_output}, {}, nullptr},
        {{"NOCPPCMT"}, {}, {opt_cpp_comments}, nullptr},
        {{"NOCPPONCE"}, {}, {opt_pragma_once}, nullptr},
        {{"NODIGRAPH"}, {opt_no_digraph}, {}, nullptr},
        {{"NOGNUCPPx"}, {}, {opt_gnu_cpp}, nullptr},
        {{"NOREL"}, {opt_no_rel}, {}, nullptr},
        // NOREL must be the whole text; anything else under N is -N.
        {{"NORELS"}, {opt_no_output}, {}, nullptr},
        {{"NOREPLACE"}, {opt_no_replace}, {}, nullptr},
        {{"NOUNSAFE"}, {opt_no_unsafe}, {}, nullptr},
        {{"Ox", "Oy", "Ox"}, {}, {}, [] {
             // The second "Ox" adds nothing, since a name already in the list is not stored again.
             // The order of first mention is kept, so x is at index 0 and y at index 1.
             ASSERT_EQ(g_byte_offset_types.size(), 2u);
             EXPECT_EQ(g_byte_offset_types.items[1], "y");
         }},
        {{"O+"}, {}, {}, [] { EXPECT_EQ(g_byte_offset_recursive, 1); }},
        {{"P"}, {opt_preprocess}, {}, nullptr},
        {{"Qa.c", "Qa.c"}, {opt_dump_files}, {}, [] { EXPECT_EQ(g_dump_files.size(), 1u); }},
        {{"R"}, {opt_reverse}, {}, nullptr},
        {{"RATIONAL"}, {opt_rational}, {}, nullptr},
        {{"RATIONALX"}, {opt_reverse}, {}, nullptr},
        {{"RTF"}, {opt_rtf}, {}, [] { EXPECT_EQ(g_rtf_file, "VEK.RTF"); }},
        {{"RTFa.rtf"}, {opt_rtf}, {}, [] { EXPECT_EQ(g_rtf_file, "a.rtf"); }},
        {{"Sname"}, {opt_search}, {}, [] { EXPECT_EQ(g_search_names.items.at(0), "name"); }},
        {{"TAGS"}, {opt_tags}, {}, [] { EXPECT_EQ(g_tags_file, "TAGS"); }},
        {{"TAGSt"}, {opt_tags}, {}, [] { EXPECT_EQ(g_tags_file, "t"); }},
        {{"Ux", "Ux"}, {}, {}, [] { EXPECT_EQ(g_undefines.size(), 1u); }},
        {{"VCG"}, {opt_vcg}, {}, [] { EXPECT_EQ(g_vcg_file, "VEK.VCG"); }},
        {{"VCG+"}, {opt_vcg, opt_vcg_plus}, {}, nullptr},
        {{"VCG*"}, {opt_vcg, opt_vcg_star}, {}, nullptr},
        {{"VCGa.vcg"}, {opt_vcg}, {}, [] { EXPECT_EQ(g_vcg_file, "a.vcg"); }},
        {{"Vx"}, {}, {}, nullptr},
        {{"W3"}, {}, {}, [] { EXPECT_EQ(g_warn_mask, 7u); }},
        {{"W3x"}, {}, {}, [] { EXPECT_EQ(g_warn_mask, 7u); }},
        {{"W0"}, {}, {}, [] { EXPECT_EQ(g_warn_mask, 0u); }},
        {{"W6"}, {}, {}, [] { EXPECT_EQ(g_warn_mask, 63u); }},
        {{"W1"}, {}, {}, [] { EXPECT_EQ(g_warn_mask, 1u); }},
        {{"W9"}, {}, {}, [] { EXPECT_EQ(g_warn_mask, 0u); }},
        {{"W"}, {}, {}, [] { EXPECT_EQ(g_warn_mask, 0u); }},
        {{"WD="}, {}, {}, [] { EXPECT_EQ(g_work_dir, ""); }},
        {{"Zs"}, {opt_members, opt_members_sorted}, {}, nullptr},
        {{"Zs", "Zx"}, {opt_members}, {}, nullptr},
        {{"a"}, {opt_list_all}, {}, nullptr},
        {{"b"}, {opt_class_graph}, {}, nullptr},
        {{"c"}, {opt_call_count}, {}, nullptr},
        {{"cs"}, {opt_call_count, opt_call_count_sorted}, {}, nullptr},
        {{"cmdline"}, {opt_cmdline}, {}, nullptr},
        {{"cmdlinex"}, {opt_call_count}, {}, nullptr},
        {{"charwarn"}, {opt_char_warn}, {}, nullptr},
        {{"daVinci"}, {opt_davinci}, {}, [] { EXPECT_EQ(g_davinci_file, "VEK.daVinci"); }},
        {{"daVinci+"}, {opt_davinci, opt_davinci_plus}, {}, nullptr},
        {{"daVinci*"}, {opt_davinci, opt_davinci_star}, {}, nullptr},
        {{"daVincid.dv"}, {opt_davinci}, {}, [] { EXPECT_EQ(g_davinci_file, "d.dv"); }},
        {{"dirstat"}, {opt_dir_stat}, {}, nullptr},
        {{"d1"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 0u); }},
        {{"d5"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 4u); }},
        {{"d0"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 0u); }},
        {{"d9998"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 9997u); }},
        {{"d9999"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 9998u); }},
        {{"d100000"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 9998u); }},
        {{"d99999999999999999999"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 9998u); }},
        {{"dx"}, {}, {}, [] { EXPECT_EQ(g_max_nest, 9999u); }},
        {{"e"}, {opt_text_files}, {}, [] { EXPECT_EQ(g_field_separator, '\t'); }},
        {{"e;"}, {opt_text_files}, {}, [] { EXPECT_EQ(g_field_separator, ';'); }},
        {{"f"}, {opt_short_form}, {}, nullptr},
        {{"filetree"}, {opt_file_tree}, {}, nullptr},
        {{"g"}, {opt_read_db}, {}, [] { EXPECT_EQ(g_db_read_base, "JOL"); }},
        {{"gsub/"}, {opt_read_db}, {}, [] { EXPECT_EQ(g_db_read_base, "sub/JOL"); }},
        {{"ignoflow"}, {opt_ignore_overflow}, {}, nullptr},
        {{"inctrace"}, {opt_inc_trace}, {}, nullptr},
        {{"inctracex", "ix"}, {}, {}, nullptr},
        {{"lbpfile100"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_bytes_per_file, 100u); }},
        {{"lcpfile150"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_comment_percent, 100u); }},
        {{"lcpfile40"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_comment_percent, 40u); }},
        {{"llpfile7"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_lines_per_file, 7u); }},
        {{"lopfile8"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_loc_per_file, 8u); }},
        {{"ltpfile9"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_types_per_file, 9u); }},
        {{"leptype3"}, {opt_limits}, {}, [] { EXPECT_EQ(g_limit_elements_per_type, 3u); }},
        {{"lbpfile", "lxyz"}, {}, {}, [] { EXPECT_EQ(g_limit_bytes_per_file, 0xFFFFFFFFu); }},
        {{"mTop"}, {opt_start_name}, {}, [] { EXPECT_EQ(g_start_name, "Top"); }},
        {{"m"}, {}, {}, [] { EXPECT_EQ(g_start_name, ""); }},
        {{"n"}, {opt_nesting}, {}, nullptr},
        {{"na"}, {opt_nesting, opt_nesting_all}, {}, nullptr},
        {{"oom"}, {opt_oo_metrics}, {}, nullptr},
        // An output name beginning with om is taken as -oom.
        {{"oomx"}, {opt_oo_metrics}, {}, [] { EXPECT_EQ(g_output_file, "VEK.LST"); }},
        {{"ofresh_name.lst"}, {}, {}, [] { EXPECT_EQ(g_output_file, "fresh_name.lst"); }},
        {{"ofresh_name.lst", "o"}, {}, {}, [] { EXPECT_EQ(g_output_file, "VEK.LST"); }},
        {{"r"}, {}, {}, nullptr},
        {{"time"}, {opt_time}, {}, nullptr},
        {{"touch"}, {opt_touch}, {}, nullptr},
        {{"tabwarn"}, {opt_tab_warn}, {}, nullptr},
        {{"timex", "t"}, {}, {}, nullptr},
        {{"v"}, {}, {}, [] { EXPECT_EQ(g_cpp_out_dir, ""); }},
        {{"v."}, {}, {}, [] { EXPECT_EQ(g_cpp_out_dir, "."); }},
        {{"vno_such_dir_here"}, {}, {}, [] { EXPECT_EQ(g_cpp_out_dir, ""); }},
        {{"y"}, {opt_file_xref}, {}, nullptr},
        {{"z"}, {opt_call_file_ref}, {}, nullptr},
        {{"X", "Y", "q"}, {}, {}, nullptr},
        {{"D", "E", "O", "Q", "S", "T", "U"}, {}, {}, [] {
             // These letters need an argument. Without one they must leave the flags as they were
             // and must not put an empty string into a list, where it would later count as a name.
             EXPECT_TRUE(g_defines.empty());
             EXPECT_TRUE(g_search_names.empty());
             EXPECT_TRUE(g_dump_files.empty());
         }},
        // -S clears -a, -f and -m given before it; after it they are ignored.
        {{"a", "f", "mX", "Sname"}, {opt_search}, {}, nullptr},
        {{"Sname", "a", "f", "mX"}, {opt_search}, {}, [] { EXPECT_EQ(g_start_name, ""); }},
    };
    // The rows are independent of each other, so a new spelling can be added anywhere. Where a
    // keyword shares its first letters with another option, a row for the longer and one for the
    // shorter text show which of them wins.
    for (const OptCase& c : cases) {
        // The label holds all options of the row with their dashes, for example "-Cs -C ", so that
        // a failure names the row and not just the loop.
        std::string label;
        for (const std::string& o : c.options) label += "-" + o + " ";
        SCOPED_TRACE(label);
        // SetUp has already run once for the test, but strings, lists and flags set by the
        // previous row would still be there. Freeing comes first, then the start values are set up
        // again.
        vek_free_state();
        vek_init_state();
        // These copies begin as the start values and become the expected words. They must be taken
        // after the reset and before the options are parsed.
        std::uint32_t a = g_option_flags_a, b = g_option_flags_b, cc = g_option_flags_c;
        // Some rows cause errors or warnings on purpose. Both streams are captured so that this
        // text does not clutter the test log, and both captures have to be ended before the next
        // round begins a new one.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        run_options(c.options);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        // Carries a bit over to the expected words only. Going through opt_set or opt_clear would
        // change the real settings and make the comparison pass by itself.
        auto apply = [&](const OptBit& bit, bool on) {
            // An OptBit names its flag word by address, so comparing the pointer tells which local
            // copy stands for it. Whatever is neither word a nor word b is treated as word c; a
            // fourth flag word would need its own branch here.
            std::uint32_t* w = bit.word == &g_option_flags_a ? &a : bit.word == &g_option_flags_b ? &b : &cc;
            if (on) *w |= bit.mask;
            else *w &= ~bit.mask;
        };
        // Bits are switched on first and off second, so a bit listed in both places of a row would
        // be expected off.
        for (const OptBit& bit : c.set) apply(bit, true);
        for (const OptBit& bit : c.cleared) apply(bit, false);
        EXPECT_EQ(g_option_flags_a, a);
        EXPECT_EQ(g_option_flags_b, b);
        EXPECT_EQ(g_option_flags_c, cc);
        // An empty std::function throws when it is called, hence the test for rows that were given
        // nullptr.
        if (c.check) c.check();
    }
}

// Compares the whole of standard output with the expected text, so a second message or a missing
// line end fails too. The settings are not reset between the cases, which works because none of
// the messages depends on an earlier option.
TEST_F(VekOptions, OptionErrorsPrintTheirMessages)
{
    // Three kinds of message are mixed here: errors for a missing or bad argument, notes about
    // options no longer available, and notes about settings that are on by default. Only the first
    // kind may change the exit code, and the loop tells the kinds apart by the start of the
    // expected text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"D", "error option '-D': no defines specified\n"},
        {"E", "error option '-E': no environment variable specified\n"},
        {"O", "error option '-O': no name specified\n"},
        {"Q", "error option '-Q': no name specified\n"},
        {"S", "error option '-S': no name specified\n"},
        {"T", "error option '-T': no/unknown compiler type specified \n"},
        {"U", "error option '-U': nothing to undefine specified\n"},
        {"W", "error option '-W': no warninglevel specified (level = 0...6)\n"},
        {"W9", "error option '-W': illegal warninglevel (level = 0...6)\n"},
        {"o", "error option '-o': no filename given, write to default file\n"},
        {"v", "error option '-v': no path given\n"},
        {"vno_such_dir_here", "error option '-v': illegal path no_such_dir_here\n"},
        {"D@", "error option '-D': no listfile specified\n"},
        {"X", "option -X is no longer available\n"},
        {"q", "option -q is no longer available\n"},
        {"s", "option -s is set by default\n"},
        {"x", "option -x is set by default\n"},
    };
    for (const auto& [option, expected] : cases) {
        SCOPED_TRACE(option);
        std::string text = option;
        // The exit code stays at 1 once an error has set it. Without this reset, the notes at the
        // end of the table would see the 1 of an earlier row.
        g_exit_code = 0;
        testing::internal::CaptureStdout();
        opt_parse(text);
        // The capture is read before the exit code is looked at, so that it is closed by the time
        // the next round starts one. The search below with position 0 can match only at the very
        // start of the text, which makes it a prefix test.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
        // A refused option lets the run go on, and the run ends with exit code 1.
        EXPECT_EQ(g_exit_code, expected.rfind("error option", 0) == 0 ? 1 : 0);
    }
    // Leaves the shared exit code at 0 whichever row comes last in the table.
    g_exit_code = 0;
}

// A text that names no option does nothing; one that a letter reads only in part is applied as
// far as it is read. Both name what they ignored and leave the exit code alone.
TEST_F(VekOptions, IgnoredTextsAreNamed)
{
    // The set list holds the bits that the part of the text that was read still turns on. An empty
    // message means that the option must print nothing at all.
    struct Case {
        const char* option;
        const char* message;
        std::vector<OptBit> set;
    };
    // The rows show two ways a keyword can end. NODIGRAPH is accepted as a prefix, so in
    // NODIGRAPHS only the S is left over. NOREL must match completely, so NORELX falls back to -N
    // and the leftover is ORELX. The last four rows are the fully read counterparts, which must
    // stay silent.
    const Case cases[] = {
        {"HTLM", "warning option '-HTLM': ignored (use option -? for help)\n", {}},
        {"H", "warning option '-H': ignored (use option -? for help)\n", {}},
        {"Vx", "warning option '-Vx': ignored (use option -? for help)\n", {}},
        {"ix", "warning option '-ix': ignored (use option -? for help)\n", {}},
        {"tx", "warning option '-tx': ignored (use option -? for help)\n", {}},
        {"lbpfile", "warning option '-lbpfile': ignored (use option -? for help)\n", {}},
        {"dx", "warning option '-dx': ignored (use option -? for help)\n", {}},
        {"m", "warning option '-m': ignored (use option -? for help)\n", {}},
        {"WD=", "warning option '-WD=': ignored (use option -? for help)\n", {}},
        {"ctags", "warning option '-ctags': 'tags' ignored, read as '-c'\n", {opt_call_count}},
        {"csx", "warning option '-csx': 'x' ignored, read as '-cs'\n",
         {opt_call_count, opt_call_count_sorted}},
        {"NORELX", "warning option '-NORELX': 'ORELX' ignored, read as '-N'\n", {opt_no_output}},
        {"NODIGRAPHS", "warning option '-NODIGRAPHS': 'S' ignored, read as '-NODIGRAPH'\n",
         {opt_no_digraph}},
        {"HTMLHELPx", "warning option '-HTMLHELPx': 'x' ignored, read as '-HTMLHELP'\n",
         {opt_html, opt_html_help}},
        {"oomx", "warning option '-oomx': 'x' ignored, read as '-oom'\n", {opt_oo_metrics}},
        {"Rx", "warning option '-Rx': 'x' ignored, read as '-R'\n", {opt_reverse}},
        {"HTML", "", {opt_html}},
        {"NOREL", "", {opt_no_rel}},
        {"cs", "", {opt_call_count, opt_call_count_sorted}},
        {"lbpfile10", "", {opt_limits}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Every row starts from the start values again, and the three words kept next are the
        // basis for the comparison at the end of the round.
        vek_init_state();
        const std::uint32_t a = g_option_flags_a, b = g_option_flags_b, w = g_option_flags_c;
        g_exit_code = 0;
        std::string text = c.option;
        testing::internal::CaptureStdout();
        opt_parse(text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(g_exit_code, 0);
        // Each expected bit must be on and is then cleared, after which the words must equal the
        // kept ones. For "csx" both call count bits are removed this way, and any further bit
        // would remain as a difference. It works only for bits that are off at the start, because
        // clearing a start bit would itself cause a difference.
        for (const OptBit& bit : c.set) {
            EXPECT_TRUE(opt_on(bit));
            opt_clear(bit);
        }
        EXPECT_EQ(g_option_flags_a, a);
        EXPECT_EQ(g_option_flags_b, b);
        EXPECT_EQ(g_option_flags_c, w);
    }
}

// A character without an option is fatal, unlike a bad argument: the parser throws FatalStop and
// does not return to the caller.
TEST_F(VekOptions, IllegalLettersStopTheRun)
{
    // The characters sit at the edges of the letter ranges in ASCII. @ comes right before A, the
    // six from [ to ` fill the gap between Z and a, and { follows z. The letters j, k, u and w lie
    // inside the range but have no option, and 0 and ! lie below it.
    for (const char* text : {"@", "[", "\\", "]", "^", "_", "`", "j", "k", "u", "w", "{", "0", "!"}) {
        SCOPED_TRACE(text);
        std::string t = text;
        testing::internal::CaptureStderr();
        // EXPECT_THROW catches the exception, so the capture below is still ended and the loop
        // goes on with the next character.
        EXPECT_THROW(opt_parse(t), FatalStop);
        // This message goes to standard error, while the option errors above go to standard
        // output. It names just the first character of the text.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("illegal option '") + text[0] + "' (use option -? for help)\n");
    }
}

// Help ends the run with the same exception as an illegal letter, so the text must have been
// printed completely before the throw.
TEST_F(VekOptions, HelpRequestsStopAfterTheHelp)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"?", true}, {"??", false}, {"h", true}, {"help", true}, {"A", true}, {"A?", false}, {"h?", false},
    };
    for (const auto& [text, by_category_expected] : cases) {
        SCOPED_TRACE(text);
        std::string t = text;
        testing::internal::CaptureStdout();
        EXPECT_THROW(opt_parse(t), FatalStop);
        std::string out = testing::internal::GetCapturedStdout();
        // The syntax line belongs to both forms and shows that help was printed at all. Without
        // it, a false result for the category headers could also come from empty output.
        EXPECT_NE(out.find("Syntax: VEK [options [$cmdfile]] <[+]file> <@filelist>"), std::string::npos);
        // Only the help by category has headers.
        bool by_category = out.find("---- OUTPUT OPTIONS ----") != std::string::npos;
        EXPECT_EQ(by_category, by_category_expected);
    }
}

// Drives the reader of the -O list file line by line over a text in memory.
TEST_F(VekOptions, ByteOffsetListSkipsCommentsAndKeepsLongNames)
{
    // A name of 1000 characters has to arrive whole, which a reader with a short fixed line buffer
    // would cut or split into several names.
    std::string long_name(1000, 'T');
    // Covers, in order, leading blanks, a comment line, an empty line, a line of blanks only, a
    // line ending in CR LF, a repeated name, and a last line without a line end.
    std::string text = "  alpha\n# beta\n\n   \n" + long_name + "\r\nalpha\ngamma";
    // The stream reads straight from the buffer of the string, so text must not change or go away
    // before fclose. Its size leaves out the terminating null, and the end of the data is the end
    // of the file. feof turns true only after a read has reached that end, so "gamma" is still
    // taken in by the last call.
    FILE* f = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(f, nullptr);
    while (!feof(f)) opt_byte_offset_list_line(f);
    fclose(f);
    // Three names remain of the four given, because the second alpha is already in the list.
    ASSERT_EQ(g_byte_offset_types.size(), 3u);
    EXPECT_EQ(g_byte_offset_types.items[0], "alpha");
    // Equality also proves that neither the CR nor the line feed was stored with the name.
    EXPECT_EQ(g_byte_offset_types.items[1], long_name);
    EXPECT_EQ(g_byte_offset_types.items[2], "gamma");
}
