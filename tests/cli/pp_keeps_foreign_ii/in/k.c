/* A one-int structure beside f, which returns what g returns. */
struct k { int a; };
int f(void) { return g(); }
