/*
 * Brings in the comment of h.h along with the prototype of g.
 */
#include "h.h"
int f(void) { return g(); }
