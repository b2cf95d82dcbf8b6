// Temporary stand-ins for functions whose real versions are still being written.
// Each block names what replaces it; the block is deleted when the real function lands.
#include <cstdio>
#include <string>

#include "common/cmdline.h"
#include "common/filereg.h"
#include "common/hooks.h"
#include "common/messages.h"
#include "common/state.h"
#include "input/gnucpp/gcpp_internal.h"
#include "input/include.h"
#include "report/escape.h"
#include "vek/report_steps.h"
#include "vek/vek_options.h"
#include "vek/vek_pending.h"



// Replaced by the reports, exports and page frames that the report driver dispatches; each
// line goes when its module lands (declarations in vek/report_steps.h).
void write_call_reference_list(EntityArray&) {}
void write_file_cross_link_list(EntityArray&) {}
void write_tags_file(EntityArray&) {}
void write_metrics_limits(EntityArray&) {}


