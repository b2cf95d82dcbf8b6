// Temporary stand-ins for functions whose real versions are still being written.
// Each block names what replaces it; the block is deleted when the real function lands.
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/cmdline.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "wuf/pending.h"
#include "wuf/wuf_options.h"
#include "wuf/wuf_state.h"

// Replaced by the -T, -B and -U@ handlers of the preprocessor invocation: -T is accepted and
// ignored, -B keeps its two parts, -U@ lines go to g_undefines.
void opt_compiler_type(std::string&) {}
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
void opt_read_undef_line(FILE* stream)
{
    std::string line;
    if (cmd_read_name_line(stream, line))
        strlist_append(line, &g_undefines);
}

// Replaced by the compiler-type table and the preprocessor invocation.
void ctype_reset() {}
void ctype_count_cpp_macros() {}
int cpp_run_preprocessor() { return -1; }
void file_bump_list_counts(FileRecord*) {}

// Replaced by WUF's HTML page set.
void html_build_file_names() {}
const std::string& html_main_page_name()
{
    static const std::string none;
    return none;
}

// Replaced by WUF's database reader.
void db_read_database() {}
void db_close_tables() {}

// Replaced by the processing summary and the file statistics.
void stat_print_summary() {}
void stat_write_file_information(const char*, bool) {}
void stat_compute_scanned_totals() {}
void stat_collect_directories() {}
