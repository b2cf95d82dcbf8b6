/*
 * Takes in b.h first, then defines A, which does not use B.
 */
#include "b.h"
struct A { int a; };
