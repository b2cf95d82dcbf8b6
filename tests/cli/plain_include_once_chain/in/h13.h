/*
 * f13 passes on f14's result; the guard allows h13.h to be included twice.
 */
#ifndef H13_H
#define H13_H
#include "h14.h"
#include "h14.h"
struct s13 { int m13; };
static int f13(void) { return f14(); }
#endif
