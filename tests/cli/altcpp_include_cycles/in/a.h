/*
 * Includes b.h, which includes this header again; no guard ends the ring.
 */
#include "b.h"
int a;
