/*
 * f8 returns f9's value, so h9.h is read before it.
 */
#ifndef H8_H
#define H8_H
#include "h9.h"
#include "h9.h"
struct s8 { int m8; };
static int f8(void) { return f9(); }
#endif
