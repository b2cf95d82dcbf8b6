/* Calls q undeclared, since the static prototype in e.c does not reach here. */
int fe(void) { return q(1); }
