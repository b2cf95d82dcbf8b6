// Start values of VEK's process-wide state and the single clean-up that frees it again.
#include "vek/vek_state.h"

#include <cstdio>
#include <utility>

#include "common/boxes.h"
#include "common/filereg.h"
#include "common/messages.h"
#include "common/opt_common.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strtab.h"
#include "input/include.h"
#include "input/macro_words.h"
#include "input/scan.h"
#include "platform/fs.h"
#include "report/entity.h"
#include "report/limit_lists.h"
#include "report/run_state.h"
#include "vek/tokens.h"
#include "vek/type_table.h"
#include "vek/vek_database.h"
#include "vek/vek_levels.h"
#include "vek/vek_options.h"

// Sets VEK's global state to its start values, frees it at the end, and swaps the reading state
// around each file's parse. vek_init_state comes before option parsing, which would otherwise be
// overwritten. VekReadScope objects nest like the includes they stand for, each holding the state
// of the parse outside it.
VekReadState g_vek_read;
// Refers to a field of the global record, so it follows each swap, which assigns the record's
// contents and never replaces the object.
std::uint8_t& g_in_brackets = g_vek_read.in_brackets;

VekReadScope::VekReadScope()
    : outer_(std::move(g_vek_read)), pending_bases_(std::move(g_pending_bases))
{
    // A moved-from record has no dependable contents, hence the fresh one. The two body values are
    // then read from outer_, where the move put them.
    g_vek_read = VekReadState();
    g_vek_read.body_nesting = outer_.body_nesting;
    g_vek_read.body_is_local = outer_.body_is_local;
    g_pending_bases = StrList();
}

VekReadScope::~VekReadScope()
{
    g_vek_read = std::move(outer_);
    g_pending_bases = std::move(pending_bases_);
}

void vek_init_state()
{
    state_init_shared("VEK", "VEK (TM) C DATA LATTICE CHARTER");
    opt_start_values();
    g_start_name.clear();
    g_vek_read = VekReadState();

    for (StrList* l : {&g_byte_offset_types, &g_pending_bases}) strlist_free(l);
    g_multi_defined_count = 0;
    g_graph_nodes = 0;
    g_graph_connections = 0;
    g_db_loaded = 0;
    g_bsc_import_active = 0;
    g_byte_offset_recursive = 0;

    g_limit_bytes_per_file = g_limit_lines_per_file = g_limit_types_per_file = kLimitUnset;
    g_limit_comment_percent = g_limit_loc_per_file = g_limit_elements_per_type = kLimitUnset;

    for (std::uint32_t i = 0; i < kNameChains; ++i) g_entity_table[i] = nullptr;
}

void vek_free_state()
{
    std::fflush(nullptr);
    type_free_all();
    macro_clear_defined();
    db_close_tables();
    state_free_shared();

    for (StrList* l : {&g_pending_bases, &g_byte_offset_types}) strlist_free(l);
    g_vek_read = VekReadState();
}
