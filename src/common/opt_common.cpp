// Option handlers whose meaning does not depend on the program: what they name comes from the
// program's identity texts and option bits.
#include "common/opt_common.h"

#include <cctype>

#include "common/include.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/prompt.h"
#include "platform/fs.h"

bool opt_starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string opt_rest_after(const std::string& text, std::size_t n)
{
    return n < text.size() ? text.substr(n) : std::string();
}

bool opt_read_list(const char* label, const std::string& name, CmdStreamHandler handler)
{
    std::string no_name = format("error option '-%s': no listfile specified\n", label);
    std::string cannot_open = format("error option '-%s': can't open listfile %%s\n", label);
    return cmd_read_file_with(name, handler, no_name.c_str(), cannot_open.c_str());
}

void opt_set_db_base(std::string& base, const std::string& arg)
{
    if (arg.empty()) {
        base = "JOL";
        return;
    }
    base = arg;
    if (base.back() == '\\' || base.back() == '/')
        base += "JOL";
}

std::uint32_t opt_read_decimal(std::string_view text, std::uint32_t limit)
{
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

void opt_include_dirs_from_env(const char* name, bool prepend, bool warn)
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

void opt_open_log(const std::string& text)
{
    if (g_log_fp)
        return;
    bool append = text.size() > 1 && text[1] == 'L';
    std::size_t after = append ? 2 : 1;
    bool echo = text.size() > after && text[after] == '+';
    std::string log_name = g_program_name + ".LOG";
    FILE* fp = std::fopen(log_name.c_str(), append ? "a" : "w");
    if (!fp) {
        msg_option_error("'-L': cannot open logging file, write to screen");
        return;
    }
    g_log_fp = fp;
    if (echo)
        g_log_echo = 1;
    log_print("%s\n\n", g_banner.c_str());
    msg_print_err("%s screen output to file '%s'\n", append ? "appending" : "writing",
                  log_name.c_str());
}

void opt_warning_level(const std::string& rest)
{
    if (rest.empty()) {
        g_warn_mask = 0;
        msg_option_error("'-W': no warninglevel specified (level = 0...%u)", 6u);
    } else if (rest[0] >= '0' && rest[0] <= '6') {
        g_warn_mask = (1u << (rest[0] - '0')) - 1u;
    } else {
        g_warn_mask = 0;
        msg_option_error("'-W': illegal warninglevel (level = 0...%u)", 6u);
    }
}

void opt_work_dir(const std::string& dir)
{
    if (dir.empty())
        return;
    // A directory that cannot be entered is said: the run would otherwise read and write its
    // files in another place than the user asked for.
    if (change_directory(dir) != 0) {
        msg_option_error("'-WD=': cannot change to directory %s", dir.c_str());
        return;
    }
    g_work_dir = dir;
}

void opt_output_file(const std::string& arg)
{
    std::string default_name = g_program_name + ".LST";
    if (arg.empty()) {
        msg_option_error("'-o': no filename given, write to default file");
        g_output_file = default_name;
    } else if (out_confirm_file(arg, default_name)) {
        g_output_file = arg;
    }
}

void opt_cpp_out_dir(const std::string& arg)
{
    if (arg.empty()) {
        msg_option_error("'-v': no path given");
        g_cpp_out_dir.clear();
    } else if (fs_is_dir(arg)) {
        g_cpp_out_dir = arg;
    } else {
        msg_option_error("'-v': illegal path %s", arg.c_str());
    }
}

void opt_nesting_limit(const std::string& arg)
{
    if (arg.empty() || !std::isdigit(static_cast<unsigned char>(arg[0])))
        return;
    std::uint32_t n = opt_read_decimal(arg, 9999);
    g_max_nest = n >= 9999 ? 9998 : n >= 1 ? n - 1 : 0;
}

void opt_graph_file(const std::string& arg, const OptBit& on, const OptBit* plus, const OptBit* star,
                    std::string& file, const std::string& default_name)
{
    opt_set(on);
    if (arg.empty())
        file = default_name;
    else if (plus && arg[0] == '+')
        opt_set(*plus);
    else if (star && arg[0] == '*')
        opt_set(*star);
    else
        file = arg;
}
