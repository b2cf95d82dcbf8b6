// The help rows of the options that both programs share, each option's rows once under a name
// that spells the option; a program's help table joins them with its own rows in its order. The
// categories have one number each in both programs (VEK has no assembler category).
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "common/help.h"

// Constant help rows for the options both programs accept, grouped into one small array per
// option. A program names the arrays it wants, mixed with rows of its own, in a call of help_join;
// each argument becomes a HelpPart, a pointer and a count, and the rows are copied into one vector
// in argument order. The order of the arrays below therefore has no effect on the printed help.
// Neither these arrays nor help_join supply the row with a null text that ends a table, so the
// caller has to pass one as the last part.
constexpr std::uint32_t HELP_CAT_HEAD = 1, HELP_CAT_SOURCE = 2, HELP_CAT_PREPROCESSING = 3, HELP_CAT_ASSEMBLER = 4,
                        HELP_CAT_OUTPUT = 5, HELP_CAT_FORMAT = 6, HELP_CAT_DATABASE = 7, HELP_CAT_LIMITS = 8,
                        HELP_CAT_WARNING = 9, HELP_CAT_MISC = 10, HELP_CAT_TAIL = 11;

// A run of rows of a help table: a shared option's rows, or one row of the program's own.
struct HelpPart {
    // Borrowed, not owned: the part is only a view, and the rows must stay alive until help_join
    // has copied them.
    const HelpRecord* rows;
    // Number of records, not of options: an option with continuation rows counts each of them, so
    // HELP_P gives 3.
    std::size_t count;
    // Takes the length from the array type, so a row added to an option below reaches every joined
    // table without a count to keep in step.
    template <std::size_t N>
    constexpr HelpPart(const HelpRecord (&r)[N]) : rows(r), count(N)
    {
    }
    // Views a single record as a run of one. The record may be a temporary written inside the
    // help_join call, since it lives until the end of that full expression; a HelpPart kept longer
    // than that would point to a dead record.
    constexpr HelpPart(const HelpRecord& r) : rows(&r), count(1) {}
};

// The rows of the parts in their order, as one table.
std::vector<HelpRecord> help_join(std::initializer_list<HelpPart> parts);

// The second row belongs to whatever record stands directly before it, so the two must stay
// adjacent and in this order. Its label is empty rather than null: a null label would also drop
// the padding, and the text would no longer line up under the first row.
inline constexpr HelpRecord HELP_Bsizes[] = {
    {HELP_CAT_PREPROCESSING, "-Bsizes", "redefine values of basic type/pointer type sizes for preprocessor,"},
    {HELP_CONTINUES, "", "format for 'sizes' = v,c,s,i,l,f,d,ld*data,code"}};
inline constexpr HelpRecord HELP_Cpp[] = {
    {HELP_CAT_SOURCE, "-C++", "scan C++ source code"}};
inline constexpr HelpRecord HELP_CPPWARN[] = {
    {HELP_CAT_WARNING, "-CPPWARN", "check for C++ keywords being used in C source code"}};
inline constexpr HelpRecord HELP_CSSLST[] = {
    {HELP_CAT_FORMAT, "-CSSLST=x", "specifies cascaded style sheet (CSS) file for HTML output"}};
inline constexpr HelpRecord HELP_CSSSRC[] = {
    {HELP_CAT_FORMAT, "-CSSSRC=x", "specifies cascaded style sheet (CSS) file for HTML source view"}};
inline constexpr HelpRecord HELP_Ename[] = {
    {HELP_CAT_SOURCE, "-Ename", "scan include files, path from environment variable 'name'"}};
inline constexpr HelpRecord HELP_F[] = {
    {HELP_CAT_OUTPUT, "-F", "use ASCII characters for calltree output, default: semigraphic"}};
inline constexpr HelpRecord HELP_FILES[] = {
    {HELP_CAT_FORMAT, "-FILES", "generate list of scanned files sorted by filename"}};
inline constexpr HelpRecord HELP_FILESDIR[] = {
    {HELP_CAT_FORMAT, "-FILESDIR", "generate list of scanned files sorted by directory name"}};
inline constexpr HelpRecord HELP_G[] = {
    {HELP_CAT_DATABASE, "-G[name]", "generate database, use 'name' as base name for database files"}};
inline constexpr HelpRecord HELP_HTML[] = {
    {HELP_CAT_FORMAT, "-HTML[x]", "generate HTML files, 'x' is optional path"}};
inline constexpr HelpRecord HELP_HTMLHELP[] = {
    {HELP_CAT_FORMAT, "-HTMLHELP", "generate Microsoft HTML Help project file"}};
inline constexpr HelpRecord HELP_I[] = {
    {HELP_CAT_SOURCE, "-I[path]", "scan include files, path from INCLUDE environment or user defined"}};
// An identifier cannot hold the dot of the label, so an underscore stands in its place.
inline constexpr HelpRecord HELP_I8_3[] = {
    {HELP_CAT_SOURCE, "-I8.3", "handle include file names with DOS 8.3 format"}};
inline constexpr HelpRecord HELP_Jcharset[] = {
    {HELP_CAT_SOURCE, "-Jcharset", "add extended character set for identifier recognition"}};
inline constexpr HelpRecord HELP_M[] = {
    {HELP_CAT_OUTPUT, "-M", "list source file/include file dependency for every source file"}};
// With this option set, main_warn_pages_without_output reports that requested HTML and RTF output
// is ignored.
inline constexpr HelpRecord HELP_N[] = {
    {HELP_CAT_OUTPUT, "-N", "do not write output file"}};
inline constexpr HelpRecord HELP_NOCPPCMT[] = {
    {HELP_CAT_SOURCE, "-NOCPPCMT", "do not accept C++ comments '//' in C source code"}};
inline constexpr HelpRecord HELP_NOCPPONCE[] = {
    {HELP_CAT_PREPROCESSING, "-NOCPPONCE", "disable '#pragma once' handling during preprocessing"}};
inline constexpr HelpRecord HELP_NODIGRAPH[] = {
    {HELP_CAT_PREPROCESSING, "-NODIGRAPH", "no digraph translation"}};
inline constexpr HelpRecord HELP_NOGNUCPP[] = {
    {HELP_CAT_PREPROCESSING, "-NOGNUCPP", "do not use GNU C preprocessor, use alternative preprocessor "}};
inline constexpr HelpRecord HELP_NOREL[] = {
    {HELP_CAT_OUTPUT, "-NOREL", "display every branch, do not use 'relations shown at ...' messages"}};
inline constexpr HelpRecord HELP_NOREPLACE[] = {
    {HELP_CAT_PREPROCESSING, "-NOREPLACE", "no C++ keyword replacing"}};
inline constexpr HelpRecord HELP_NOUNSAFE[] = {
    {HELP_CAT_WARNING, "-NOUNSAFE", "only warning, but no fatal error with unsafe preprocessing features"}};
// One sentence runs over three rows, so a change of wording in one row has to be checked against
// the next.
inline constexpr HelpRecord HELP_P[] = {
    {HELP_CAT_PREPROCESSING, "-P[name]", "run C preprocessor before file scan, uses default include path from"},
    {HELP_CONTINUES, "", "INCLUDE, user defined 'name' environment, path from -I and -E"},
    {HELP_CONTINUES, "", "options, -D, -U, -B preprocessor defines, -T type/memory model info"}};
inline constexpr HelpRecord HELP_Q[] = {
    {HELP_CAT_OUTPUT, "-Q[..]", "specifies name (-Qname) or file with names (-Q@namelist) of source"},
    {HELP_CONTINUES, "", "files to dump contents"}};
inline constexpr HelpRecord HELP_RATIONAL[] = {
    {HELP_CAT_FORMAT, "-RATIONAL", "generate Rational Rose Petal files for callgraph visualisation"}};
inline constexpr HelpRecord HELP_Ttype[] = {
    {HELP_CAT_PREPROCESSING, "-Ttype,m", "set compiler type and memory model for preprocessing"}};
inline constexpr HelpRecord HELP_TAGS[] = {
    {HELP_CAT_FORMAT, "-TAGS[x]", "generate TAGS file, 'x' is optional filename (default: TAGS)"}};
inline constexpr HelpRecord HELP_U[] = {
    {HELP_CAT_PREPROCESSING, "-U[..]", "specifies predefined name (-Uname) or file with predefined names"},
    {HELP_CONTINUES, "", "(-U@namelist) to be undefined for preprocessing"}};
// The bounds are arguments, not part of the text. HelpArg stores each integer as unsigned long,
// which is why the conversions are %lu; the row prints "0...6 (default: 6)".
inline constexpr HelpRecord HELP_Wlevel[] = {
    {HELP_CAT_WARNING, "-Wlevel", "set error message and warning level: 0...%lu (default: %lu)", 6, 6}};
// The change lasts for the run only: restore_start_dir returns to the starting directory on the
// way out.
inline constexpr HelpRecord HELP_WD[] = {
    {HELP_CAT_MISC, "-WD=path", "set working directory to 'path'"}};
inline constexpr HelpRecord HELP_charwarn[] = {
    {HELP_CAT_WARNING, "-charwarn", "warning if illegal characters are found in the source code"}};
inline constexpr HelpRecord HELP_cmdline[] = {
    {HELP_CAT_OUTPUT, "-cmdline", "print command line information to output file"}};
inline constexpr HelpRecord HELP_dirstat[] = {
    {HELP_CAT_OUTPUT, "-dirstat", "show directory statistics"}};
inline constexpr HelpRecord HELP_filetree[] = {
    {HELP_CAT_OUTPUT, "-filetree", "display include file hierarchy tree for every source file"}};
// Differs from HELP_G only in case, yet one reads the database and the other generates it; a
// mix-up in a join still compiles.
inline constexpr HelpRecord HELP_g[] = {
    {HELP_CAT_DATABASE, "-g[name]", "read database, use 'name' as base name for database files"}};
inline constexpr HelpRecord HELP_ignoflow[] = {
    {HELP_CAT_WARNING, "-ignoflow", "ignore internal buffer overflow (try to resync)"}};
inline constexpr HelpRecord HELP_inctrace[] = {
    {HELP_CAT_SOURCE, "-inctrace", "trace including files"}};
inline constexpr HelpRecord HELP_lbpfile[] = {
    {HELP_CAT_LIMITS, "-lbpfile#", "limit for bytes per file"}};
// Every text is a printf format, even without arguments, so a literal percent sign must be
// doubled; this prints "[%]".
inline constexpr HelpRecord HELP_lcpfile[] = {
    {HELP_CAT_LIMITS, "-lcpfile#", "limit for comment portion per file [%%]"}};
inline constexpr HelpRecord HELP_llpfile[] = {
    {HELP_CAT_LIMITS, "-llpfile#", "limit for lines per file"}};
inline constexpr HelpRecord HELP_lopfile[] = {
    {HELP_CAT_LIMITS, "-lopfile#", "limit for LOC per file"}};
inline constexpr HelpRecord HELP_tabwarn[] = {
    {HELP_CAT_WARNING, "-tabwarn", "warning if tabulator characters are found in the source code"}};
// The report goes to the screen and, unless -N is set, also to the end of the list file, which
// keeps its temporary name until those lines are written. A fatal stop suppresses it.
inline constexpr HelpRecord HELP_time[] = {
    {HELP_CAT_MISC, "-time", "print runtime information"}};
inline constexpr HelpRecord HELP_touch[] = {
    {HELP_CAT_DATABASE, "-touch", "touch file information in database if not up-to-date"}};
inline constexpr HelpRecord HELP_vpath[] = {
    {HELP_CAT_PREPROCESSING, "-vpath", "set 'path' for preprocessor output file"}};
inline constexpr HelpRecord HELP_y[] = {
    {HELP_CAT_OUTPUT, "-y", "file cross link list"}};
// The label has no characters an identifier could use, so this name and the next describe the
// option instead of spelling it.
inline constexpr HelpRecord HELP_help[] = {
    {HELP_CAT_MISC, "-?", "user help information, same as -h[elp]"}};
inline constexpr HelpRecord HELP_help_sorted[] = {
    {HELP_CAT_MISC, "-??", "alphabetical sorted user help information"}};
// From here on the labels are plain command line arguments, not options, and so carry no leading
// '-'.
inline constexpr HelpRecord HELP_cmdfile[] = {
    {HELP_CAT_MISC, "cmdfile", "file(s) with (additional) command line options"}};
inline constexpr HelpRecord HELP_file[] = {
    {HELP_CAT_MISC, "[+]file", "source file(s), '+' searches also subdirectories for given file"}};
inline constexpr HelpRecord HELP_filelist[] = {
    {HELP_CAT_MISC, "filelist", "file(s) with list of source file(s), wildcards accepted"}};
