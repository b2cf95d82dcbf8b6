// WUF's report driver: completes the function model, sorts the functions, counts calls, gives
// every definition a type text and a call depth, prints the calltree and runs the requested
// reports and exports in their fixed order.
#pragma once

// Applies the -calldef= relations and links the MASM procedures to their C names, once per run.
// Main should call it before it sorts the file registry and counts the functions for the HTML
// and RTF outputs, so that functions known only from -calldef= get their pages and ids; the
// driver calls it again, which then does nothing. When it adds a file record (the pseudo file of
// command-line definitions) it sorts the registry again.
void rpt_complete_model();

// The report driver; main calls it once after the list file (and the pages) were opened, also
// with -N.
void rpt_run_reports();
