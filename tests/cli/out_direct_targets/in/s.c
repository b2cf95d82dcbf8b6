/* f returns whatever g does; struct t takes no part in the call. */
struct t { int a; };
int f(void) { return g(); }
