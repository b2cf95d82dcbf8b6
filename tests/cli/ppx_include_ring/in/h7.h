/*
 * Closes the ring by going back to h0.h, where it began.
 */
#include "h0.h"
#include "h0.h"
int v7;
