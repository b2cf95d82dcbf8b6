/* f returns whatever g returns and does nothing else. */
int f(void) { return g(); }
