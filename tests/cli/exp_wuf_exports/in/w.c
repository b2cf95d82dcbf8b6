/* h counts n down to 0 by recursion, calling g twice at each level, and then calls k, which calls
   h(0). */
int f(void);
int g(void) { return 0; }
int h(int n) { g(); g(); return n ? h(n - 1) : k(); }
int k(void) { return h(0); }
char *name(void) { return 0; }
