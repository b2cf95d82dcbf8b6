// WUF's sort orders of the function array. The four comparators themselves are declared with
// the shared entity view (report/entity.h); WUF's versions live in this module.
#pragma once
#include "report/entity.h"
