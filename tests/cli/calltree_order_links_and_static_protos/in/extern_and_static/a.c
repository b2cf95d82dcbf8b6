/* Calls bs without including h.h, so no declaration precedes the call. */
int k(void) { return bs(1); }
