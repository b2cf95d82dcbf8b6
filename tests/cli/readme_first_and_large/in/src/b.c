/*
 * two gives 2 when one and name come from a.c, where both return 1.
 */
#include "a.h"
int two(void) { return one() + name(); }
int other(void) { return 3; }
static int helper(void) { return two(); }
