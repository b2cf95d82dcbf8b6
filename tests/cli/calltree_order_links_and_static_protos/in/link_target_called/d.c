/* Calls st by its own name, not through the alias hk. */
int fd(void) { return st(); }
