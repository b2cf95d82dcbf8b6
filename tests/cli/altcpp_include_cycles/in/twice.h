/*
 * Two self-includes without a guard double the reads per level: 2, 4, 8.
 */
#include "twice.h"
#include "twice.h"
int t;
