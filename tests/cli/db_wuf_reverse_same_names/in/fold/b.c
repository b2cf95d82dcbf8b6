/* Both functions call f5 with a constant; the f5 in a.c is static and not visible here. */
int e1(void) { return f5(0); }
int e2(void) { return f5(1); }
