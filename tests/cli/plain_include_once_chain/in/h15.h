/*
 * Last header but one in the call chain: f15 calls f16 in h16.h.
 */
#ifndef H15_H
#define H15_H
#include "h16.h"
#include "h16.h"
struct s15 { int m15; };
static int f15(void) { return f16(); }
#endif
