// Option handlers whose meaning does not depend on the program: what they name comes from the
// program's identity texts and option bits.
#include "common/opt_common.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "common/boxes.h"
#include "common/increc.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/prompt.h"
#include "platform/fs.h"
#include "platform/sysinclude.h"

// Turns the text of one command-line option, without its leading dash, into global settings:
// option bits, file names, include folders and limits. opt_parse_common picks the handler by the
// first letter, and a handler tests its longer keywords before the shorter or free-form readings
// of the same letter. Characters that a handler does not use go to opt_rest_ignored as a warning,
// a refused argument goes to msg_option_error, and an unknown letter ends the run through
// opt_illegal. opt_start_values has to run before the first option, since it resets the flag
// words. The log is only held in memory here and is written to its file later.
bool opt_starts_with(std::string_view text, std::string_view prefix)
{
    // substr cuts at the end of TEXT, so a text shorter than PREFIX compares unequal and nothing
    // past its end is read.
    return text.substr(0, prefix.size()) == prefix;
}

std::string opt_rest_after(const std::string& text, std::size_t n)
{
    // The test keeps substr from throwing when N lies beyond the end; N equal to the length gives
    // an empty rest too.
    return n < text.size() ? text.substr(n) : std::string();
}

bool opt_read_list(const char* label, const std::string& name, CmdStreamHandler handler)
{
    std::string no_name = format("error option '-%s': no listfile specified\n", label);
    // The doubled percent sign survives this first formatting as %s, so the text handed on is
    // itself a format that still takes the file name. LABEL therefore must not contain a percent
    // sign.
    std::string cannot_open = format("error option '-%s': can't open listfile %%s\n", label);
    return cmd_read_file_with(name, handler, no_name.c_str(), cannot_open.c_str());
}

// A database base name of -G / -g: "JOL" for an empty argument, else the argument, with "JOL"
// appended when it ends in a separator.
static void opt_set_db_base(std::string& base, const std::string& arg)
{
    if (arg.empty()) {
        base = "JOL";
        return;
    }
    base = arg;
    // The empty argument has returned above, so back() has a character to read. "db/" becomes
    // "db/JOL", while "db" stays as it is.
    if (base.back() == '\\' || base.back() == '/')
        base += "JOL";
}

// Reads the leading digits and stops at the first other character; no digits give 0. A value above
// LIMIT gives LIMIT: with 9999, "12ab" reads as 12 and "12345" as 9999.
std::uint32_t opt_read_decimal(std::string_view text, std::uint32_t limit)
{
    // N never exceeds LIMIT before the next digit is added, so 64 bits hold ten times the largest
    // 32-bit limit plus 9 without wrapping.
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + static_cast<unsigned>(c - '0');
        if (n > limit)
            return limit;
    }
    return static_cast<std::uint32_t>(n);
}

// The end of the digits that stand in TEXT from FROM on: what opt_read_decimal read there.
static std::size_t digits_end(const std::string& text, std::size_t from)
{
    // Passes over digits even where opt_read_decimal stopped early at its limit, so the tail of a
    // too large number is not reported as ignored text. The cast keeps negative char values out of
    // isdigit.
    while (from < text.size() && std::isdigit(static_cast<unsigned char>(text[from])))
        ++from;
    return from;
}

// The entries of environment variable NAME added to the include directories (prepended or
// appended); a missing variable is warned only with WARN.
static void opt_include_dirs_from_env(const char* name, bool prepend, bool warn)
{
    env_split_options(
        name, nullptr,
        [prepend](const std::string& dir) {
            if (prepend)
                incdir_prepend(dir.c_str());
            else
                incdir_append(dir.c_str());
        },
        warn);
}

// The entries of INCLUDE appended to the include folders; when INCLUDE is unset (as usual on
// Linux), the system compiler's standard include folders in its search order.
static void opt_include_dirs_default()
{
    // A variable that is set but empty counts as set, so the system folders are not added then.
    if (std::getenv("INCLUDE")) {
        opt_include_dirs_from_env("INCLUDE", false, false);
        return;
    }
    for (const std::string& dir : sys_include_dirs())
        incdir_append(dir.c_str());
}

// Whether the log PATH could be opened for writing, found without opening it: an existing file
// that may be written, or a new name in a folder that takes files.
static bool log_may_be_written(const std::string& path)
{
    if (fs_exists(path)) return !fs_is_dir(path) && ::access(path.c_str(), W_OK) == 0;
    std::size_t slash = path.rfind('/');
    // The slash stays in the folder name, so "/X.LOG" gives "/" and not an empty path. A name
    // without a slash is looked for in the current folder.
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // Creating a file takes both write and search permission on its folder.
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// TEXT is the option with its letter: a second 'L' asks for appending, and a '+' after that for
// echo. "LL+x" appends with echo and has its 'x' reported as ignored.
void opt_open_log(const std::string& text)
{
    // The first log wins: while one is open or held, a further log option is passed over whole,
    // its '+' included.
    if (g_log_fp)
        return;
    bool append = text.size() > 1 && text[1] == 'L';
    std::size_t after = append ? 2 : 1;
    bool echo = text.size() > after && text[after] == '+';
    // No log is held yet at this point, so this warning reaches the screen only.
    opt_rest_ignored(text, after + (echo ? 1 : 0));
    std::string log_name = g_program_name + ".LOG";
    // The file itself is opened once the outputs are known not to clash: a refused run must not
    // have replaced it. Its name is kept absolute, as -WD= may change the directory after it.
    std::string path = fs_absolute(log_name);
    // The permission test comes first, so log_hold is not called for a path that cannot be
    // written. Once it succeeds g_log_fp is set, and the messages below already land in the held
    // text.
    if (!log_may_be_written(path) || !log_hold(path, append)) {
        msg_option_error("'-L': cannot open logging file, write to screen");
        note_output_failed();
        return;
    }
    // Set only after the log is held, so a failed log option leaves the echo setting alone.
    if (echo)
        g_log_echo = 1;
    // log_print writes to the log alone and does not add to the unseen results, so the banner is
    // not shown on the screen if the log is dropped later.
    log_print("%s\n\n", g_banner.c_str());
    msg_print_err("%s screen output to file '%s'\n", append ? "appending" : "writing",
                  log_name.c_str());
}

// -W: TEXT is the rest after 'W'.
static void opt_warning_level(const std::string& rest)
{
    if (rest.empty()) {
        g_warn_mask = 0;
        msg_option_error("'-W': no warninglevel specified (level = 0...%u)", 6u);
    } else if (rest[0] >= '0' && rest[0] <= '6') {
        // Level n sets the n lowest bits: 0 gives 0, 3 gives 7 and 6 gives 63.
        g_warn_mask = (1u << (rest[0] - '0')) - 1u;
        // The letter is put back in front, so the count of 2 covers the letter and its digit.
        opt_rest_ignored("W" + rest, 2);
    } else {
        g_warn_mask = 0;
        msg_option_error("'-W': illegal warninglevel (level = 0...%u)", 6u);
    }
}

// -WD=: changes into DIR at once and keeps it in g_work_dir for main to change back.
static void opt_work_dir(const std::string& dir)
{
    if (dir.empty()) {
        opt_ignored("WD=");
        return;
    }
    // A directory that cannot be entered is said: the run would otherwise read and write its
    // files in another place than the user asked for.
    if (change_directory(dir) != 0) {
        msg_option_error("'-WD=': cannot change to directory %s", dir.c_str());
        return;
    }
    // Reached only after the change succeeded; a refused directory leaves the former value.
    g_work_dir = dir;
}

// Settles the list file's name. An accepted name or an empty argument clears an earlier refusal,
// so a later option can restore the list file.
void opt_output_file(const std::string& arg)
{
    std::string default_name = g_program_name + ".LST";
    if (arg.empty()) {
        msg_option_error("'-o': no filename given, write to default file");
        g_output_file = default_name;
        g_list_refused = 0;
    } else if (out_confirm_file(arg, default_name)) {
        g_output_file = arg;
        g_list_refused = 0;
    } else if (!g_list_refused && !out_confirm_fallback(g_output_file, default_name)) {
        g_list_refused = 1;
    }
}

// -v: the directory of the preprocessor output file.
static void opt_cpp_out_dir(const std::string& arg)
{
    if (arg.empty()) {
        msg_option_error("'-v': no path given");
        g_cpp_out_dir.clear();
    } else if (fs_is_dir(arg)) {
        g_cpp_out_dir = arg;
    } else {
        // An illegal path keeps the directory set before, unlike the empty argument, which clears
        // it.
        msg_option_error("'-v': illegal path %s", arg.c_str());
    }
}

// -dn: the nesting limit; ignored (with a warning) unless ARG begins with a digit.
static void opt_nesting_limit(const std::string& arg)
{
    const std::string text = "d" + arg;
    if (arg.empty() || !std::isdigit(static_cast<unsigned char>(arg[0]))) {
        opt_ignored(text);
        return;
    }
    std::uint32_t n = opt_read_decimal(arg, 9999);
    // The stored limit is one below the number given: 5 becomes 4, both 0 and 1 become 0, and 9999
    // or more becomes 9998.
    g_max_nest = n >= 9999 ? 9998 : n >= 1 ? n - 1 : 0;
    opt_rest_ignored(text, digits_end(text, 1));
}

// PREFIX is the length of the keyword in TEXT. The rest is empty for the default name, a '+' or
// '*' for a variant, or else the file name itself. A null PLUS or STAR makes that sign an ordinary
// first character of a name.
void opt_graph_file(const std::string& text, std::size_t prefix, const OptBit& on, const OptBit* plus,
                    const OptBit* star, std::string& file, const std::string& default_name)
{
    const std::string arg = opt_rest_after(text, prefix);
    opt_set(on);
    if (arg.empty()) {
        file = default_name;
    } else if (plus && arg[0] == '+') {
        opt_set(*plus);
        opt_rest_ignored(text, prefix + 1);
    } else if (star && arg[0] == '*') {
        opt_set(*star);
        opt_rest_ignored(text, prefix + 1);
    } else {
        file = arg;
    }
}

// Only a warning: it does not go through note_option_refused, as msg_option_error does.
void opt_ignored(const std::string& text)
{
    msg_print("warning option '-%s': ignored (use option -? for help)\n", text.c_str());
}

// USED counts the characters of TEXT that were understood, the option letter included. "Kab" with
// 1 reports 'ab' as ignored and the option as read '-K'. When all was used nothing is printed.
void opt_rest_ignored(const std::string& text, std::size_t used)
{
    if (used >= text.size())
        return;
    msg_print("warning option '-%s': '%s' ignored, read as '-%s'\n", text.c_str(),
              text.c_str() + used, text.substr(0, used).c_str());
}

// The first entry whose word begins TEXT wins, so a word that begins another has to stand after it
// in the table.
bool opt_keyword_bit(const std::string& text, const OptKeywordBit* table, std::size_t count)
{
    for (const OptKeywordBit* k = table; k != table + count; ++k) {
        if (!opt_starts_with(text, k->word)) continue;
        if (k->set)
            opt_set(*k->bit);
        else
            opt_clear(*k->bit);
        opt_rest_ignored(text, std::string_view(k->word).size());
        return true;
    }
    return false;
}

// Does not return: FatalStop unwinds to the caller's recovery point, so nothing after a call to it
// runs.
void opt_illegal(const std::string& text)
{
    if (text.empty())
        msg_print_err("illegal option '' (use option -? for help)\n");
    else
        msg_print_err("illegal option '%c' (use option -? for help)\n",
                      static_cast<unsigned char>(text[0]));
    throw FatalStop{};
}

// -Q and -S: "<LETTER>@file" read with HANDLER, or one name added to LIST; true when the list
// file was read or the name was new. REST is TEXT after its letter.
static bool opt_name_list(char letter, const std::string& text, const std::string& rest,
                   CmdStreamHandler handler, StrList& list)
{
    if (!rest.empty() && rest[0] == '@') {
        const char label[2] = {letter, '\0'};
        return opt_read_list(label, opt_rest_after(text, 2), handler);
    }
    if (rest.empty()) {
        msg_option_error("'-%c': no name specified", letter);
        return false;
    }
    // A name already in the list returns false, so the caller leaves its option bits as they are.
    if (strlist_contains(rest, list))
        return false;
    strlist_append(rest, &list);
    return true;
}

// The variant bit is cleared when CH is missing, so the last use decides: "Zs" followed by "Z"
// leaves the variant off. TEXT must have a single letter before REST for the counts 2 and 1 to
// fit.
void opt_set_with_variant(const OptBit& on, const OptBit& variant, const std::string& text,
                          const std::string& rest, char ch)
{
    opt_set(on);
    const bool with_variant = !rest.empty() && rest[0] == ch;
    if (with_variant)
        opt_set(variant);
    else
        opt_clear(variant);
    opt_rest_ignored(text, with_variant ? 2 : 1);
}

bool opt_limit(const std::string& text, const OptLimit* table, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const OptLimit& l = table[i];
        // The number is read from offset 7, so the keys need seven characters. A key with nothing
        // after it does not match.
        if (!opt_starts_with(text, l.key) || text.size() <= 7)
            continue;
        // With a percent entry, "250" after the key is stored as 100. Text without a leading digit
        // stores 0 and is then reported as ignored.
        std::uint32_t v = opt_read_decimal(std::string_view(text).substr(7), 0xFFFFFFFFu);
        if (l.percent && v > 100)
            v = 100;
        *l.value = v;
        opt_set(opt_limits);
        opt_rest_ignored(text, digits_end(text, 7));
        return true;
    }
    return false;
}

// Clears the three flag words before setting the defaults, so a call after option parsing would
// lose what the options had set.
void opt_start_values()
{
    g_option_flags_a = g_option_flags_b = g_option_flags_c = 0;
    for (const OptBit& b : {opt_x, opt_r, opt_p, opt_s, opt_cpp_keep_comments, opt_cpp_comments,
                            opt_pragma_once, opt_gnu_cpp})
        opt_set(b);
}

namespace {

void option_D(const std::string& text, const std::string& rest, const OptGraphStars& stars)
{
    if (!rest.empty() && rest[0] == '@') {
        opt_read_list("D", opt_rest_after(text, 2), deflist_read_line);
    } else if (opt_starts_with(text, "DOT")) {
        opt_graph_file(text, 3, opt_dot, &opt_dot_plus, stars.dot, g_dot_file,
                       g_program_name + ".DOT");
    } else if (rest.empty()) {
        msg_option_error("'-D': no defines specified");
    } else {
        std::string define = rest;
        deflist_parse_assignment(define);
    }
}

void option_F(const std::string& text)
{
    // FILESDIR has to come before FILES, which is its beginning. The two bits exclude each other,
    // and the later option wins.
    if (opt_starts_with(text, "FILESDIR")) {
        opt_set(opt_files_by_dir);
        opt_clear(opt_files_by_name);
        opt_rest_ignored(text, 8);
    } else if (opt_starts_with(text, "FILES")) {
        opt_set(opt_files_by_name);
        opt_clear(opt_files_by_dir);
        opt_rest_ignored(text, 5);
    } else {
        // Other texts with this letter choose the ASCII frames, so "FILE" does so too and has its
        // "ILE" reported as ignored.
        g_tree_chars = FRAME_CHARS_ASCII;
        g_box_chars = FRAME_CHARS_ASCII;
        opt_rest_ignored(text, 1);
    }
}

void option_H(const std::string& text)
{
    if (!opt_starts_with(text, "HTML")) {
        opt_ignored(text);
        return;
    }
    opt_set(opt_html);
    // HELP and PRE are tested before the path, so a path that begins with either word is not read
    // as one. Plain "HTML" stores an empty path, replacing one given earlier.
    if (opt_starts_with(text, "HTMLHELP")) {
        opt_set(opt_html_help);
        opt_rest_ignored(text, 8);
    } else if (opt_starts_with(text, "HTMLPRE")) {
        g_html_prefix = opt_rest_after(text, 7);
    } else {
        g_html_path = opt_rest_after(text, 4);
    }
}

void option_I(const std::string& text, const std::string& rest)
{
    // Comes first, or "8.3" would be added as an include folder; it returns without switching the
    // include scan on.
    if (opt_starts_with(text, "I8.3")) {
        opt_set(opt_include_8_3);
        opt_rest_ignored(text, 4);
        return;
    }
    opt_set(opt_include_scan);
    if (rest.empty())
        opt_include_dirs_default();
    else if (rest[0] == '*') {
        opt_set(opt_include_star);
        opt_rest_ignored(text, 2);
    }
    else
        incdir_prepend(rest.c_str());
}

void option_d(const std::string& text, const std::string& rest, const OptGraphStars& stars)
{
    // Needs the exact word: "dirstatx" falls through to the nesting limit, which warns and ignores
    // it because no digit follows the 'd'.
    if (text == "dirstat")
        opt_set(opt_dir_stat);
    else if (opt_starts_with(text, "daVinci"))
        opt_graph_file(text, 7, opt_davinci, &opt_davinci_plus, stars.davinci,
                       g_davinci_file, g_program_name + ".daVinci");
    else if (opt_starts_with(text, "dereraz"))
        msg_print("Compilation: %s, %s\n", __DATE__, __TIME__);
    else
        opt_nesting_limit(rest);
}

// -p, -r, -s, -x: the settings they stood for are on by default; each says so and sets them again.
void option_default_again(const std::string& text)
{
    const char letter = text[0];
    msg_print("option -%c is set by default\n", letter);
    opt_rest_ignored(text, 1);
    switch (letter) {
    case 'p':
        opt_set(opt_p);
        break;
    case 'r':
        opt_set(opt_x);
        opt_set(opt_r);
        break;
    case 's':
        opt_set(opt_s);
        break;
    // Stands for 'x', the one letter left, as opt_parse_common sends only p, r, s and x here.
    default:
        opt_set(opt_x);
        break;
    }
}

}  // namespace

// The first letter decides, and case matters. Options served by other functions, such as 'L' by
// opt_open_log, must be taken out by the caller beforehand, since a letter without a case here
// stops the run.
void opt_parse_common(const std::string& text, const OptGraphStars& stars)
{
    if (text.empty())
        opt_illegal(text);
    const char letter = text[0];
    const std::string rest = opt_rest_after(text, 1);
    switch (letter) {
    case 'D':
        option_D(text, rest, stars);
        break;
    case 'E':
        if (rest.empty()) {
            msg_option_error("'-E': no environment variable specified");
        } else {
            opt_set(opt_include_scan);
            opt_include_dirs_from_env(rest.c_str(), true, true);
        }
        break;
    case 'F':
        option_F(text);
        break;
    case 'G':
        if (opt_starts_with(text, "GML")) {
            opt_graph_file(text, 3, opt_gml, &opt_gml_plus, stars.gml, g_gml_file,
                           g_program_name + ".GML");
        } else {
            opt_set(opt_write_db);
            opt_set_db_base(g_db_write_base, rest);
        }
        break;
    case 'H':
        option_H(text);
        break;
    case 'I':
        option_I(text, rest);
        break;
    case 'J':
        g_ident_charset = rest;
        // An empty argument switches the character set off again and leaves its text empty.
        if (rest.empty())
            opt_clear(opt_ident_charset);
        else
            opt_set(opt_ident_charset);
        break;
    case 'K':
        opt_set(opt_keep_cpp_output);
        opt_rest_ignored(text, 1);
        break;
    case 'M':
        opt_set(opt_dependencies);
        opt_rest_ignored(text, 1);
        break;
    case 'P':
        opt_set(opt_preprocess);
        if (rest.empty())
            opt_include_dirs_default();
        else
            opt_include_dirs_from_env(rest.c_str(), true, true);
        break;
    case 'Q':
        // The bit is set only when the list file was read or a new name was added; otherwise it
        // keeps its former state.
        if (opt_name_list('Q', text, rest, list_read_dump_line, g_dump_files))
            opt_set(opt_dump_files);
        break;
    case 'S':
        // A successful search option also switches off three other modes; a refused or repeated
        // name leaves them alone.
        if (opt_name_list('S', text, rest, list_read_search_line, g_search_names)) {
            opt_set(opt_search);
            opt_clear(opt_start_name);
            opt_clear(opt_short_form);
            opt_clear(opt_list_all);
        }
        break;
    case 'W':
        // Tested before the warning level, which would refuse the 'D' as an illegal level and
        // clear the mask.
        if (opt_starts_with(text, "WD="))
            opt_work_dir(opt_rest_after(text, 3));
        else
            opt_warning_level(rest);
        break;
    case 'X':
    case 'Y':
    case 'q':
        // These letters get a message and the run goes on, where the default case would end it.
        msg_print("option -%c is no longer available\n", letter);
        break;
    case 'Z':
        opt_set_with_variant(opt_members, opt_members_sorted, text, rest, 's');
        break;
    case 'd':
        option_d(text, rest, stars);
        break;
    case 'e':
        opt_set(opt_text_files);
        // Only the first character becomes the separator; a bare 'e' keeps the current one, and
        // anything after that character is reported as ignored.
        if (!rest.empty())
            g_field_separator = rest[0];
        opt_rest_ignored(text, rest.empty() ? 1 : 2);
        break;
    case 'g':
        opt_set(opt_read_db);
        opt_set_db_base(g_db_read_base, rest);
        break;
    case 'o':
        opt_output_file(rest);
        break;
    case 'p':
    case 'r':
    case 's':
    case 'x':
        option_default_again(text);
        break;
    case 't':
        // The whole word must match, so "timex" is warned of and ignored.
        if (text == "time")
            opt_set(opt_time);
        else if (text == "touch")
            opt_set(opt_touch);
        else if (text == "tabwarn")
            opt_set(opt_tab_warn);
        else
            opt_ignored(text);
        break;
    case 'v':
        opt_cpp_out_dir(rest);
        break;
    case 'y':
        opt_set(opt_file_xref);
        opt_rest_ignored(text, 1);
        break;
    case 'z':
        opt_set(opt_call_file_ref);
        opt_rest_ignored(text, 1);
        break;
    default:
        opt_illegal(text);
    }
}
