/*
 * h6.h must precede f5, which calls the static f6 defined there.
 */
#ifndef H5_H
#define H5_H
#include "h6.h"
#include "h6.h"
struct s5 { int m5; };
static int f5(void) { return f6(); }
#endif
