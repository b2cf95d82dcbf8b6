// The overwrite question for an output file named with -o: a key on the console, or a line of
// standard input when there is no terminal (end of input answers N, so nothing ever blocks).
#include "common/prompt.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <strings.h>

#include "common/messages.h"
#include "common/paths.h"
#include "platform/fs.h"
#include "platform/terminal.h"

namespace {

// The answer Y or N from the console: keys are read until one of them is typed.
char answer_from_console()
{
    for (;;) {
        term_flush_input();
        int key = term_read_key();
        if (key < 0) return 'N';
        int up = std::toupper(key & 0xFF);
        if (up == 'Y' || up == 'N') return static_cast<char>(up);
    }
}

// The answer from standard input: the first non-blank character of each line until it is Y or N;
// end of input (or an unreadable input) is N.
char answer_from_input()
{
    for (;;) {
        int c;
        do c = std::getchar();
        while (c == ' ' || c == '\t');
        if (c == EOF) return 'N';
        int up = std::toupper(c);
        while (c != '\n' && c != EOF) c = std::getchar();
        if (up == 'Y' || up == 'N') return static_cast<char>(up);
        if (c == EOF) return 'N';
    }
}

} // namespace

// Asks whether the existing file NAME may be overwritten and echoes the answer, Y or N.
static char ask_overwrite(const std::string& name)
{
    bool console = term_interactive();
    char answer;
    {
        // On the console raw mode starts before the question, so no early key is echoed.
        std::optional<TermRawMode> raw;
        if (console) raw.emplace();
        msg_print_err("output file %s exists - overwrite? [Y/N] ", name.c_str());
        answer = console ? answer_from_console() : answer_from_input();
    }
    msg_print_err("%c", answer);
    return answer;
}

static bool is_default_name(const std::string& name, const std::string& default_name)
{
    std::string file, ext;
    path_split(name, nullptr, nullptr, &file, &ext);
    file += ext;
    return strcasecmp(file.c_str(), default_name.c_str()) == 0;
}

bool out_confirm_file(const std::string& name, const std::string& default_name)
{
    FsStat st;
    if (!fs_stat(name, &st)) return true;
    if (is_default_name(name, default_name)) return true;

    if (st.is_regular) {
        char answer = ask_overwrite(name);
        if (answer == 'N') msg_print_err("\nusing default output file %s", default_name.c_str());
        msg_print_err("\n\n");
        return answer == 'Y';
    }
    if (st.is_dir) {
        msg_print_err("output file %s is a directory name, using default output file\n", name.c_str());
        return false;
    }
    // A device, a pipe or the like is no file to overwrite: it is written directly, and a write
    // that fails there (a full device) ends the run with the disk-full stop like any other.
    return true;
}

bool out_confirm_fallback(const std::string& name, const std::string& default_name)
{
    FsStat st;
    if (!fs_stat(name, &st) || !st.is_regular || !is_default_name(name, default_name)) return true;
    char answer = ask_overwrite(name);
    if (answer == 'N') msg_print_err("\nno list file will be written (%s is kept)", name.c_str());
    msg_print_err("\n\n");
    return answer == 'Y';
}
