/*
 * h4.h is entered twice ahead of v3.
 */
#include "h4.h"
#include "h4.h"
int v3;
