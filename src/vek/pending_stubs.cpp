// Temporary stand-ins for functions whose real versions are still being written.
// Each block names what replaces it; the block is deleted when the real function lands.
#include <string>

#include "common/cmdline.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/state.h"
#include "vek/vek_options.h"

// Replaced by the compiler-type table of the preprocessor invocation: -T is accepted and ignored.
void opt_compiler_type(std::string&) {}

// Replaced by the type sizes of the preprocessor invocation: keeps the two parts of -B.
void opt_type_sizes(std::string& text)
{
    std::size_t star = text.find('*');
    auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    if (!digit(0) || star == std::string::npos || !digit(star + 1)) {
        msg_option_error("'-B': check type sizes declaration");
        return;
    }
    g_type_sizes = text.substr(0, star);
    g_pointer_sizes = text.substr(star);
}

// Replaced by the -U@ list handler of the preprocessor invocation.
void opt_read_undef_line(FILE* stream)
{
    std::string line;
    if (cmd_read_name_line(stream, line)) strlist_append(line, &g_undefines);
}

// Replaced by the per-file driver (scan_file.cpp).
int scan_file(const std::string&) { return 0; }
