/* A prototype only; void states that f takes no arguments, so a call with one is rejected. */
int f(void);
