/* alias_g expands to g, so f calls g three times before returning ext's result; r counts down to
   0. */
#define alias_g g
int g(int v);
static int s(void) { return 1; }
int g(int v) { return v + s(); }
int f(void) { g(1); g(2); alias_g(3); return ext(); }
int r(int n) { return n ? r(n - 1) : 0; }
int only_proto(void);
