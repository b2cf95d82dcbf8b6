/*
 * The second h5.h is skipped by its guard; f4 returns f5's result.
 */
#ifndef H4_H
#define H4_H
#include "h5.h"
#include "h5.h"
struct s4 { int m4; };
static int f4(void) { return f5(); }
#endif
