/* z forwards the result of a, which is 1 with the a of e.c. */
int z(void) { return a(); }
