/*
 * Keeps one of two functions by language level, C++11 or earlier, and stores that level in c.
 */
#if __cplusplus >= 201103L
int cxx11_or_later() { return 1; }
#else
int before_cxx11() { return 0; }
#endif
long c = __cplusplus;
