// h, k and m all return g's 1; buf is aligned to 2, the size of the literal.
int g() { return 1; }
[[deprecated("]")]] int h() { return g(); }
[[deprecated("]"),
#ifdef X
  nodiscard
#endif
]] int k() { return g(); }
alignas(sizeof(")")) char buf[4]; int m() { return g(); }
