/*
 * Passes on to h3.h two times; v2 follows both.
 */
#include "h3.h"
#include "h3.h"
int v2;
