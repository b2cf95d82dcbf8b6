/* rows and q return pointers to arrays, of three and of two ints; r is a plain function. */
int (*rows(int a))[3] { return g(a); }
int (*q(void))[2], r(void);
int use(void) { return q()[0][1] + r(); }
