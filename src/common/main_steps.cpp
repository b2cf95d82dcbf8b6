// Steps of the main sequence that both programs share.
#include "common/main_steps.h"

#include <cerrno>
#include <csignal>
#include <new>

#include "common/boxes.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/outfile.h"
#include "common/paths.h"
#include "common/state.h"
#include "platform/exit_signals.h"
#include "platform/fs.h"

std::string main_output_folder_note(const std::string& path, int err)
{
    if (err != ENOENT && err != ENOTDIR) return {};
    std::string drive, dir;
    path_split(path, &drive, &dir, nullptr, nullptr);
    std::string folder = drive + dir;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty() || fs_is_dir(folder)) return {};
    // The cause is the nearest part of the folder's path that is there: a file or a device where
    // a folder should be, or, when that part is a folder, the folder below it that is missing.
    for (std::string part = folder; !part.empty();) {
        if (fs_exists(part)) {
            if (!fs_is_dir(part)) return " (" + part + " is no folder)";
            break;
        }
        std::size_t slash = part.find_last_of('/');
        if (slash == std::string::npos || slash == 0) break;
        part.erase(slash);
    }
    return " (folder " + folder + " does not exist)";
}

void main_report_open_failure(const char* fmt, const std::string& name, const std::string& tried)
{
    const std::string& path = tried.empty() ? name : tried;
    // The probe only names the reason: the older file of that name stays (nothing was written).
    int err = file_probe_failed_open(path, false, errno);
    std::string reason = fs_error_text(err);
    reason.insert(reason.size() - 1, main_output_folder_note(path, err));
    msg_print(fmt, name.c_str(), reason.c_str());
    note_output_failed();
}

bool main_open_list_file(char* buffer, std::size_t size)
{
    errno = 0;
    g_out_list = outfile_open(g_output_file, "w");
    if (!g_out_list) {
        main_report_open_failure("\nerror opening output file %s: %s", g_output_file);
        return false;
    }
    std::setvbuf(g_out_list, buffer, _IOFBF, size);
    return true;
}

void main_close_list_file()
{
    // With -time the runtime lines are added at the very end; the list file takes its name then.
    if (opt_on(opt_time))
        outfile_finish(g_out_list);
    else
        outfile_close(g_out_list);
}

void main_list_file_head()
{
    msg_print_err("\n");
    box_print_banner(g_out_list);
    box_print_creation_date();
}

// The rate after the preprocessing and analysis lines, when there is one to give.
static void print_rate(FILE* stream, std::uint32_t ms)
{
    if (g_total_lines == 0 || g_total_bytes == 0 || ms == 0) return;
    unsigned long lines = static_cast<unsigned long>(static_cast<double>(g_total_lines) / ms * 1000.0);
    unsigned long bytes = static_cast<unsigned long>(static_cast<double>(g_total_bytes) / ms * 1000.0);
    print_screen_and(stream, "  [%lu lines/s, %lu bytes/s]", lines, bytes);
}

// The -time report: on the screen, and appended to the list file LIST_NAME when this run wrote
// one (LIST_NAME not empty and NO_OUTPUT off).
static void print_runtime(const std::string& list_name, bool no_output)
{
    FILE* stream = nullptr;
    // The list file still waits under its temporary name for these lines.
    if (!list_name.empty() && !no_output) stream = std::fopen(outfile_pending_name(list_name).c_str(), "a");
    print_screen_and(stream, "\nRuntime information [min:sec.msec]");
    time_print(stream, "preprocessing", static_cast<std::int32_t>(g_time_preprocessing));
    print_rate(stream, g_time_preprocessing);
    time_print(stream, "analysis", static_cast<std::int32_t>(g_time_analysis));
    print_rate(stream, g_time_analysis);
    time_print(stream, "output", static_cast<std::int32_t>(g_time_output));
    time_print(stream, "database read", static_cast<std::int32_t>(g_time_db_read));
    time_print(stream, "database write", static_cast<std::int32_t>(g_time_db_write));
    time_print(stream, "misc.", static_cast<std::int32_t>(g_time_misc));
    std::uint32_t total = g_time_preprocessing + g_time_analysis + g_time_output + g_time_db_read +
                          g_time_db_write + g_time_misc;
    time_print(stream, "total run", static_cast<std::int32_t>(total));
    print_screen_and(stream, "\n");
    if (stream) fclose_checked(stream);
}

void main_warn_option_ignored(const char* option, const char* reason)
{
    msg_print("warning option '-%s': ignored, %s\n", option, reason);
}

void main_warn_pages_without_output()
{
    if (!opt_on(opt_no_output)) return;
    if (opt_on(opt_html)) main_warn_option_ignored("HTML", "the HTML pages are not written with option -N");
    if (opt_on(opt_rtf)) main_warn_option_ignored("RTF", "the RTF file is not written with option -N");
}

void main_settle_list_file()
{
    if (!g_list_refused || opt_on(opt_no_output)) return;
    opt_set(opt_no_output);
    note_output_failed();
}

static void note_fatal_stop()
{
    g_exit_code = 1;
    g_fatal_stop = 1;
}

// Changes back into g_start_dir when -WD= moved the run, and forgets both directories.
static void restore_start_dir()
{
    if (!g_work_dir.empty()) change_directory(g_start_dir);
    g_start_dir.clear();
    g_work_dir.clear();
}

// The clean-up of every way out; a fatal stop in it ends the run as a fatal stop, and what it
// left unfinished never takes the name of an older output.
static void common_exit(void (*free_state)())
{
    // What the run asked for, taken before the program's clean-up resets its state.
    const bool want_time = opt_on(opt_time), no_output = opt_on(opt_no_output);
    const std::string list_name = g_list_name_copy;
    try {
        // A run that stopped before its outputs were compared (a help request, an illegal
        // option) still writes the log it was asked for.
        log_release();
        free_state();
    } catch (const FatalStop&) {
        note_fatal_stop();
    }
    g_time_misc += clock_lap_ms();
    try {
        if (!g_fatal_stop && want_time) print_runtime(list_name, no_output);
        // The list file waits for the runtime lines; without them it is complete as it is.
        if (!g_fatal_stop) outfile_commit({list_name});
    } catch (const FatalStop&) {
        note_fatal_stop();
    }
    outfile_discard_all();
    restore_start_dir();
    tz_restore_original();
}

int main_run(int argc, char** argv, void (*run)(int, char**), void (*free_state)())
{
    g_work_dir.clear();
    g_list_name_copy.clear();
    g_exit_code = 0;
    g_fatal_stop = 0;
    g_first_file = 1;
    g_start_dir = current_directory();
    // A file-size limit must end in the disk-full stop, not kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    sig_install_exit_handlers();
    msg_buffer_stdout();
    try {
        tz_force_gmt(true);
        g_time_misc = 0xFFFFFFFFu;
        g_time_misc = clock_lap_ms();
        run(argc, argv);
    } catch (const FatalStop&) {
        note_fatal_stop();
    } catch (const FileStop&) {
        note_fatal_stop();
    } catch (const std::bad_alloc&) {
        msg_out_of_memory();
        note_fatal_stop();
    }
    common_exit(free_state);
    return g_exit_code;
}
