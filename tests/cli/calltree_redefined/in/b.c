
/* An external f that returns 1, where the f in a.c returns 0. */
int f() { return 1; }
