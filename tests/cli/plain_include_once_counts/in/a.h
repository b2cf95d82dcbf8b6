/*
 * b.h comes first because fa calls fb, so fa returns 1.
 */
#ifndef A_H
#define A_H
#include "b.h"
struct a { int i; };
static int fa(void) { return fb(); }
#endif
