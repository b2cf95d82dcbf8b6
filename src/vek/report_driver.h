// VEK's report driver: finishes the type model, builds the sorted array of entries, writes the
// data structure hierarchy and dispatches every other report and export in a fixed order.
#pragma once

struct TypeEntry;

// The driver; main calls it once after the sources (also with -N, for the exports).
void rpt_run_reports();
// Fills the names and codes the passes and reports read: keyword kind codes, the tag and its
// stripped copy, the stripped name, the qualifier and pseudo-type tests of every entry.
void rpt_prepare_entries();
