// VEK's option parser: the meaning of every option word, the help table and its categories,
// the two help entry points and the -O@ list handler.
#include "vek/vek_options.h"
#include "vek/vek_options_internal.h"

#include <iterator>

#include "common/boxes.h"
#include "common/cmdline.h"
#include "common/help.h"
#include "common/messages.h"
#include "common/opt_common.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/prompt.h"
#include "common/state.h"
#include "input/include.h"
#include "platform/fs.h"
#include "report/limit_lists.h"

StrList g_byte_offset_types;
std::uint8_t g_byte_offset_recursive = 0;
std::uint32_t g_limit_bytes_per_file = kLimitUnset, g_limit_lines_per_file = kLimitUnset,
              g_limit_types_per_file = kLimitUnset, g_limit_comment_percent = kLimitUnset,
              g_limit_loc_per_file = kLimitUnset, g_limit_elements_per_type = kLimitUnset;

namespace {

enum : std::uint32_t {
    CAT_HEAD = 1,
    CAT_SOURCE = 2,
    CAT_PREPROCESSING = 3,
    CAT_OUTPUT = 4,
    CAT_FORMAT = 5,
    CAT_DATABASE = 6,
    CAT_LIMITS = 7,
    CAT_WARNING = 8,
    CAT_MISC = 9,
    CAT_TAIL = 10,
    CONT = HELP_CONTINUES,
};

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

constexpr HelpRecord row(std::uint32_t category, const char* label, const char* text,
                        HelpArg arg1 = {}, HelpArg arg2 = {})
{
    return HelpRecord{category, label, text, arg1, arg2};
}

const HelpRecord kHelpTable[] = {
    row(CAT_HEAD, nullptr, "Syntax: VEK [options [$cmdfile]] <[+]file> <@filelist>"),
    row(CAT_PREPROCESSING, "-Bsizes", "redefine values of basic type/pointer type sizes for preprocessor,"),
    row(CONT, "", "format for 'sizes' = v,c,s,i,l,f,d,ld*data,code"),
    row(CAT_OUTPUT, "-C[s]", "list of files with type tables, 's' sorts by line numbers"),
    row(CAT_SOURCE, "-C++", "scan C++ source code"),
    row(CAT_WARNING, "-CPPWARN", "check for C++ keywords being used in C source code"),
    row(CAT_FORMAT, "-CSSLST=x", "specifies cascaded style sheet (CSS) file for HTML output"),
    row(CAT_FORMAT, "-CSSSRC=x", "specifies cascaded style sheet (CSS) file for HTML source view"),
    row(CAT_SOURCE, "-D[..]", "specifies names (-Dname1=name2) or file with names (-D@namelist)"),
    row(CONT, "", "of data types which should be linked together, also preprocessor"),
    row(CONT, "", "define"),
    row(CAT_FORMAT, "-DOT[x]", "generate DOT file, 'x' is optional filename (default: %s)", "VEK.DOT"),
    row(CAT_SOURCE, "-Ename", "scan include files, path from environment variable 'name'"),
    row(CAT_OUTPUT, "-F", "use ASCII characters for calltree output, default: semigraphic"),
    row(CAT_FORMAT, "-FILES", "generate list of scanned files sorted by filename"),
    row(CAT_FORMAT, "-FILESDIR", "generate list of scanned files sorted by directory name"),
    row(CAT_DATABASE, "-G[name]", "generate database, use 'name' as base name for database files"),
    row(CAT_FORMAT, "-GML[x]", "generate GML file, 'x' is optional filename (default: %s)", "VEK.GML"),
    row(CAT_FORMAT, "-HTML[x]", "generate HTML files, 'x' is optional path"),
    row(CAT_FORMAT, "-HTMLHELP", "generate Microsoft HTML Help project file"),
    row(CAT_FORMAT, "-HTMLPREx", "generate HTML files, 'x' is filename prefix (default: %s)", "VEK"),
    row(CAT_SOURCE, "-I[path]", "scan include files, path from INCLUDE environment or user defined"),
    row(CAT_SOURCE, "-I8.3", "handle include file names with DOS 8.3 format"),
    row(CAT_SOURCE, "-Jcharset", "add extended character set for identifier recognition"),
    row(CAT_MISC, "-L[L][+]", "redirect screen output to file '%s', '+' writes to screen", "VEK.LOG"),
    row(CONT, "", "and file, -LL[+] appends to existing file"),
    row(CAT_OUTPUT, "-M", "list source file/include file dependency for every source file"),
    row(CAT_OUTPUT, "-N", "do not write output file"),
    row(CAT_SOURCE, "-NOCPPCMT", "do not accept C++ comments '//' in C source code"),
    row(CAT_PREPROCESSING, "-NOCPPONCE", "disable '#pragma once' handling during preprocessing"),
    row(CAT_PREPROCESSING, "-NODIGRAPH", "no digraph translation"),
    row(CAT_PREPROCESSING, "-NOGNUCPP", "do not use GNU C preprocessor, use alternative preprocessor "),
    row(CAT_OUTPUT, "-NOREL", "display every branch, do not use 'relations shown at ...' messages"),
    row(CAT_PREPROCESSING, "-NOREPLACE", "no C++ keyword replacing"),
    row(CAT_WARNING, "-NOUNSAFE", "only warning, but no fatal error with unsafe preprocessing features"),
    row(CAT_OUTPUT, "-O[..]", "specifies name (-Oname) or file with names (-O@namelist) of data"),
    row(CONT, "", "types to use for byteoffset calculation, -O+ collects recursive"),
    row(CAT_PREPROCESSING, "-P[name]", "run C preprocessor before file scan, uses default include path from"),
    row(CONT, "", "INCLUDE, user defined 'name' environment, path from -I and -E"),
    row(CONT, "", "options, -D, -U, -B preprocessor defines, -T type/memory model info"),
    row(CAT_OUTPUT, "-Q[..]", "specifies name (-Qname) or file with names (-Q@namelist) of source"),
    row(CONT, "", "files to dump contents"),
    row(CAT_OUTPUT, "-R", "display the data type tree hierarchy in reverse order as a list of"),
    row(CONT, "", "the calling types of the referenced basic type"),
    row(CAT_FORMAT, "-RATIONAL", "generate Rational Rose Petal files for callgraph visualisation"),
    row(CAT_FORMAT, "-RTF[x]", "generate RTF file, 'x' is optional filename (default: %s)", "VEK.RTF"),
    row(CAT_OUTPUT, "-S[..]", "specifies name (-Sname) or file with names (-S@namelist) of"),
    row(CONT, "", "data types to search for and to dump"),
    row(CAT_PREPROCESSING, "-Ttype,m", "set compiler type and memory model for preprocessing"),
    row(CAT_FORMAT, "-TAGS[x]", "generate TAGS file, 'x' is optional filename (default: TAGS)"),
    row(CAT_PREPROCESSING, "-U[..]", "specifies predefined name (-Uname) or file with predefined names"),
    row(CONT, "", "(-U@namelist) to be undefined for preprocessing"),
    row(CAT_FORMAT, "-VCG[x]", "generate VCG file, 'x' is optional filename (default: %s)", "VEK.VCG"),
    row(CAT_WARNING, "-Wlevel", "set error message and warning level: 0...%lu (default: %lu)", 6, 6),
    row(CAT_MISC, "-WD=path", "set working directory to 'path'"),
    row(CAT_OUTPUT, "-Z[s]", "list callers/members for each type, 's' sorts by number of"),
    row(CONT, "", "calls"),
    row(CAT_OUTPUT, "-a", "list all data types (also previously referenced data types)"),
    row(CAT_OUTPUT, "-b", "generate C++ class hierarchy graph"),
    row(CAT_OUTPUT, "-c[s]", "number of calls to each type, 's' sorts by number of calls"),
    row(CAT_WARNING, "-charwarn", "warning if illegal characters are found in the source code"),
    row(CAT_OUTPUT, "-cmdline", "print command line information to output file"),
    row(CAT_FORMAT, "-daVinci[x]", "generate daVinci file, 'x' is optional filename"),
    row(CONT, "", "(default: %s)", "VEK.daVinci"),
    row(CAT_OUTPUT, "-dirstat", "show directory statistics"),
    row(CAT_OUTPUT, "-dn", "limitation of the maximum type nestinglevel (n <= %lu)", 9999),
    row(CAT_FORMAT, "-e[char]", "generate formatted text-files with data type and file list"),
    row(CAT_OUTPUT, "-f", "display in short form, only data type names, no elements"),
    row(CAT_OUTPUT, "-filetree", "display include file hierarchy tree for every source file"),
    row(CAT_DATABASE, "-g[name]", "read database, use 'name' as base name for database files"),
    row(CAT_WARNING, "-ignoflow", "ignore internal buffer overflow (try to resync)"),
    row(CAT_SOURCE, "-inctrace", "trace including files"),
    row(CAT_LIMITS, "-lbpfile#", "limit for bytes per file"),
    row(CAT_LIMITS, "-lcpfile#", "limit for comment portion per file [%%]"),
    row(CAT_LIMITS, "-llpfile#", "limit for lines per file"),
    row(CAT_LIMITS, "-lopfile#", "limit for LOC per file"),
    row(CAT_LIMITS, "-ltpfile#", "limit for data types per file"),
    row(CAT_LIMITS, "-leptype#", "limit for elements per data type"),
    row(CAT_OUTPUT, "-mtype", "start dump with data type 'type' (-mtype) or topmost (-m+)"),
    row(CAT_OUTPUT, "-n[a]", "display data type with greatest nestinglevel, 'a' displays for"),
    row(CONT, "", "all data types without users (descending order)"),
    row(CAT_OUTPUT, "-ofile", "output to 'file' (default file: '%s')", "VEK.LST"),
    row(CAT_OUTPUT, "-oom", "write OO-metrics file %s", "VEKOOM.TXT"),
    row(CAT_WARNING, "-tabwarn", "warning if tabulator characters are found in the source code"),
    row(CAT_MISC, "-time", "print runtime information"),
    row(CAT_DATABASE, "-touch", "touch file information in database if not up-to-date"),
    row(CAT_PREPROCESSING, "-vpath", "set 'path' for preprocessor output file"),
    row(CAT_OUTPUT, "-y", "file cross link list"),
    row(CAT_OUTPUT, "-z", "data type call file reference"),
    row(CAT_MISC, "-?", "user help information, same as -h[elp]"),
    row(CAT_MISC, "-??", "alphabetical sorted user help information"),
    row(CONT, nullptr, ""),
    row(CAT_MISC, "cmdfile", "file(s) with (additional) command line options"),
    row(CAT_MISC, "[+]file", "source file(s), '+' searches also subdirectories for given file"),
    row(CAT_MISC, "filelist", "file(s) with list of source file(s), wildcards accepted"),
    row(CONT, nullptr, ""),
    row(CAT_TAIL, nullptr, "The use of command line wildcards '*' and '?' is possible."),
    row(CAT_TAIL, nullptr, "Options can be stored in environment variable '%s' (use space as delimiter).",
     "VEK"),
    row(0, nullptr, nullptr),
};

// The help in table order (3 lines already on the screen).
void help_in_table_order() { help_print_table(kHelpTable, 3); }

[[noreturn]] void help_and_stop(bool table_order)
{
    if (table_order) help_in_table_order();
    else help_by_category();
    throw FatalStop{};
}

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

const OptGraphStars kGraphStars = {&opt_vcg_star, &opt_gml_star, &opt_dot_star, &opt_davinci_star};

}  // namespace

void help_by_category() { help_print_by_category(kHelpTable, kHelpCategories, 3); }

void opt_byte_offset_list_line(FILE* stream)
{
    std::string line;
    if (cmd_read_name_line(stream, line)) strlist_append(line, &g_byte_offset_types);
}

void opt_parse(std::string& text)
{
    if (text.empty()) opt_illegal(text);
    const unsigned char letter = static_cast<unsigned char>(text[0]);
    const std::string rest = opt_rest_after(text, 1);
    switch (letter) {
    case '?':
    case 'A':
    case 'h':
        help_and_stop(!rest.empty() && rest[0] == '?');
    case 'B': {
        std::string sizes = rest;
        opt_type_sizes(sizes);
        break;
    }
    case 'C':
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
            if (text.size() > 4) g_tags_file = text.substr(4);
        } else if (rest.empty()) {
            msg_option_error("'-T': no/unknown compiler type specified %s", "");
        } else {
            std::string type = rest;
            opt_compiler_type(type);
        }
        break;
    case 'U':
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
        if (!opt_on(opt_search)) opt_set(opt_list_all);
        opt_rest_ignored(text, 1);
        break;
    case 'b':
        opt_set(opt_class_graph);
        opt_rest_ignored(text, 1);
        break;
    case 'c':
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
        if (text == "ignoflow") opt_set(opt_ignore_overflow);
        else if (text == "inctrace") opt_set(opt_inc_trace);
        else opt_ignored(text);
        break;
    case 'l':
        if (!opt_limit(text, kLimits, std::size(kLimits))) opt_ignored(text);
        break;
    case 'm':
        if (opt_on(opt_search)) break;
        if (rest.empty()) {
            opt_ignored(text);
            break;
        }
        g_start_name = rest;
        opt_set(opt_start_name);
        break;
    case 'n':
        opt_set_with_variant(opt_nesting, opt_nesting_all, text, rest, 'a');
        break;
    case 'o':
        if (opt_starts_with(text, "oom")) {
            opt_set(opt_oo_metrics);
            opt_rest_ignored(text, 3);
        } else {
            opt_output_file(rest);
        }
        break;
    default:
        opt_parse_common(text, kGraphStars);
    }
    text.resize(1);
}
