/*
 * name returns 1, and both one and the file-local helper pass that on.
 */
#include "a.h"
int name(void) { return 1; }
int one(void) { return name(); }
static int helper(void) { return name(); }
