// WUF's option parser: the meaning of every option word, the help table and its categories,
// the two help entry points and the -i@ list handler.
#include "wuf/wuf_options.h"

#include <iterator>

#include "common/boxes.h"
#include "common/cmdline.h"
#include "common/help.h"
#include "common/help_rows.h"
#include "common/messages.h"
#include "common/opt_common.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "input/ctype.h"
#include "input/include.h"
#include "wuf/asm_scan.h"
#include "wuf/cmd_items.h"
#include "wuf/wuf_state.h"

// Turns one option text, which starts at its letter without a hyphen, into global state. opt_parse
// switches on the first letter and then handles the option on the spot, calls the helper for that
// letter, or hands the text to the shared opt_parse_common. The helpers test long words and
// prefixes first and fall back to the one-letter option, so the order of their tests decides what
// a text means. Results land in option bits, file names and name lists. Some options look at bits
// set by earlier ones, so their order counts too. The help rows are separate data that the parser
// does not consult.
static void ignore_list_read_line(FILE* stream);

namespace {

// The values come from the shared HELP_CAT_ constants because kHelpTable mixes rows written here
// with shared HELP_ rows, and both must agree on the category. CONT has no entry in
// kHelpCategories: it ties a row to the one above it instead of naming a section.
enum : std::uint32_t {
    CAT_HEAD = HELP_CAT_HEAD,
    CAT_SOURCE = HELP_CAT_SOURCE,
    CAT_PREPROCESSING = HELP_CAT_PREPROCESSING,
    CAT_ASSEMBLER = HELP_CAT_ASSEMBLER,
    CAT_OUTPUT = HELP_CAT_OUTPUT,
    CAT_FORMAT = HELP_CAT_FORMAT,
    CAT_DATABASE = HELP_CAT_DATABASE,
    CAT_LIMITS = HELP_CAT_LIMITS,
    CAT_WARNING = HELP_CAT_WARNING,
    CAT_MISC = HELP_CAT_MISC,
    CAT_TAIL = HELP_CAT_TAIL,
    CONT = HELP_CONTINUES,
};

// The printing function gets only a pointer to this array, so the closing entry with 0 and a null
// title must stay last. A new category needs an entry here as well as in the enum.
const HelpCategory kHelpCategories[] = {
    {CAT_HEAD, ""},
    {CAT_SOURCE, "SOURCE ANALYSIS"},
    {CAT_PREPROCESSING, "PREPROCESSING"},
    {CAT_ASSEMBLER, "ASSEMBLER SOURCE ANALYSIS"},
    {CAT_OUTPUT, "OUTPUT"},
    {CAT_FORMAT, "OUTPUT FORMAT"},
    {CAT_DATABASE, "DATABASE"},
    {CAT_LIMITS, "METRICS LIMIT"},
    {CAT_WARNING, "WARNING"},
    {CAT_MISC, "MISC."},
    {CAT_TAIL, ""},
    {0, nullptr},
};

// arg1 and arg2 fill the placeholders in the text, so their kind must fit: "%s" gets a string such
// as "WUF.DOT", "%lu" gets a number such as 9999. Rows without placeholders leave both at their
// defaults.
constexpr HelpRecord row(std::uint32_t category, const char* label, const char* text,
                         HelpArg arg1 = {}, HelpArg arg2 = {})
{
    return HelpRecord{category, label, text, arg1, arg2};
}

// Row order matters: a CONT row belongs to the row before it, so nothing may be put between them.
// The final row with category 0 and null texts marks the end, since the print functions receive
// data() without a length. Changing a row changes only the help; default names such as "WUF.RTF"
// and "WUF.VCG" are repeated in opt_parse and have to be changed in both places.
const std::vector<HelpRecord> kHelpTable = help_join({
    row(CAT_HEAD, nullptr, "Syntax: WUF [options [$cmdfile]] <[+]file> <@filelist>"),
    HELP_Bsizes,
    row(CAT_OUTPUT, "-C[s]", "list of files with function tables, 's' sorts by line numbers"),
    HELP_Cpp,
    HELP_CPPWARN,
    HELP_CSSLST,
    HELP_CSSSRC,
    row(CAT_FORMAT, "-CTAGS[x]", "generate CTAGS file, 'x' is optional filename (default: TAGS)"),
    row(CAT_SOURCE, "-D[..]", "specifies names (-Dname1=name2) or file with names (-D@namelist) of"),
    row(CONT, "", "functions which should be linked together, also preprocessor define"),
    row(CAT_FORMAT, "-DOT[x]", "generate DOT file, 'x' is optional filename (default: %s)", "WUF.DOT"),
    HELP_Ename,
    HELP_F,
    HELP_FILES,
    HELP_FILESDIR,
    HELP_G,
    row(CAT_FORMAT, "-GML[x]", "generate GML file, 'x' is optional filename (default: %s)", "WUF.GML"),
    HELP_HTML,
    HELP_HTMLHELP,
    row(CAT_FORMAT, "-HTMLPREx", "generate HTML files, 'x' is filename prefix (default: %s)", "WUF"),
    HELP_I,
    HELP_I8_3,
    HELP_Jcharset,
    row(CAT_MISC, "-L[L][+]", "redirect screen output to file '%s', '+' writes to screen", "WUF.LOG"),
    row(CONT, "", "and file, -LL[+] appends to existing file"),
    row(CAT_SOURCE, "-LIB[..]", "specifies name (-LIBname) or file with names (-LIB@namelist) of"),
    row(CONT, "", "library functions"),
    HELP_M,
    HELP_N,
    HELP_NOCPPCMT,
    HELP_NOCPPONCE,
    HELP_NODIGRAPH,
    HELP_NOGNUCPP,
    row(CAT_OUTPUT, "-NOLIB", "ignore library functions (-LIB) in output tree"),
    row(CAT_WARNING, "-NOPROT", "no warning if definition used as prototype"),
    HELP_NOREL,
    HELP_NOREPLACE,
    HELP_NOUNSAFE,
    HELP_P,
    HELP_Q,
    row(CAT_OUTPUT, "-R", "display the function tree hierarchy in reverse order as a list of"),
    row(CONT, "", "the calling functions of the referenced basic function"),
    HELP_RATIONAL,
    row(CAT_FORMAT, "-RTF[x]", "generate RTF file, 'x' is optional filename (default: %s)", "WUF.RTF"),
    row(CAT_OUTPUT, "-S[..]", "specifies name (-Sname) or file with names (-S@namelist) of"),
    row(CONT, "", "functions to search for and to dump"),
    HELP_Ttype,
    HELP_TAGS,
    HELP_U,
    row(CAT_OUTPUT, "-V", "list functions which are prototyped but not called or defined"),
    row(CAT_FORMAT, "-VCG[x]", "generate VCG file, 'x' is optional filename (default: %s)", "WUF.VCG"),
    HELP_Wlevel,
    HELP_WD,
    row(CAT_OUTPUT, "-Z[s]", "list callers/members for each function, 's' sorts by number of"),
    row(CONT, "", "calls"),
    row(CAT_OUTPUT, "-a", "list all functions (also previously referenced functions)"),
    row(CAT_ASSEMBLER, "-asmb[..]", "specifies name (-asmbname) or file with names (-asmb@namelist) of"),
    row(CONT, "", "assembler procedure begin keywords"),
    row(CAT_ASSEMBLER, "-asmc[..]", "specifies name (-asmcname) or file with names (-asmc@namelist) of"),
    row(CONT, "", "assembler procedure call keywords"),
    row(CAT_ASSEMBLER, "-asme[..]", "specifies name (-asmename) or file with names (-asme@namelist) of"),
    row(CONT, "", "assembler procedure end keywords"),
    row(CAT_ASSEMBLER, "-asmlower", "convert assembler names to lower case (default: case sensitive)"),
    row(CAT_ASSEMBLER, "-asmupper", "convert assembler names to upper case (default: case sensitive)"),
    row(CAT_OUTPUT, "-c[s]", "number of calls to each function, 's' sorts by number of calls"),
    row(CAT_SOURCE, "-calldef=x", "define function caller/callee relationship"),
    HELP_charwarn,
    HELP_cmdline,
    row(CAT_FORMAT, "-daVinci[x]", "generate daVinci file, 'x' is optional filename"),
    row(CONT, "", "(default: %s)", "WUF.daVinci"),
    HELP_dirstat,
    row(CAT_OUTPUT, "-dn", "limitation of the maximum function nestinglevel (n <= %lu)", 9999),
    row(CAT_FORMAT, "-e[char]", "generate formatted text-files with function and file list"),
    row(CAT_OUTPUT, "-f", "display in short form, only function names, no elements"),
    HELP_filetree,
    row(CAT_SOURCE, "-funcdef=x", "define function name and file location"),
    HELP_g,
    HELP_ignoflow,
    row(CAT_OUTPUT, "-i[..]", "specifies name (-iname) or file with names (-i@namelist) of"),
    row(CONT, "", "function members to ignore in output tree"),
    HELP_inctrace,
    row(CAT_OUTPUT, "-l[1]", "list functions only once in case of consecutive calls, -l1 lists"),
    row(CONT, "", "only once for every function body"),
    HELP_lbpfile,
    row(CAT_LIMITS, "-lbpfunc#", "limit for brace nesting levels per function"),
    HELP_lcpfile,
    row(CAT_LIMITS, "-lcpfunc#", "limit for control statements per function"),
    row(CAT_LIMITS, "-lfpfile#", "limit for functions per file"),
    HELP_llpfile,
    row(CAT_LIMITS, "-llpfunc#", "limit for lines per function"),
    HELP_lopfile,
    row(CAT_OUTPUT, "-m[name]", "start with function 'main' (-m) or 'name' (-mname) or topmost (-m+)"),
    row(CAT_OUTPUT, "-n[a]", "display the most critical function call path, 'a' displays for"),
    row(CONT, "", "all functions without callers (descending order)"),
    row(CAT_OUTPUT, "-noundef", "ignore undefined functions in output tree"),
    row(CAT_OUTPUT, "-ofile", "output to 'file' (default file: '%s')", "WUF.LST"),
    HELP_tabwarn,
    HELP_time,
    HELP_touch,
    row(CAT_OUTPUT, "-u", "list undefined functions"),
    HELP_vpath,
    HELP_y,
    row(CAT_OUTPUT, "-z", "function call file reference"),
    HELP_help,
    HELP_help_sorted,
    row(CONT, nullptr, ""),
    HELP_cmdfile,
    HELP_file,
    HELP_filelist,
    row(CONT, nullptr, ""),
    row(CAT_TAIL, nullptr, "The use of command line wildcards '*' and '?' is possible."),
    row(CAT_TAIL, nullptr, "Options can be stored in environment variable '%s' (use space as delimiter).",
        "WUF"),
    row(0, nullptr, nullptr),
});

// The help in table order (3 lines already on the screen).
void help_in_table_order() { help_print_table(kHelpTable.data(), 3); }

// Because this function does not return, the 'h' case in opt_parse needs no break after the call.
[[noreturn]] void help_and_stop(bool table_order)
{
    if (table_order)
        help_in_table_order();
    else
        help_by_category();
    // The exception leaves opt_parse at once, so the shortening of the text at its end is not
    // reached.
    throw FatalStop{};
}

// The -asmb, -asmc and -asme lists: "-asmX@file", "-asmXname" or the no-name message.
void asm_keyword_option(const std::string& arg, CmdStreamHandler handler, StrList& list)
{
    if (!arg.empty() && arg[0] == '@')
        cmd_read_file_with(arg.substr(1), handler, "error option '-ASM...': no listfile specified\n",
                           "error option '-ASM...': can't open listfile %s\n");
    else if (arg.empty())
        msg_option_error("'-ASM...': no name specified");
    else
        strlist_append(arg, &list);
}

// The words keep their leading 'l' because limit_option passes the whole option text, not the part
// after the letter.
const OptLimit kLimits[] = {
    {"lbpfile", &g_limit_bytes_per_file, false},     {"lbpfunc", &g_limit_braces_per_function, false},
    {"lcpfile", &g_limit_comment_percent, true},     {"lcpfunc", &g_limit_controls_per_function, false},
    {"lfpfile", &g_limit_functions_per_file, false}, {"llpfile", &g_limit_lines_per_file, false},
    {"llpfunc", &g_limit_lines_per_function, false}, {"lopfile", &g_limit_loc_per_file, false},
};

// WUF has no "*" variants of the graph exports: "-DOT*" names the file "*".
const OptGraphStars kGraphStars = {nullptr, nullptr, nullptr, nullptr};

void limit_option(const std::string& text)
{
    // The limit words go first because they share the letter with the plain options. What they do
    // not take must be exactly "l" or "l1"; "l2", for example, is reported as ignored. "l1" sets
    // only its own bit and leaves opt_list_once as it was.
    if (opt_limit(text, kLimits, std::size(kLimits)))
        return;
    if (text == "l1")
        opt_set(opt_list_once_body);
    else if (text == "l")
        opt_set(opt_list_once);
    else
        opt_ignored(text);
}

void option_C(const std::string& text, const std::string& rest)
{
    // The named options must be tested before the fallback, which would otherwise read "CTAGS" as
    // the plain option with surplus text. Each number passed on is the length of the prefix:
    // "CSSLST=" has 7 characters, so "CSSLST=a.lst" yields "a.lst".
    if (opt_starts_with(text, "CSSLST=")) {
        g_css_list_file = opt_rest_after(text, 7);
        path_forward_slashes(g_css_list_file);
    } else if (opt_starts_with(text, "CSSSRC=")) {
        g_css_source_file = opt_rest_after(text, 7);
        path_forward_slashes(g_css_source_file);
    } else if (text == "C++") {
        opt_set(opt_cplusplus);
    } else if (text == "CPPWARN") {
        opt_set(opt_cpp_warn);
    } else if (opt_starts_with(text, "CTAGS")) {
        opt_set(opt_ctags);
        // A bare "CTAGS" leaves the file name as it stands, so a name given earlier survives. The
        // run clears opt_ctags again if preprocessing output is also asked for.
        if (text.size() > 5)
            g_ctags_file = text.substr(5);
    } else {
        opt_set_with_variant(opt_file_tables, opt_file_tables_by_line, text, rest, 's');
    }
}

void option_L(const std::string& text)
{
    // Every text that does not begin with "LIB" is a log option. It is passed whole, with its
    // first letter, so that "L" and "LL" can still be told apart.
    if (!opt_starts_with(text, "LIB")) {
        opt_open_log(text);
        return;
    }
    std::string arg = opt_rest_after(text, 3);
    if (!arg.empty() && arg[0] == '@')
        opt_read_list("LIB", arg.substr(1), lib_list_read_line);
    else if (arg.empty())
        msg_option_error("'-LIB': no items specified");
    else
        strlist_append(arg, &g_lib_functions);
}

// The -NO... keywords, each read as a prefix of the option text: the bit it sets or clears.
const OptKeywordBit kNoKeywords[] = {
    {"NOGNUCPP", &opt_gnu_cpp, false},     {"NOLIB", &opt_no_lib, true},
    {"NOUNSAFE", &opt_no_unsafe, true},    {"NODIGRAPH", &opt_no_digraph, true},
    {"NOREPLACE", &opt_no_replace, true},  {"NOCPPCMT", &opt_cpp_comments, false},
    {"NOCPPONCE", &opt_pragma_once, false}, {"NOPROT", &opt_no_prot_warn, true},
};

void option_N(const std::string& text)
{
    // The keywords must come before the fallback at the end, where any other text starting with
    // 'N' switches off the output. "NORELx" is such a text: it fails the exact test for NOREL, so
    // opt_no_output is set and the rest goes to opt_rest_ignored.
    if (opt_keyword_bit(text, kNoKeywords, std::size(kNoKeywords)))
        return;
    // NOREL must be the whole text.
    if (text == "NOREL") {
        opt_set(opt_no_rel);
        return;
    }
    opt_set(opt_no_output);
    opt_rest_ignored(text, 1);
}

void option_a(const std::string& text)
{
    if (opt_starts_with(text, "asmb")) {
        asm_keyword_option(opt_rest_after(text, 4), asm_begin_keywords_read_line,
                           g_asm_begin_keywords);
    } else if (opt_starts_with(text, "asmc")) {
        asm_keyword_option(opt_rest_after(text, 4), asm_call_keywords_read_line, g_asm_call_keywords);
    } else if (opt_starts_with(text, "asme")) {
        asm_keyword_option(opt_rest_after(text, 4), asm_end_keywords_read_line, g_asm_end_keywords);
    } else if (text == "asmlower") {
        // Both case options write the same variable, so the later one on the command line wins.
        g_asm_name_case = 4;
    } else if (text == "asmupper") {
        g_asm_name_case = 2;
    } else {
        // Once opt_search is on, this option no longer sets its bit. The check works only in that
        // order: a bit set before the search option is not taken back here. An unknown word such
        // as "asmx" also ends up here and counts as the plain option.
        if (!opt_on(opt_search))
            opt_set(opt_list_all);
        opt_rest_ignored(text, 1);
    }
}

void option_c(const std::string& text, const std::string& rest)
{
    // "cmdline" and "charwarn" must match completely, while "calldef=" is a prefix whose 8
    // characters are cut off. Everything else, "cs" or a misspelt word alike, reaches the counting
    // option.
    if (text == "cmdline") {
        opt_set(opt_cmdline);
    } else if (text == "charwarn") {
        opt_set(opt_char_warn);
    } else if (opt_starts_with(text, "calldef=")) {
        opt_calldef(opt_rest_after(text, 8));
    } else {
        opt_set_with_variant(opt_call_count, opt_call_count_sorted, text, rest, 's');
    }
}

void option_i(const std::string& text, const std::string& rest)
{
    // The two fixed words win over names to ignore: "iprintf" adds "printf", but "inctrace" cannot
    // add "nctrace", which has to come from a list file. "inctrace2" is no exact match and adds
    // "nctrace2".
    if (text == "inctrace") {
        opt_set(opt_inc_trace);
    } else if (text == "ignoflow") {
        opt_set(opt_ignore_overflow);
    } else if (!rest.empty() && rest[0] == '@') {
        // The 2 skips both the letter and the '@', leaving the name of the list file.
        opt_read_list("i", opt_rest_after(text, 2), ignore_list_read_line);
        opt_set(opt_ignore_list);
    } else if (!rest.empty()) {
        strlist_append(rest, &g_ignore_names);
        opt_set(opt_ignore_list);
    } else {
        opt_ignored(text);
    }
}

}  // namespace

void help_by_category() { help_print_by_category(kHelpTable.data(), kHelpCategories, 3); }

// The run calls this when there are no arguments and then returns in the ordinary way, in contrast
// to help_and_stop, which throws.
void wuf_help_by_category() { help_by_category(); }

// -i@ list handler: one line of the list into g_ignore_names.
static void ignore_list_read_line(FILE* stream)
{
    std::string line;
    // The cast matters where char is signed: the byte 0xFF would then read as -1 and never equal
    // 255. Testing the first character of an empty line is valid, as a std::string yields a null
    // character there.
    if (cmd_read_name_line(stream, line) && static_cast<unsigned char>(line[0]) != 0xFF)
        strlist_append(line, &g_ignore_names);
}

void opt_parse(std::string& text)
{
    if (text.empty())
        opt_illegal(text);
    const unsigned char letter = static_cast<unsigned char>(text[0]);
    const std::string rest = opt_rest_after(text, 1);
    switch (letter) {
    case '?':
    case 'h':
        help_and_stop(!rest.empty() && rest[0] == '?');
    case 'B': {
        std::string sizes = rest;
        opt_type_sizes(sizes);
        break;
    }
    case 'C':
        option_C(text, rest);
        break;
    case 'L':
        option_L(text);
        break;
    case 'N':
        option_N(text);
        break;
    case 'R':
        if (opt_starts_with(text, "RTF")) {
            opt_set(opt_rtf);
            // Unlike the TAGS and CTAGS options, a bare "RTF" resets the name, so "RTFa.rtf"
            // followed by "RTF" ends with "WUF.RTF".
            g_rtf_file = text.size() > 3 ? text.substr(3) : std::string("WUF.RTF");
        } else if (text == "RATIONAL") {
            opt_set(opt_rational);
        } else {
            opt_set(opt_reverse);
            // Reverse order and "noundef" exclude each other, and reverse wins whichever comes
            // first: here it clears the other bit, and the 'n' case does not set that bit once
            // opt_reverse is on.
            opt_clear(opt_no_undefined);
            opt_rest_ignored(text, 1);
        }
        break;
    case 'T':
        // "TAGS" is tested before the compiler types, so no type name starting with "AGS" can be
        // reached through this letter.
        if (opt_starts_with(text, "TAGS")) {
            opt_set(opt_tags);
            if (text.size() > 4)
                g_tags_file = text.substr(4);
        } else if (rest.empty()) {
            msg_option_error("'-T': no/unknown compiler type specified %s", "");
        } else {
            std::string type = rest;
            opt_compiler_type(type);
        }
        break;
    case 'U':
        if (!rest.empty() && rest[0] == '@')
            opt_read_list("U", opt_rest_after(text, 2), opt_read_undef_line);
        else if (rest.empty())
            msg_option_error("'-U': nothing to undefine specified");
        else
            strlist_append(rest, &g_undefines);
        break;
    case 'V':
        // Without this earlier test, "VCGout.vcg" would be taken for the plain option and its file
        // name for surplus text.
        if (opt_starts_with(text, "VCG")) {
            opt_graph_file(text, 3, opt_vcg, &opt_vcg_plus, nullptr, g_vcg_file, "WUF.VCG");
        } else {
            opt_set(opt_list_unused_prototypes);
            opt_rest_ignored(text, 1);
        }
        break;
    case 'a':
        option_a(text);
        break;
    case 'c':
        option_c(text, rest);
        break;
    case 'f':
        if (text == "filetree") {
            opt_set(opt_file_tree);
        } else if (opt_starts_with(text, "funcdef=")) {
            opt_funcdef(opt_rest_after(text, 8));
        } else {
            if (!opt_on(opt_search))
                opt_set(opt_short_form);
            opt_rest_ignored(text, 1);
        }
        break;
    case 'i':
        option_i(text, rest);
        break;
    case 'l':
        limit_option(text);
        break;
    case 'm':
        // With opt_search on, the whole option is dropped, so neither the bit nor g_start_name
        // changes. Otherwise "mfoo" stores "foo", "m" stores "main", and "m+" stores the "+" as it
        // is.
        if (opt_on(opt_search))
            break;
        opt_set(opt_start_name);
        g_start_name = rest.empty() ? std::string("main") : rest;
        break;
    case 'n':
        if (text == "noundef") {
            if (!opt_on(opt_reverse))
                opt_set(opt_no_undefined);
        } else {
            opt_set_with_variant(opt_nesting, opt_nesting_all, text, rest, 'a');
        }
        break;
    case 'u':
        opt_set(opt_list_undefined);
        opt_rest_ignored(text, 1);
        break;
    default:
        // Only letters without a case above get here. A shared option whose letter has a case,
        // such as "inctrace" or "filetree", must therefore be handled in that case.
        opt_parse_common(text, kGraphStars);
    }
    // The caller's own string is cut to the option letter, so whatever is needed from the text
    // must be copied before this point, as rest and the stored names are.
    text.resize(1);
}
