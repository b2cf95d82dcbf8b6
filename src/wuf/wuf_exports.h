// WUF's graph and Rose Petal exports over the call graph (the writers are declared with the
// shared frames in report/graph_export.h and report/petal_export.h).
#pragma once
#include "report/graph_export.h"
#include "report/petal_export.h"
