/*
 * a returns hf's result, which hf in turn takes from g.
 */
#include "h.h"
#include "h.h"
int a(void) { return hf(); }
