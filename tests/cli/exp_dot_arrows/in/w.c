/* h calls g twice and adds the results, 0 + 0, so it returns 0. */
int g(void) { return 0; }
int h(void) { return g() + g(); }
