// The run state of the GNU-derived preprocessor and its reset to start values.
#include <cstring>

#include "input/gnucpp/gcpp_internal.h"

// Holds the global state that a preprocessor run works on and puts it back to start values, so
// that several runs can follow one another in one process. The static initialisers are not the
// full start state: the output stream, for one, is null until gcpp_reset_run_state points it at
// stdout. The reset therefore comes before a run, and before options or pending lists are filled
// in for it, since it overwrites both.
GcppOptions g_gcpp_opt;

GcppFileBuffer g_gcpp_instack[GCPP_INPUT_STACK_MAX];
// One below the first index of g_gcpp_instack, so -1 stands for an empty stack.
std::int32_t g_gcpp_indepth = -1;
GcppFileBuffer g_gcpp_outbuf;
FILE* g_gcpp_out_file = nullptr;
const char* g_gcpp_out_fname = nullptr;
FILE* g_gcpp_pcp_outfile = nullptr;
std::int32_t g_gcpp_errors = 0;
std::uint8_t g_gcpp_depth_reported = 0;
const char* g_gcpp_progname = "";
const char* g_gcpp_wchar_type = "int";

// Indexed by unsigned byte value, 0 to 255; byte 0xE9 held in a signed char would index -23.
GcppUchar g_gcpp_is_idchar[256];
GcppUchar g_gcpp_is_idstart[256];
GcppUchar g_gcpp_is_hor_space[256];
GcppUchar g_gcpp_is_space[256];
const char* g_gcpp_char_name[256];

GcppHashNode* g_gcpp_hashtab[GCPP_HASHSIZE];
GcppHashNode* g_gcpp_assertion_hashtab[GCPP_ASSERTION_HASHSIZE];
GcppIncludeFile* g_gcpp_include_hashtab[GCPP_INCLUDE_HASHSIZE];
GcppIncludeFile* g_gcpp_include_ino_hashtab[GCPP_INCLUDE_HASHSIZE];
GcppBypassEntry* g_gcpp_include_bypass_hashtab[GCPP_INCLUDE_HASHSIZE];
GcppFileNameNode* g_gcpp_fname_hashtab[GCPP_FNAME_HASHSIZE];
GcppNameMapList* g_gcpp_map_list = nullptr;
GcppIfFrame* g_gcpp_if_stack = nullptr;

GcppIncludeDir* g_gcpp_include = nullptr;
GcppIncludeDir* g_gcpp_first_bracket_include = nullptr;
GcppIncludeDir* g_gcpp_first_system_include = nullptr;
GcppIncludeDir* g_gcpp_last_include = nullptr;
GcppIncludeDir* g_gcpp_before_system = nullptr;
GcppIncludeDir* g_gcpp_last_before_system = nullptr;
GcppIncludeDir* g_gcpp_after_include = nullptr;
GcppIncludeDir* g_gcpp_last_after_include = nullptr;
const char* g_gcpp_include_prefix = nullptr;
std::int32_t g_gcpp_system_include_depth = 0;

char* g_gcpp_deps_buffer = nullptr;
std::int32_t g_gcpp_deps_allocated_size = 0;
std::int32_t g_gcpp_deps_size = 0;
std::int32_t g_gcpp_deps_column = 0;

char** g_gcpp_pend_files = nullptr;
char** g_gcpp_pend_defs = nullptr;
char** g_gcpp_pend_undefs = nullptr;
char** g_gcpp_pend_assertions = nullptr;
char** g_gcpp_pend_includes = nullptr;
char** g_gcpp_pend_assertion_options = nullptr;

std::int32_t g_gcpp_import_warned = 0;
std::int32_t g_gcpp_max_include_len = 0;
// The reset leaves this count alone and copies it to g_gcpp_last_error_tick: if a run ends at 7,
// the next starts with both at 7.
std::int32_t g_gcpp_input_file_stack_tick = 0;
std::int32_t g_gcpp_last_error_tick = 0;

// Frees and closes nothing: pointers are only overwritten, so whatever they own must be released
// separately.
void gcpp_reset_run_state()
{
    g_gcpp_opt = GcppOptions{};
    // These flags must follow the whole-struct assignment, which would otherwise wipe them.
    g_gcpp_opt.no_precomp = 1;
    g_gcpp_opt.warn_import = 1;
    g_gcpp_opt.cplusplus_comments = 1;
    g_gcpp_opt.no_trigraphs = 1;
    g_gcpp_opt.dollars_in_ident = 1;

    std::memset(g_gcpp_instack, 0, sizeof g_gcpp_instack);
    g_gcpp_indepth = -1;
    g_gcpp_outbuf = GcppFileBuffer{};
    g_gcpp_out_file = stdout;
    g_gcpp_out_fname = nullptr;
    g_gcpp_pcp_outfile = nullptr;
    g_gcpp_errors = 0;
    g_gcpp_depth_reported = 0;
    g_gcpp_progname = "";
    g_gcpp_wchar_type = "int";

    // sizeof gives the whole table only while it is a true array; for a pointer it would clear
    // just the first few bytes.
    std::memset(g_gcpp_hashtab, 0, sizeof g_gcpp_hashtab);
    gcpp_clear_macro_index();
    std::memset(g_gcpp_assertion_hashtab, 0, sizeof g_gcpp_assertion_hashtab);
    std::memset(g_gcpp_include_hashtab, 0, sizeof g_gcpp_include_hashtab);
    std::memset(g_gcpp_include_ino_hashtab, 0, sizeof g_gcpp_include_ino_hashtab);
    std::memset(g_gcpp_include_bypass_hashtab, 0, sizeof g_gcpp_include_bypass_hashtab);
    std::memset(g_gcpp_fname_hashtab, 0, sizeof g_gcpp_fname_hashtab);
    g_gcpp_map_list = nullptr;
    gcpp_clear_name_map_index();
    g_gcpp_if_stack = nullptr;

    g_gcpp_include = g_gcpp_first_bracket_include = g_gcpp_first_system_include = nullptr;
    g_gcpp_last_include = nullptr;
    g_gcpp_before_system = g_gcpp_last_before_system = nullptr;
    g_gcpp_after_include = g_gcpp_last_after_include = nullptr;
    g_gcpp_include_prefix = nullptr;
    g_gcpp_system_include_depth = 0;

    // Buffer and sizes go together: a stale allocated size beside a null buffer would promise room
    // that does not exist.
    g_gcpp_deps_buffer = nullptr;
    g_gcpp_deps_allocated_size = 0;
    g_gcpp_deps_size = 0;
    g_gcpp_deps_column = 0;

    // The tick goes on counting over the process; a listing that is due from the last run's
    // stack must not appear in front of this run's first message.
    g_gcpp_last_error_tick = g_gcpp_input_file_stack_tick;

    g_gcpp_pend_files = g_gcpp_pend_defs = g_gcpp_pend_undefs = nullptr;
    g_gcpp_pend_assertions = g_gcpp_pend_includes = g_gcpp_pend_assertion_options = nullptr;

    // Runs last, with the options already at their start values.
    gcpp_initialize_char_syntax();
}
