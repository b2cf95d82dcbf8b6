/*
 * v0 comes after both readings of h1.h, the next header in the ring.
 */
#include "h1.h"
#include "h1.h"
int v0;
