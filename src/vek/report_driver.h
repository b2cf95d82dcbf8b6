// VEK's report driver: finishes the type model, builds the sorted array of entries, writes the
// data structure hierarchy and dispatches every other report and export in a fixed order.
#pragma once

struct TypeEntry;

// The driver; main calls it once after the sources (also with -N, for the exports).
void rpt_run_reports();
