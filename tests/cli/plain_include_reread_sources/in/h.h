/*
 * hf is static, so each source including this header gets its own copy.
 */
#include "g.h"
static int hf(void) { return g(); }
