// VEK's option parser: the meaning of every option word, the help table and its categories,
// the two help entry points and the -O@ list handler.
#include "vek/vek_options.h"
#include "vek/vek_options_internal.h"

#include <iterator>

#include "common/boxes.h"
#include "common/cmdline.h"
#include "common/help.h"
#include "common/help_rows.h"
#include "common/messages.h"
#include "common/opt_common.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/prompt.h"
#include "common/state.h"
#include "input/include.h"
#include "platform/fs.h"
#include "report/limit_lists.h"

// Turns the text of one option into settings. opt_parse picks a case by the first letter, compares
// longer keywords before it falls back to the one-letter meaning, and leaves letters without a
// case to opt_parse_common. The results are option bits, file names, limits and name lists that
// the rest of the run reads, so options must be parsed before any output is opened. Both help
// orders print from one table, kHelpTable, which describes the options but takes no part in
// parsing them.
StrList g_byte_offset_types;
std::uint8_t g_byte_offset_recursive = 0;
// The start value is kLimitUnset (0xFFFFFFFF) rather than zero, so that a limit of 0 stays
// different from no limit. vek_init_state sets the same values again at the start of a run.
std::uint32_t g_limit_bytes_per_file = kLimitUnset, g_limit_lines_per_file = kLimitUnset,
              g_limit_types_per_file = kLimitUnset, g_limit_comment_percent = kLimitUnset,
              g_limit_loc_per_file = kLimitUnset, g_limit_elements_per_type = kLimitUnset;

namespace {

// Short local names for the shared category values, to keep the table rows below readable. CONT is
// no category of its own: it marks a row that carries on the text of the row above it.
enum : std::uint32_t {
    CAT_HEAD = HELP_CAT_HEAD,
    CAT_SOURCE = HELP_CAT_SOURCE,
    CAT_PREPROCESSING = HELP_CAT_PREPROCESSING,
    CAT_OUTPUT = HELP_CAT_OUTPUT,
    CAT_FORMAT = HELP_CAT_FORMAT,
    CAT_DATABASE = HELP_CAT_DATABASE,
    CAT_LIMITS = HELP_CAT_LIMITS,
    CAT_WARNING = HELP_CAT_WARNING,
    CAT_MISC = HELP_CAT_MISC,
    CAT_TAIL = HELP_CAT_TAIL,
    CONT = HELP_CONTINUES,
};

// The table is passed on without a length, so the row with the null title has to stay last. Head
// and tail have an empty title because their rows are syntax lines and closing remarks, not
// options.
const HelpCategory kHelpCategories[] = {
    {CAT_HEAD, ""},
    {CAT_SOURCE, "SOURCE ANALYSIS"},
    {CAT_PREPROCESSING, "PREPROCESSING"},
    {CAT_OUTPUT, "OUTPUT"},
    {CAT_FORMAT, "OUTPUT FORMAT"},
    {CAT_DATABASE, "DATABASE"},
    {CAT_LIMITS, "METRICS LIMIT"},
    {CAT_WARNING, "WARNING"},
    {CAT_MISC, "MISC."},
    {CAT_TAIL, ""},
    {0, nullptr},
};

// The two arguments fill the format places in the text in order, so a text with one %s needs
// exactly arg1. Rows without a format place leave both at their empty defaults.
constexpr HelpRecord row(std::uint32_t category, const char* label, const char* text,
                        HelpArg arg1 = {}, HelpArg arg2 = {})
{
    return HelpRecord{category, label, text, arg1, arg2};
}

// Row order matters twice: it is the order of the table-order help, and a CONT row belongs to the
// row directly before it, so the two must be moved together. The all-zero row ends the table,
// since only the data pointer is handed to the printing functions.
const std::vector<HelpRecord> kHelpTable = help_join({
    row(CAT_HEAD, nullptr, "Syntax: VEK [options [$cmdfile]] <[+]file> <@filelist>"),
    HELP_Bsizes,
    row(CAT_OUTPUT, "-C[s]", "list of files with type tables, 's' sorts by line numbers"),
    HELP_Cpp,
    HELP_CPPWARN,
    HELP_CSSLST,
    HELP_CSSSRC,
    row(CAT_SOURCE, "-D[..]", "specifies names (-Dname1=name2) or file with names (-D@namelist)"),
    row(CONT, "", "of data types which should be linked together, also preprocessor"),
    row(CONT, "", "define"),
    row(CAT_FORMAT, "-DOT[x]", "generate DOT file, 'x' is optional filename (default: %s)", "VEK.DOT"),
    HELP_Ename,
    HELP_F,
    HELP_FILES,
    HELP_FILESDIR,
    HELP_G,
    row(CAT_FORMAT, "-GML[x]", "generate GML file, 'x' is optional filename (default: %s)", "VEK.GML"),
    HELP_HTML,
    HELP_HTMLHELP,
    row(CAT_FORMAT, "-HTMLPREx", "generate HTML files, 'x' is filename prefix (default: %s)", "VEK"),
    HELP_I,
    HELP_I8_3,
    HELP_Jcharset,
    row(CAT_MISC, "-L[L][+]", "redirect screen output to file '%s', '+' writes to screen", "VEK.LOG"),
    row(CONT, "", "and file, -LL[+] appends to existing file"),
    HELP_M,
    HELP_N,
    HELP_NOCPPCMT,
    HELP_NOCPPONCE,
    HELP_NODIGRAPH,
    HELP_NOGNUCPP,
    HELP_NOREL,
    HELP_NOREPLACE,
    HELP_NOUNSAFE,
    row(CAT_OUTPUT, "-O[..]", "specifies name (-Oname) or file with names (-O@namelist) of data"),
    row(CONT, "", "types to use for byteoffset calculation, -O+ collects recursive"),
    HELP_P,
    HELP_Q,
    row(CAT_OUTPUT, "-R", "display the data type tree hierarchy in reverse order as a list of"),
    row(CONT, "", "the calling types of the referenced basic type"),
    HELP_RATIONAL,
    row(CAT_FORMAT, "-RTF[x]", "generate RTF file, 'x' is optional filename (default: %s)", "VEK.RTF"),
    row(CAT_OUTPUT, "-S[..]", "specifies name (-Sname) or file with names (-S@namelist) of"),
    row(CONT, "", "data types to search for and to dump"),
    HELP_Ttype,
    HELP_TAGS,
    HELP_U,
    row(CAT_FORMAT, "-VCG[x]", "generate VCG file, 'x' is optional filename (default: %s)", "VEK.VCG"),
    HELP_Wlevel,
    HELP_WD,
    row(CAT_OUTPUT, "-Z[s]", "list callers/members for each type, 's' sorts by number of"),
    row(CONT, "", "calls"),
    row(CAT_OUTPUT, "-a", "list all data types (also previously referenced data types)"),
    row(CAT_OUTPUT, "-b", "generate C++ class hierarchy graph"),
    row(CAT_OUTPUT, "-c[s]", "number of calls to each type, 's' sorts by number of calls"),
    HELP_charwarn,
    HELP_cmdline,
    row(CAT_FORMAT, "-daVinci[x]", "generate daVinci file, 'x' is optional filename"),
    row(CONT, "", "(default: %s)", "VEK.daVinci"),
    HELP_dirstat,
    row(CAT_OUTPUT, "-dn", "limitation of the maximum type nestinglevel (n <= %lu)", 9999),
    row(CAT_FORMAT, "-e[char]", "generate formatted text-files with data type and file list"),
    row(CAT_OUTPUT, "-f", "display in short form, only data type names, no elements"),
    HELP_filetree,
    HELP_g,
    HELP_ignoflow,
    HELP_inctrace,
    HELP_lbpfile,
    HELP_lcpfile,
    HELP_llpfile,
    HELP_lopfile,
    row(CAT_LIMITS, "-ltpfile#", "limit for data types per file"),
    row(CAT_LIMITS, "-leptype#", "limit for elements per data type"),
    row(CAT_OUTPUT, "-mtype", "start dump with data type 'type' (-mtype) or topmost (-m+)"),
    row(CAT_OUTPUT, "-n[a]", "display data type with greatest nestinglevel, 'a' displays for"),
    row(CONT, "", "all data types without users (descending order)"),
    row(CAT_OUTPUT, "-ofile", "output to 'file' (default file: '%s')", "VEK.LST"),
    row(CAT_OUTPUT, "-oom", "write OO-metrics file %s", "VEKOOM.TXT"),
    HELP_tabwarn,
    HELP_time,
    HELP_touch,
    HELP_vpath,
    HELP_y,
    row(CAT_OUTPUT, "-z", "data type call file reference"),
    HELP_help,
    HELP_help_sorted,
    row(CONT, nullptr, ""),
    HELP_cmdfile,
    HELP_file,
    HELP_filelist,
    row(CONT, nullptr, ""),
    row(CAT_TAIL, nullptr, "The use of command line wildcards '*' and '?' is possible."),
    row(CAT_TAIL, nullptr, "Options can be stored in environment variable '%s' (use space as delimiter).",
     "VEK"),
    row(0, nullptr, nullptr),
});

// The help in table order (3 lines already on the screen).
void help_in_table_order() { help_print_table(kHelpTable.data(), 3); }

// Leaves by throwing FatalStop instead of returning, which is why the help case in opt_parse needs
// no break.
[[noreturn]] void help_and_stop(bool table_order)
{
    if (table_order) help_in_table_order();
    else help_by_category();
    throw FatalStop{};
}

// Each row ties a keyword to the variable that receives its number. The flag is true only for
// lcpfile, the one limit that is a percentage. The length is taken with std::size, so this table
// needs no end row.
const OptLimit kLimits[] = {
    {"lbpfile", &g_limit_bytes_per_file, false}, {"lcpfile", &g_limit_comment_percent, true},
    {"llpfile", &g_limit_lines_per_file, false}, {"lopfile", &g_limit_loc_per_file, false},
    {"ltpfile", &g_limit_types_per_file, false}, {"leptype", &g_limit_elements_per_type, false},
};

// The -N keywords that are prefixes (NOREL must be the whole text, so it is none of them).
// The -NO... keywords, each read as a prefix of the option text: the bit it sets or clears.
const OptKeywordBit kNoKeywords[] = {
    {"NOCPPCMT", &opt_cpp_comments, false}, {"NOCPPONCE", &opt_pragma_once, false},
    {"NODIGRAPH", &opt_no_digraph, true},   {"NOGNUCPP", &opt_gnu_cpp, false},
    {"NOREPLACE", &opt_no_replace, true},   {"NOUNSAFE", &opt_no_unsafe, true},
};

// Filled by position: VCG, GML, DOT, daVinci. The order must follow the members of OptGraphStars,
// or one graph format would set the bit of another.
const OptGraphStars kGraphStars = {&opt_vcg_star, &opt_gml_star, &opt_dot_star, &opt_davinci_star};

}  // namespace

void help_by_category() { help_print_by_category(kHelpTable.data(), kHelpCategories, 3); }

// Takes one line per call. When cmd_read_name_line returns false, nothing is appended, so the list
// holds only names that were really read.
void opt_byte_offset_list_line(FILE* stream)
{
    std::string line;
    if (cmd_read_name_line(stream, line)) strlist_append(line, &g_byte_offset_types);
}

// Expects the option without its leading dash, so -Cs arrives as "Cs". The text is changed in
// place: on a normal return only the letter is left. A help request does not return at all.
void opt_parse(std::string& text)
{
    if (text.empty()) opt_illegal(text);
    // The cast keeps characters above 127 positive, so they reach the default case as plain letter
    // values instead of negative ones.
    const unsigned char letter = static_cast<unsigned char>(text[0]);
    const std::string rest = opt_rest_after(text, 1);
    switch (letter) {
    case '?':
    case 'A':
    case 'h':
        help_and_stop(!rest.empty() && rest[0] == '?');
    case 'B': {
        // rest is const, so the handler gets a copy of its own to work on.
        std::string sizes = rest;
        opt_type_sizes(sizes);
        break;
    }
    case 'C':
        // The keywords come before the general -C, which would otherwise take them as its own. The
        // prefix is 7 characters long, so "CSSLST=my.css" gives the name "my.css". The other two
        // must match the whole text, so "C++x" ends in the last branch.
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
        } else {
            opt_set_with_variant(opt_file_tables, opt_file_tables_by_line, text, rest, 's');
        }
        break;
    case 'L':
        opt_open_log(text);
        break;
    case 'N':
        // NOREL must be the whole text; any other -N... is -N.
        if (opt_keyword_bit(text, kNoKeywords, std::size(kNoKeywords))) break;
        if (text == "NOREL") {
            opt_set(opt_no_rel);
            break;
        }
        opt_set(opt_no_output);
        opt_rest_ignored(text, 1);
        break;
    case 'O':
        // The first character after the letter selects the form, so a name that starts with '@' or
        // '+' cannot be given directly. Plain names add up: -Oa -Ob puts both into the list.
        if (!rest.empty() && rest[0] == '@') {
            opt_read_list("O", opt_rest_after(text, 2), opt_byte_offset_list_line);
        } else if (!rest.empty() && rest[0] == '+') {
            g_byte_offset_recursive = 1;
            opt_rest_ignored(text, 2);
        } else if (rest.empty()) {
            msg_option_error("'-O': no name specified");
        } else {
            strlist_append(rest, &g_byte_offset_types);
        }
        break;
    case 'R':
        if (opt_starts_with(text, "RTF")) {
            opt_set(opt_rtf);
            // "RTFout.rtf" gives the file "out.rtf"; the bare keyword has size 3 and takes the
            // default name.
            g_rtf_file = text.size() > 3 ? text.substr(3) : std::string("VEK.RTF");
        } else if (text == "RATIONAL") {
            opt_set(opt_rational);
        } else {
            opt_set(opt_reverse);
            opt_rest_ignored(text, 1);
        }
        break;
    case 'T':
        if (opt_starts_with(text, "TAGS")) {
            opt_set(opt_tags);
            // A bare -TAGS sets only the bit and leaves g_tags_file as it was. As this prefix is
            // tested first, no text beginning with TAGS reaches the compiler types.
            if (text.size() > 4) g_tags_file = text.substr(4);
        } else if (rest.empty()) {
            msg_option_error("'-T': no/unknown compiler type specified %s", "");
        } else {
            std::string type = rest;
            opt_compiler_type(type);
        }
        break;
    case 'U':
        // The same forms as -O without the '+': a list file, or one name that is appended to those
        // already there.
        if (!rest.empty() && rest[0] == '@') opt_read_list("U", opt_rest_after(text, 2), opt_read_undef_line);
        else if (rest.empty()) msg_option_error("'-U': nothing to undefine specified");
        else strlist_append(rest, &g_undefines);
        break;
    case 'V':
        if (opt_starts_with(text, "VCG"))
            opt_graph_file(text, 3, opt_vcg, &opt_vcg_plus, &opt_vcg_star, g_vcg_file, "VEK.VCG");
        else
            opt_ignored(text);
        break;
    case 'a':
        // Has no effect once opt_search is on. Only options read earlier count here, so the result
        // depends on their order. Trailing text goes to opt_rest_ignored in either case.
        if (!opt_on(opt_search)) opt_set(opt_list_all);
        opt_rest_ignored(text, 1);
        break;
    case 'b':
        opt_set(opt_class_graph);
        opt_rest_ignored(text, 1);
        break;
    case 'c':
        // Only the exact words are keywords. Anything else beginning with c is the call count,
        // with 's' as its sorted variant, so "cs" selects sorting.
        if (text == "cmdline") {
            opt_set(opt_cmdline);
        } else if (text == "charwarn") {
            opt_set(opt_char_warn);
        } else {
            opt_set_with_variant(opt_call_count, opt_call_count_sorted, text, rest, 's');
        }
        break;
    case 'f':
        if (text == "filetree") {
            opt_set(opt_file_tree);
        } else {
            if (!opt_on(opt_search)) opt_set(opt_short_form);
            opt_rest_ignored(text, 1);
        }
        break;
    case 'i':
        // There is no one-letter meaning to fall back on, so any other -i text is passed to
        // opt_ignored.
        if (text == "ignoflow") opt_set(opt_ignore_overflow);
        else if (text == "inctrace") opt_set(opt_inc_trace);
        else opt_ignored(text);
        break;
    case 'l':
        if (!opt_limit(text, kLimits, std::size(kLimits))) opt_ignored(text);
        break;
    case 'm':
        // Under opt_search the option is dropped without a message, even when its name is empty,
        // because this test comes first.
        if (opt_on(opt_search)) break;
        if (rest.empty()) {
            opt_ignored(text);
            break;
        }
        // The '+' of -m+ is stored like any other name; its meaning is left to whoever reads
        // g_start_name.
        g_start_name = rest;
        opt_set(opt_start_name);
        break;
    case 'n':
        opt_set_with_variant(opt_nesting, opt_nesting_all, text, rest, 'a');
        break;
    case 'o':
        // The prefix wins over the file name: "oomlist" turns the metrics on and treats "list" as
        // surplus text, while "olist" names the output file.
        if (opt_starts_with(text, "oom")) {
            opt_set(opt_oo_metrics);
            opt_rest_ignored(text, 3);
        } else {
            opt_output_file(rest);
        }
        break;
    default:
        // Options without a case above come here, among them -D, -S, -G and -H with their longer
        // keywords. The star bits go along because the graph formats are partly handled there.
        opt_parse_common(text, kGraphStars);
    }
    // Cuts the text to its letter, so "Cs" goes back to the caller as "C". All cases that break
    // out of the switch pass here, ignored options included.
    text.resize(1);
}
