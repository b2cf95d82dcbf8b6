// The command line of the GNU-derived preprocessor: options chosen by their second character,
// the input and output names.
#include <cstring>

#include "input/gnucpp/gcpp_internal.h"
#include "input/gnucpp/gcpp_options.h"

namespace {

// The operand that follows the option at i, or null when the option is the last argument.
char* next_arg(int argc, char** argv, int& i) { return i + 1 < argc ? argv[++i] : nullptr; }

bool is(const char* arg, const char* text) { return std::strcmp(arg, text) == 0; }

// Adds one directory at the tail of the chain that -iwithprefix and -idirafter share, so both
// kinds are kept in command-line order. A null dir leaves the chain as it was. The tail pointer is
// read only once the head is set.
void append_after(GcppIncludeDir* dir)
{
    if (!dir) return;
    if (!g_gcpp_after_include) g_gcpp_after_include = dir;
    else g_gcpp_last_after_include->next = dir;
    g_gcpp_last_after_include = dir;
}

// Sets all five flags together, so a later -lang option replaces an earlier one completely, and
// also what "-+" had set before it.
void lang(bool cplusplus, bool comments, bool objc, bool c89, bool assembler)
{
    g_gcpp_opt.cplusplus = cplusplus;
    g_gcpp_opt.cplusplus_comments = comments;
    g_gcpp_opt.objc = objc;
    g_gcpp_opt.c89 = c89;
    g_gcpp_opt.lang_asm = assembler;
}

// The file-name arguments and the "-" and "-o" options that name the same two files.
struct FileNames {
    // A null in_fname means that no input has been named yet. The empty string means standard
    // input and counts as named, so in "- out.i" the plain name becomes the output.
    GcppParsedArgs parsed{nullptr};
    // Null when no output was named, "" for standard output.
    const char* out_fname = nullptr;
    bool out_given = false;
    int dashes = 0;

    // An argument that is no option: the input, then the output; a third is a usage error.
    void name(char* arg, char** argv)
    {
        if (!parsed.in_fname) {
            parsed.in_fname = arg;
        } else if (!out_given) {
            out_fname = arg;
            out_given = true;
        } else {
            // Also reached when -o has named the output: "-o out a b" takes a as the input and
            // fails at b.
            gcpp_fatal("Usage: %s [switches] input output", argv[0]);
        }
    }
    // "-" alone: standard input, then standard output.
    void dash(const char* arg)
    {
        if (++dashes == 1) {
            parsed.in_fname = "";
        } else if (dashes == 2) {
            out_fname = "";
            out_given = true;
        } else {
            gcpp_fatal("Invalid option `%s'", arg);
        }
    }
    // The name is the next argument; letters joined to the "o" are not read. An output already set
    // by a second plain name or a second "-" counts as a first -o and is fatal too.
    void output(int argc, char** argv, int& i)
    {
        if (out_given) gcpp_fatal("Output filename specified twice");
        char* name = next_arg(argc, argv, i);
        if (!name) gcpp_fatal("Filename missing after -o option");
        // "-" becomes the same empty-string mark that dash() stores for standard output.
        out_fname = is(name, "-") ? "" : name;
        out_given = true;
    }
};

// -A: an assertion to make at start-up; "-A-" forgets every -D and -A given before it.
void assertion_option(int argc, char** argv, int& i)
{
    // next_arg moves i, so the index used below is the operand's own: "-Afoo" at 3 fills slot 3,
    // "-A foo" at 3 and 4 fills slot 4. No two options share a slot, and slot order is
    // command-line order. The pending arrays need room for every index below argc.
    char* text = argv[i][2] ? argv[i] + 2 : next_arg(argc, argv, i);
    if (!text) gcpp_fatal("Assertion missing after -A option");
    if (is(text, "-")) {
        // One loop serves both arrays because they are indexed by argument position. Pending -U,
        // -include and -imacros entries stay, and so do definitions given after this option.
        for (int j = 0; j < i; ++j) g_gcpp_pend_defs[j] = g_gcpp_pend_assertions[j] = nullptr;
        g_gcpp_opt.inhibit_predefs = 1;
    } else {
        g_gcpp_pend_assertions[i] = text;
        g_gcpp_pend_assertion_options[i] = const_cast<char*>("-A");
    }
}

// -I: a directory for the search list; "-I-" (the first time) makes the directories so far serve
// "..." names only and stops the current file's directory from being searched.
void include_dir_option(int argc, char** argv, int& i)
{
    const char* arg = argv[i];
    // Only the joined form is special; with "-I -" the dash is taken as a directory name.
    if (is(arg + 2, "-")) {
        if (!g_gcpp_opt.ignore_srcdir) {
            g_gcpp_opt.ignore_srcdir = 1;
            g_gcpp_first_bracket_include = nullptr;
        }
        return;
    }
    // A missing operand is not fatal here, unlike with -D: the null name goes on to
    // gcpp_new_include_prefix.
    const char* name = arg[2] ? arg + 2 : next_arg(argc, argv, i);
    GcppIncludeDir* dir = gcpp_new_include_prefix(g_gcpp_last_include, "", name);
    // The same node is passed as first and last, since the chain being added is one directory
    // long.
    gcpp_append_include_chain(dir, dir);
}

// -W words; an unknown one has no effect.
void warning_option(const char* arg)
{
    // Whole words are compared and the last setting wins: "-Wall -Wno-comment" leaves the trigraph
    // warning on and the comment warning off. -Wall touches just those two flags; the others must
    // be asked for by name.
    if (is(arg, "-Wtrigraphs")) g_gcpp_opt.warn_trigraphs = 1;
    else if (is(arg, "-Wno-trigraphs")) g_gcpp_opt.warn_trigraphs = 0;
    else if (is(arg, "-Wcomment") || is(arg, "-Wcomments")) g_gcpp_opt.warn_comments = 1;
    else if (is(arg, "-Wno-comment") || is(arg, "-Wno-comments")) g_gcpp_opt.warn_comments = 0;
    else if (is(arg, "-Wtraditional")) g_gcpp_opt.warn_traditional = 1;
    else if (is(arg, "-Wno-traditional")) g_gcpp_opt.warn_traditional = 0;
    else if (is(arg, "-Wundef")) g_gcpp_opt.warn_undef = 1;
    else if (is(arg, "-Wno-undef")) g_gcpp_opt.warn_undef = 0;
    else if (is(arg, "-Wimport")) g_gcpp_opt.warn_import = 1;
    else if (is(arg, "-Wno-import")) g_gcpp_opt.warn_import = 0;
    else if (is(arg, "-Werror")) g_gcpp_opt.warnings_are_errors = 1;
    else if (is(arg, "-Wno-error")) g_gcpp_opt.warnings_are_errors = 0;
    else if (is(arg, "-Wall")) g_gcpp_opt.warn_trigraphs = g_gcpp_opt.warn_comments = 1;
}

// -d letters: the last of D, M and N chooses the dump; M also suppresses the text for good.
void dump_option(const char* arg)
{
    for (const char* p = arg + 2; *p; ++p) {
        if (*p == 'D') {
            g_gcpp_opt.dump_macros = GCPP_DUMP_DEFINITIONS;
        } else if (*p == 'M') {
            g_gcpp_opt.dump_macros = GCPP_DUMP_ONLY;
            // Nothing in this loop clears the flag again: "-dMD" ends with GCPP_DUMP_DEFINITIONS
            // and no_output still 1.
            g_gcpp_opt.no_output = 1;
        } else if (*p == 'N') {
            g_gcpp_opt.dump_macros = GCPP_DUMP_NAMES;
        }
    }
}

// The options that begin with -i; any other text has no effect.
void i_option(int argc, char** argv, int& i)
{
    // A word that matches no branch does not consume an operand, so in "-ifoo bar" the main loop
    // then takes bar as a file name.
    const char* arg = argv[i];
    if (is(arg, "-include")) {
        char* name = next_arg(argc, argv, i);
        if (!name) gcpp_fatal("Filename missing after `-include' option");
        // Rewrites the argument's own text in place, which works because the result is never
        // longer: "./a//b.h" becomes "a/b.h".
        gcpp_simplify_filename(name);
        g_gcpp_pend_includes[i] = name;
    } else if (is(arg, "-imacros")) {
        char* name = next_arg(argc, argv, i);
        if (!name) gcpp_fatal("Filename missing after `-imacros' option");
        gcpp_simplify_filename(name);
        g_gcpp_pend_files[i] = name;
    } else if (is(arg, "-iprefix")) {
        char* name = next_arg(argc, argv, i);
        if (!name) gcpp_fatal("Filename missing after `-iprefix' option");
        // Keeps a pointer into argv, not a copy. The prefix applies to the -iwithprefix and
        // -iwithprefixbefore options that come after it; earlier ones were already built with the
        // previous prefix, or with "".
        g_gcpp_include_prefix = name;
    } else if (is(arg, "-ifoutput")) {
        g_gcpp_opt.ifoutput = 1;
    } else if (is(arg, "-isystem")) {
        GcppIncludeDir* dir = gcpp_new_include_prefix(g_gcpp_last_before_system, "", next_arg(argc, argv, i));
        // These directories form a chain of their own, linked in the same way as in append_after.
        // The null test must come first because the flag is written through dir.
        if (dir) {
            dir->c_system_include_path = 1;
            if (!g_gcpp_before_system) g_gcpp_before_system = dir;
            else g_gcpp_last_before_system->next = dir;
            g_gcpp_last_before_system = dir;
        }
    } else if (is(arg, "-iwithprefix")) {
        const char* prefix = g_gcpp_include_prefix ? g_gcpp_include_prefix : "";
        append_after(gcpp_new_include_prefix(g_gcpp_last_after_include, prefix, next_arg(argc, argv, i)));
    } else if (is(arg, "-iwithprefixbefore")) {
        // Differs from -iwithprefix in the chain: the directory joins the main list that -I fills.
        const char* prefix = g_gcpp_include_prefix ? g_gcpp_include_prefix : "";
        GcppIncludeDir* dir = gcpp_new_include_prefix(g_gcpp_last_include, prefix, next_arg(argc, argv, i));
        gcpp_append_include_chain(dir, dir);
    } else if (is(arg, "-idirafter")) {
        append_after(gcpp_new_include_prefix(g_gcpp_last_after_include, "", next_arg(argc, argv, i)));
    }
}

// The options that begin with -l: the languages and -lint.
void l_option(const char* arg)
{
    // -lang-c89 is the one language that turns `//` comments off and the c89 rules on.
    if (is(arg, "-lang-c")) lang(false, true, false, false, false);
    else if (is(arg, "-lang-c89")) lang(false, false, false, true, false);
    else if (is(arg, "-lang-c++")) lang(true, true, false, false, false);
    else if (is(arg, "-lang-objc")) lang(false, true, true, false, false);
    else if (is(arg, "-lang-objc++")) lang(true, true, true, false, false);
    else if (is(arg, "-lang-asm")) lang(false, true, false, false, true);
    else if (is(arg, "-lint")) g_gcpp_opt.lint = 1;
}

// The options that begin with -p: -pedantic, -pedantic-errors and the -pcp stream.
void p_option(int argc, char** argv, int& i)
{
    const char* arg = argv[i];
    if (is(arg, "-pedantic")) {
        g_gcpp_opt.pedantic = 1;
    } else if (is(arg, "-pedantic-errors")) {
        g_gcpp_opt.pedantic = 1;
        g_gcpp_opt.pedantic_errors = 1;
    } else if (is(arg, "-pcp")) {
        char* name = next_arg(argc, argv, i);
        if (!name) gcpp_fatal("Filename missing after -pcp option");
        if (is(name, "-")) {
            g_gcpp_pcp_outfile = stdout;
        } else {
            // The file is opened during parsing, so it is created or emptied even if a later
            // argument turns out to be fatal.
            g_gcpp_pcp_outfile = std::fopen(name, "w");
            gcpp_note_written(name);
            if (!g_gcpp_pcp_outfile) gcpp_pfatal_with_name(name);
        }
    }
}

// -D, -U: a pending definition or undefinition; the joined "-D__8P3__" switches the 8.3 retry
// of include names on instead.
void define_option(int argc, char** argv, int& i)
{
    // The whole argument must match: "-D __8P3__" and "-D__8P3__=1" are ordinary definitions.
    if (is(argv[i], "-D__8P3__")) {
        g_gcpp_opt.quote_8p3 = 1;
        return;
    }
    char* text = argv[i][2] ? argv[i] + 2 : next_arg(argc, argv, i);
    if (!text) gcpp_fatal("Macro name missing after -D option");
    g_gcpp_pend_defs[i] = text;
}

// Undefinitions have their own array but use the same argument index as -D, so the relative order
// of the two can still be told from the slots.
void undef_option(int argc, char** argv, int& i)
{
    char* text = argv[i][2] ? argv[i] + 2 : next_arg(argc, argv, i);
    if (!text) gcpp_fatal("Macro name missing after -U option");
    g_gcpp_pend_undefs[i] = text;
}

}  // namespace

// Walks the arguments once. Handlers that take an operand advance i through the reference, and the
// loop's own step then passes it. Flags are only changed where an option asks for it, so
// g_gcpp_opt must hold its defaults before the call. The input name is returned, while the output
// name goes to a global.
GcppParsedArgs gcpp_parse_options(int argc, char** argv)
{
    FileNames files;
    for (int i = 1; i < argc; ++i) {
        char* arg = argv[i];
        // Null entries are skipped here, but an empty argument counts as a file name.
        if (!arg) continue;
        if (arg[0] != '-') {
            files.name(arg, argv);
            continue;
        }
        // Cases that do not look at the rest of the argument accept any ending, so "-undef" acts
        // as "-u".
        switch (arg[1]) {
        case 0: files.dash(arg); break;
        case '$': g_gcpp_opt.dollars_in_ident = 0; break;
        case '+':
            g_gcpp_opt.cplusplus = 1;
            g_gcpp_opt.cplusplus_comments = 1;
            break;
        case 'A': assertion_option(argc, argv, i); break;
        case 'C': g_gcpp_opt.put_out_comments = 1; break;
        case 'D': define_option(argc, argv, i); break;
        // Accepted without effect.
        case 'E': break;
        case 'H': g_gcpp_opt.print_include_names = 1; break;
        case 'I': include_dir_option(argc, argv, i); break;
        case 'M': g_gcpp_opt.missing_include_warn = 1; break;
        case 'P': g_gcpp_opt.no_line_directives = 1; break;
        case 'U': undef_option(argc, argv, i); break;
        case 'W': warning_option(arg); break;
        case 'd': dump_option(arg); break;
        case 'g':
            if (is(arg, "-g3")) g_gcpp_opt.debug_output = 1;
            break;
        case 'i': i_option(argc, argv, i); break;
        case 'l': l_option(arg); break;
        case 'n':
            if (is(arg, "-nostdinc")) g_gcpp_opt.no_standard_includes = 1;
            else if (is(arg, "-nostdinc++")) g_gcpp_opt.no_standard_cplusplus_includes = 1;
            else if (is(arg, "-noprecomp")) g_gcpp_opt.no_precomp = 1;
            break;
        case 'o': files.output(argc, argv, i); break;
        case 'p': p_option(argc, argv, i); break;
        case 't':
            if (is(arg, "-traditional")) {
                g_gcpp_opt.traditional = 1;
                // Order matters: a later -lang-c or "-+" turns `//` comments back on, while one
                // given earlier is overridden here.
                g_gcpp_opt.cplusplus_comments = 0;
            } else if (is(arg, "-trigraphs")) {
                // The flag is inverted: clearing it is what enables trigraphs.
                g_gcpp_opt.no_trigraphs = 0;
            }
            break;
        case 'u': g_gcpp_opt.inhibit_predefs = 1; break;
        case 'v':
            print_to_stream(stderr, "GNU CPP version %s (80386, BSD syntax)\n", "2.7-B19");
            g_gcpp_opt.verbose = 1;
            break;
        case 'w': g_gcpp_opt.inhibit_warnings = 1; break;
        // Only an unknown second character is fatal; unknown words under a known letter, such as
        // "-nofoo", pass silently.
        default: gcpp_fatal("Invalid option `%s'", arg);
        }
    }
    g_gcpp_out_fname = files.out_fname;
    return files.parsed;
}
