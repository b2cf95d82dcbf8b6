/*
 * H2_H is set before h3.h is read, so h2.h's contents appear once.
 */
#ifndef H2_H
#define H2_H
#include "h3.h"
#include "h3.h"
struct s2 { int m2; };
static int f2(void) { return f3(); }
#endif
