/*
 * f11 relies on f12 from h12.h; the repeated include adds nothing.
 */
#ifndef H11_H
#define H11_H
#include "h12.h"
#include "h12.h"
struct s11 { int m11; };
static int f11(void) { return f12(); }
#endif
