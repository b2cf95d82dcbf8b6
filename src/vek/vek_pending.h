// Services that main and the per-file driver call whose own headers have not been written yet.
// Each line moves to the real header (and its stand-in in pending_stubs.cpp goes) when it lands.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "report/html.h"
#include "report/rtf.h"
#include "vek/decl.h"
#include "vek/report_driver.h"

struct FileRecord;

// Preprocessor invocation and compiler types.
#include "input/ctype.h"
#include "input/preprocess.h"

// HTML frameset and HTML Help project (the page set is in report/html.h, RTF in report/rtf.h).
#include "report/html_frames.h"

// Database.
#include "vek/vek_database.h"

// Statistics and reports.
#include "report/file_stats.h"
#include "vek/summary.h"
