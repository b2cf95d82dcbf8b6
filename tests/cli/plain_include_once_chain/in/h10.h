/*
 * h11.h comes before f10, because f10 calls f11, which it defines.
 */
#ifndef H10_H
#define H10_H
#include "h11.h"
#include "h11.h"
struct s10 { int m10; };
static int f10(void) { return f11(); }
#endif
