/* Returns its argument unchanged, so the caller's constant decides whether the result counts as
   true. */
int run(int x) { return x; }
