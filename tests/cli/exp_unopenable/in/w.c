/* Returns 0 whatever the program's state, as it reads none. */
int g(void) { return 0; }
