/*
 * Needs h15.h above f14, which returns what f15 gives.
 */
#ifndef H14_H
#define H14_H
#include "h15.h"
#include "h15.h"
struct s14 { int m14; };
static int f14(void) { return f15(); }
#endif
