/* f forwards the result of g; struct s has no part in it. */
struct s { int a; };
int f(void) { return g(); }
