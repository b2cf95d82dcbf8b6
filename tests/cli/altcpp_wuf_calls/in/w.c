/* TWICE(h) becomes h(1) + h(2), so g calls h twice, then k. */
#define CALL(f, x) f(x)
#define TWICE(f) CALL(f, 1) + CALL(f, 2)
int g(int x) { return TWICE(h) + k(x); }
