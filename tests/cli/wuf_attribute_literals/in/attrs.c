/* h, k and m each return g's value, 1; the attributes do not change the result. */
int g(void) { return 1; }
__attribute__((deprecated(")"))) int h(void) { return g(); }
int __attribute__((
#ifdef X
  cold,
#endif
  noinline)) k(void) { return g(); }
__declspec(deprecated("use m() instead")) int m(void) { return g(); }
