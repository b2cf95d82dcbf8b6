/* lone returns 0 and calls nothing. */
int lone(void) { return 0; }
