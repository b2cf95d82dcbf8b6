/* lonely calls main, and other returns 1 here where the one in a.h calls helper2. */
void lonely(void) { main(); }
int other(void) { return 1; }
