// Functions of other modules that WUF's start-up and driver call and whose headers are not in
// the tree yet; src/wuf/pending_stubs.cpp holds temporary stand-ins for them.
#pragma once
#include <cstdint>
#include <string>

// Compiler types and the preprocessor invocation.
#include "input/ctype.h"
#include "input/preprocess.h"
// The assembler scanner: scans the current context; EXT is the file's extension or null.
void asm_scan_file(const char* ext);
// WUF's options and help.
void wuf_help_by_category();
// The -LIB names.
void func_register_libs();
// Processing summary, report driver and file statistics.
void rpt_run_reports();
#include "report/file_stats.h"
#include "wuf/wuf_database.h"
