// Diagnostics of the GNU-derived preprocessor in its own "%s:%d: " form, with the
// "In file included from" lines, and the routines that end a run.
#include <cerrno>
#include <cstring>
#include <string>

#include "input/gnucpp/gcpp_internal.h"

// Formats diagnostics, writes them to stderr and keeps the error count. The public functions wrap
// their variable arguments and hand them to v_error_with_line or v_warning_with_line, which first
// print the include chain if the input stack has changed since it was last shown. Pedantic
// diagnostics choose between the two by pedantic_errors. Fatal routines print under the program
// name and leave by throwing GcppExit, so their callers do not get control back.
static void gcpp_print_containing_files();

namespace {

// The innermost level that has a file name, or null.
const GcppFileBuffer* innermost_file()
{
    for (int i = g_gcpp_indepth; i >= 0; --i)
        if (g_gcpp_instack[i].fname) return &g_gcpp_instack[i];
    return nullptr;
}

void emit(const std::string& text) { print_to_stream(stderr, "%s", text.c_str()); }

// Gives the `file:line: ` prefix, or an empty string when no level has a file, so the message is
// still printed without a position.
std::string position(GcppLine line)
{
    const GcppFileBuffer* ip = innermost_file();
    if (!ip) return std::string();
    return format("%s:%u: ", ip->nominal_fname, line);
}

GcppLine current_line()
{
    const GcppFileBuffer* ip = innermost_file();
    return ip ? ip->lineno : 0;
}

void v_error_with_line(GcppLine line, const char* fmt, va_list ap)
{
    gcpp_print_containing_files();
    std::string text = position(line);
    text += vformat(fmt, ap);
    text += '\n';
    emit(text);
    ++g_gcpp_errors;
}

// A warning; with line 0 the position names only the file.
void v_warning_with_line(GcppLine line, bool use_line, const char* fmt, va_list ap)
{
    // Tested before the count, so a suppressed warning does not become an error even when warnings
    // are errors.
    if (g_gcpp_opt.inhibit_warnings) return;
    if (g_gcpp_opt.warnings_are_errors) ++g_gcpp_errors;
    gcpp_print_containing_files();
    std::string text;
    if (const GcppFileBuffer* ip = innermost_file()) {
        if (!use_line || line) text = format("%s:%u: ", ip->nominal_fname, line);
        else text = format("%s: ", ip->nominal_fname);
    }
    text += "warning: ";
    text += vformat(fmt, ap);
    text += '\n';
    emit(text);
}

}  // namespace

static void gcpp_print_containing_files()
{
    // Equal ticks mean that the chain was already handled for this state of the stack, so several
    // errors in one file show it once.
    if (g_gcpp_last_error_tick == g_gcpp_input_file_stack_tick) return;
    int i = g_gcpp_indepth;
    while (i >= 0 && !g_gcpp_instack[i].fname) --i;
    if (i < 0) return;
    std::string text;
    bool first = true;
    // Starts one level below the innermost file, which the message itself names.
    for (--i; i >= 0; --i) {
        const GcppFileBuffer& ip = g_gcpp_instack[i];
        if (!ip.fname) continue;
        text += first ? "In file included" : ",\n                ";
        first = false;
        text += format(" from %s:%u", ip.nominal_fname, ip.lineno);
    }
    if (!first) {
        text += ":\n";
        emit(text);
    }
    // Also recorded when there was no including file, which spares the next message the walk.
    g_gcpp_last_error_tick = g_gcpp_input_file_stack_tick;
}

GcppLine gcpp_line_for_error(GcppLine line)
{
    GcppLine line1 = line;
    for (int i = g_gcpp_indepth; i >= 0;) {
        if (g_gcpp_instack[i].fname) return line1;
        --i;
        if (i < 0) return 0;
        line1 = g_gcpp_instack[i].lineno;
    }
    return 0;
}

const char* gcpp_my_strerror(int number)
{
    // The library returns null for an unknown number, which the fallback text covers.
    const char* text = strerrordesc_np(number);
    return text && *text ? text : "undocumented I/O error";
}

void gcpp_error(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    v_error_with_line(current_line(), fmt, ap);
    va_end(ap);
}

void gcpp_error_too_deep()
{
    // The message appears once per setting of the flag, but each further call still raises the
    // error count.
    if (g_gcpp_depth_reported) {
        ++g_gcpp_errors;
        return;
    }
    g_gcpp_depth_reported = 1;
    gcpp_error("macro or `#include' recursion too deep");
}

void gcpp_error_from_errno(const char* name)
{
    // errno is saved first, since the output calls below may change it.
    int e = errno;
    gcpp_print_containing_files();
    std::string text = position(current_line());
    text += format("%s: %s\n", name, gcpp_my_strerror(e));
    emit(text);
    ++g_gcpp_errors;
}

void gcpp_warning(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    v_warning_with_line(current_line(), false, fmt, ap);
    va_end(ap);
}

void gcpp_error_with_line(GcppLine line, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    v_error_with_line(line, fmt, ap);
    va_end(ap);
}

void gcpp_warning_with_line(GcppLine line, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    v_warning_with_line(line, true, fmt, ap);
    va_end(ap);
}

void gcpp_pedwarn(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    if (g_gcpp_opt.pedantic_errors) v_error_with_line(current_line(), fmt, ap);
    else v_warning_with_line(current_line(), false, fmt, ap);
    va_end(ap);
}

void gcpp_pedwarn_with_line(GcppLine line, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    if (g_gcpp_opt.pedantic_errors) v_error_with_line(line, fmt, ap);
    else v_warning_with_line(line, true, fmt, ap);
    va_end(ap);
}

void gcpp_pedwarn_with_file_and_line(const char* file, GcppLine line, const char* fmt, ...)
{
    // Suppressing warnings has no effect when pedantic errors are on, as the message is then an
    // error.
    if (!g_gcpp_opt.pedantic_errors && g_gcpp_opt.inhibit_warnings) return;
    std::string text;
    // The position comes from the arguments, not from the input stack, because it points at an
    // earlier place such as a previous definition.
    if (file) text = format("%s:%u: ", file, line);
    if (g_gcpp_opt.pedantic_errors) ++g_gcpp_errors;
    else text += "warning: ";
    va_list ap;
    va_start(ap, fmt);
    text += vformat(fmt, ap);
    va_end(ap);
    text += '\n';
    emit(text);
}

// ---- ends of a run ----

void gcpp_exit() { throw GcppExit{}; }

// Prints the message without a file position and ends the run. The error count is not changed.
void gcpp_fatal(const char* fmt, ...)
{
    std::string text = format("%s: ", g_gcpp_progname);
    va_list ap;
    va_start(ap, fmt);
    text += vformat(fmt, ap);
    va_end(ap);
    text += '\n';
    emit(text);
    // Throws, so va_end and the output must come before it.
    gcpp_exit();
}

void gcpp_fancy_abort() { gcpp_fatal("Internal gcc abort."); }

void gcpp_memory_full() { gcpp_fatal("Memory exhausted."); }

void gcpp_perror_with_name(const char* name)
{
    int e = errno;
    emit(format("%s: ", g_gcpp_progname) + format("%s: %s\n", name, gcpp_my_strerror(e)));
    ++g_gcpp_errors;
}

// Reports and counts the error like gcpp_perror_with_name, then ends the run by the same exception
// as gcpp_fatal.
void gcpp_pfatal_with_name(const char* name)
{
    gcpp_perror_with_name(name);
    gcpp_exit();
}
