/*
 * The numbering set inside h.h ends with it, so k keeps this source's own.
 */
#include "h.h"
int k(void) { return 3; }
