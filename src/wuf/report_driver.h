// WUF's report driver: completes the function model, sorts the functions, counts calls, gives
// every definition a type text and a call depth, prints the calltree and runs the requested
// reports and exports in their fixed order.
#pragma once

// Applies the -calldef= relations and links the MASM procedures to their C names, once per run.
// Main calls it before it counts the functions for the HTML and RTF outputs, so that functions
// known only from -calldef= get their pages and ids; the driver calls it again, which then does
// nothing.
void rpt_complete_model();

// The report driver; main calls it once after the list file (and the pages) were opened, also
// with -N.
void rpt_run_reports();
