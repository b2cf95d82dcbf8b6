/* gz has a real body here, while b.c defines it as a macro. */
int gz(void) { return t(); }
