// Gathers class forms in which brackets, braces and angle signs occur inside member types,
// initialisers and template heads, next to partial specialisation and a nested class defined
// outside its owner.
template <class T, int N> struct W { T w[N]; };
struct D {
  std::function<void(int, int)> cb;
  std::vector<std::function<void()>> cbs;
  // N is sizeof(long), so w gets 8 ints where long has 8 bytes.
  W<int, sizeof(long)> p;
  decltype(1 + 2) d;
  int after;
};
template <class T, class E> struct R;
struct B { int b; };
template <class T> struct R<T, int> : B { int u_; };
template <class V> class A { class In; int a; };
template <class V> class A<V>::In { int i; };
class Q {
  template <class U, class = decltype(U{})> Q(U u, int) : x{u} {}
  int in;
  int x;
};
class C2;
class F { friend C2; int f; };
class M {
 public:
  auto g() const -> int;
  auto h() -> long { return 0; }
  // These braces are text in a string literal and neither close nor open the body of M.
  static_assert(sizeof(int) >= 2, "}{");
  explicit(true) M(short);
  // The function try block also covers the initialiser x(a); a constructor's handler rethrows when
  // it reaches its end.
  M(int a) try : x(a) { } catch (...) { }
  int x;
};
class ST { int s; };
typedef ST SS;
class V2 : public SS { int v; };
struct K { struct ::timeval t; int k; };
