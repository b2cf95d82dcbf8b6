// WUF's start values for every process-wide variable, and the clean-up that frees it all again.
#include "wuf/wuf_state.h"

#include <cstdio>
#include <utility>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/opt_common.h"
#include "common/optbits.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/strtab.h"
#include "input/include.h"
#include "input/scan.h"
#include "platform/fs.h"
#include "report/entity.h"
#include "report/limit_lists.h"
#include "report/run_state.h"
#include "wuf/asm_scan.h"
#include "wuf/func_table.h"
#include "wuf/wuf_database.h"

// Defines WUF's process-wide variables, gives them their start values and releases what they hold
// at the end. The reading state is one record so that a nested file parse can set it aside as a
// whole: WufReadScope moves the outer record away, installs a clean one and moves the outer one
// back when it is destroyed. wuf_init_globals may run again, since it resets the record, the lists
// and the limits itself.
WufReadState g_wuf_read;
// These are bound to the fields of the one global record. A scope replaces the record's contents
// and not the object, so the references stay valid across nested parses.
std::string& g_decl_buffer = g_wuf_read.decl_buffer;
std::string& g_define_buffer = g_wuf_read.define_buffer;
std::uint32_t& g_control_count = g_wuf_read.control_count;
std::uint32_t g_noname_counter = 0;
std::uint8_t g_asm_include = 0;

const char* const g_noname_fmt = " NONAME_%u";
const char* const g_relations_shown_fmt = "  ...relations shown at (%u)";
const char* const g_recursion_text = "  ...recursive call";
const char* const g_defined_count_fmt = " <%u * defined>";
const char* const g_overloaded_count_fmt = " <%u * overloaded>";
const char* const g_user_defined_name = "user defined name";

StrList g_ignore_names, g_lib_functions, g_asm_public_names, g_asm_begin_keywords,
    g_asm_end_keywords, g_asm_call_keywords;
std::string g_ctags_file;
std::uint32_t g_limit_bytes_per_file, g_limit_lines_per_file, g_limit_functions_per_file,
    g_limit_comment_percent, g_limit_loc_per_file, g_limit_lines_per_function,
    g_limit_controls_per_function, g_limit_braces_per_function;

WufReadScope::WufReadScope()
    : outer_(std::move(g_wuf_read))
{
    // Moving only copies the plain fields, so a control_count of 5 would still be 5 here without
    // this reset.
    g_wuf_read = WufReadState();
}

// The body runs before scan_ is destroyed, so the reading state returns first and the scanner's
// state after it.
WufReadScope::~WufReadScope() { g_wuf_read = std::move(outer_); }

void wuf_init_globals()
{
    // Comes first, so that WUF's own values below have the last word.
    state_init_shared("WUF", "WUF (TM) C CALL LATTICE CHARTER");
    g_start_name = "main";
    opt_start_values();

    g_wuf_read = WufReadState();
    g_noname_counter = 0;
    g_multi_defined_count = 0;
    for (StrList* l : {&g_ignore_names, &g_lib_functions, &g_asm_public_names,
                       &g_asm_begin_keywords, &g_asm_end_keywords, &g_asm_call_keywords})
        strlist_free(l);
    g_calldef_list = nullptr;

    g_asm_include = 0;
    asm_init_state();

    g_limit_bytes_per_file = g_limit_lines_per_file = g_limit_functions_per_file =
        g_limit_comment_percent = g_limit_loc_per_file = g_limit_lines_per_function =
            g_limit_controls_per_function = g_limit_braces_per_function = kLimitUnset;
    g_ctags_file = "TAGS";

    // WUF keeps an empty type text (constructors, destructors) as it stands.
    g_strtab_keep_empty = true;
    // Only drops the chain heads; no entry is freed here.
    for (std::uint32_t i = 0; i < kNameChains; ++i) g_entity_table[i] = nullptr;
}

void wuf_free_all()
{
    // A null argument flushes every open output stream, before the tables are torn down.
    std::fflush(nullptr);
    func_free_all();
    db_close_tables();
    state_free_shared();
    for (StrList* l : {&g_ignore_names, &g_lib_functions, &g_asm_public_names,
                       &g_asm_begin_keywords, &g_asm_end_keywords, &g_asm_call_keywords})
        strlist_free(l);
    g_decl_buffer.clear();
    g_define_buffer.clear();
}
