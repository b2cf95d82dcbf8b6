/*
 * Moves the chain on to h10.h, where f10 supplies f9's result.
 */
#ifndef H9_H
#define H9_H
#include "h10.h"
#include "h10.h"
struct s9 { int m9; };
static int f9(void) { return f10(); }
#endif
