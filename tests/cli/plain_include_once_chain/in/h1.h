/*
 * The guard in h2.h makes its second include empty; f1 returns f2's result.
 */
#ifndef H1_H
#define H1_H
#include "h2.h"
#include "h2.h"
struct s1 { int m1; };
static int f1(void) { return f2(); }
#endif
