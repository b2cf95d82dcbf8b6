/*
 * The other half of the ring: a.h is included before b is reached.
 */
#include "a.h"
int b;
