/*
 * Includes h8.h twice, but H8_H lets its contents through once.
 */
#ifndef H7_H
#define H7_H
#include "h8.h"
#include "h8.h"
struct s7 { int m7; };
static int f7(void) { return f8(); }
#endif
