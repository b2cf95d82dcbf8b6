/*
 * n forwards to g, which h.h declares.
 */
#include "h.h"
int n(void) { return g(); }
