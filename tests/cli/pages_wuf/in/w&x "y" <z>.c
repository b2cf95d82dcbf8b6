/* helper returns its argument unchanged; main calls helper and then itself. */
int helper(int x) { return x; }
int main(void) { helper(1); main(); return 0; }
