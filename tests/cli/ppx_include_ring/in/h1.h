/*
 * Reads h2.h twice before v1, with no guard of its own.
 */
#include "h2.h"
#include "h2.h"
int v1;
