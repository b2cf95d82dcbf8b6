/* struct t holds one int, and f returns 0 without using it. */
struct t { int a; };
int f(void) { return 0; }
