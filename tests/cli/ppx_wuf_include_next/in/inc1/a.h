/*
 * #include_next goes on to the next a.h in the search path, before f calls g.
 */
#include_next "a.h"
int f() { return g(); }
