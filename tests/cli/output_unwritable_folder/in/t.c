/* f hands back whatever g returns; struct a is independent of it. */
struct a { int x; };
int f(void) { return g(); }
