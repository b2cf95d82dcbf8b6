/*
 * Taking in h13.h first gives f12 the definition of f13 it calls.
 */
#ifndef H12_H
#define H12_H
#include "h13.h"
#include "h13.h"
struct s12 { int m12; };
static int f12(void) { return f13(); }
#endif
