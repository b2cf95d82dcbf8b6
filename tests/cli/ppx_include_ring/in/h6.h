/*
 * v6 waits until h7.h has been read twice.
 */
#include "h7.h"
#include "h7.h"
int v6;
