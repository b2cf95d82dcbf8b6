/*
 * f3 gets its value from f4, defined by the h4.h included above it.
 */
#ifndef H3_H
#define H3_H
#include "h4.h"
#include "h4.h"
struct s3 { int m3; };
static int f3(void) { return f4(); }
#endif
