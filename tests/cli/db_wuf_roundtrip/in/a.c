/*
 * main calls helper three times, the last through ALIAS, prints a line and returns the result of
 * other.
 */
#include "a.h"
#define ALIAS helper
static int helper(int x) { if (x) return x; return 0; }
int main(void) { helper(1); helper(2); ALIAS(3); puts("x"); return other(); }
