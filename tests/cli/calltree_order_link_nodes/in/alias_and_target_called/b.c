/* c goes through the alias m4, while d calls m0 directly. */
int c(void) { return m4(1); }
int d(void) { return m0(1); }
