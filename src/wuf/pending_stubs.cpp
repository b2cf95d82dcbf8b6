// Temporary stand-ins for functions whose real versions are still being written.
// Each block names what replaces it; the block is deleted when the real function lands.
#include <string>

#include "common/hooks.h"
#include "common/messages.h"
#include "common/optbits.h"
#include "wuf/pending.h"

// Replaced by WUF's option parser (options and help); meanwhile the few words the tests use.
void opt_parse(std::string& text)
{
    if (text == "C++")
        opt_set(opt_cplusplus);
    else if (text == "I")
        opt_set(opt_include_scan);
    else if (text == "P")
        opt_set(opt_preprocess);
    else if (text == "N")
        opt_set(opt_no_output);
    else if (text == "CTAGS")
        opt_set(opt_ctags);
    else if (text.size() == 2 && text[0] == 'W' && text[1] >= '0' && text[1] <= '6')
        g_warn_mask = (1u << (text[1] - '0')) - 1;
}
void wuf_help_by_category() {}

// Replaced by the -D link hook of the command-line function items.
void entity_define_alias(const std::string&, const std::string&) {}

// Replaced by the compiler-type table and the preprocessor invocation.
void ctype_reset() {}
void ctype_count_cpp_macros() {}
int cpp_run_preprocessor() { return -1; }
void file_bump_list_counts(FileRecord*) {}

// Replaced by the assembler scanner.
void asm_scan_file(const char*) { msg_print_err("assembler sources are not read yet\n"); }

// Replaced by WUF's HTML page set.
void html_build_file_names() {}
const std::string& html_main_page_name()
{
    static const std::string none;
    return none;
}

// Replaced by WUF's database reader and the command-line function items.
void db_read_database() {}
void func_register_libs() {}
void db_close_tables() {}

// Replaced by the processing summary, WUF's report driver and the file statistics.
void stat_print_summary() {}
void rpt_run_reports() {}
void stat_write_file_information(const char*, bool) {}
