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


