// Sets calls with template arguments beside w, where < and > are plain comparisons.
int m(void) { return 0; }
int h() { return A<int>::m() + N::B<C<int>, D>::m(); }
int w(int a, int b) { if (a < b) return m(); return a < b && b > a; }
template <class T> std::vector<T> held(T a) { return k(a); }
