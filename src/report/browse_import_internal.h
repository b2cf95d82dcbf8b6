// The test seam of the browse import (src/report/browse_import.h): the metrics pass over one
// registered file. Only browse_import.cpp and the tests include this.
#pragma once
#include "report/browse_import.h"

// Scans one registered file with the lexical scanner and stores its line, code-line, comment,
// directive and conditional counts in the record.
void bsc_retrieve_file_metrics(FileRecord* record);
