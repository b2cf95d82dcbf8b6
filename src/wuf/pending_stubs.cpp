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

