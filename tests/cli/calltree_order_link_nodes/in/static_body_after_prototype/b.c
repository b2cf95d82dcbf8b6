/* e1 calls f5 with no prototype or definition ahead of it. */
int e1(void) { return f5(0); }
