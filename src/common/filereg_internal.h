// The test seam of the source reader (src/common/filereg.h): one byte of a context, as the
// scanner reads it inline. Only context.cpp and the tests include this.
#pragma once
#include "common/filereg.h"

int src_getc(FileContext* ctx);
