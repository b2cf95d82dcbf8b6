/* fact recurses down to 0 and returns g(1), so main gives 1 + 2 = 3. */
#define alias_g g
int g(int v) { return v; }
int fact(int n) { return n ? fact(n - 1) : g(1); }
int main(void) { return fact(3) + alias_g(2); }
