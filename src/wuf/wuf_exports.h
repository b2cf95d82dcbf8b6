// WUF's graph and Rose Petal exports over the call graph (the writers are declared with the
// shared frames in report/graph_export.h and report/petal_export.h).
#pragma once
#include <vector>

#include "report/graph_export.h"
#include "report/output_names.h"
#include "report/petal_export.h"

// The output only WUF writes, as the options ask: the CTAGS file.
std::vector<OutputName> wuf_output_names();
