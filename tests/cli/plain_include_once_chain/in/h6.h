/*
 * f6 forwards to f7, and H6_H keeps both it and s6 single.
 */
#ifndef H6_H
#define H6_H
#include "h7.h"
#include "h7.h"
struct s6 { int m6; };
static int f6(void) { return f7(); }
#endif
