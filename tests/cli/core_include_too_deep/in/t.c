/*
 * One include brings in seven nested headers, h1.h to h7.h, before struct a is defined.
 */
#include "h1.h"
struct a { int x; };
