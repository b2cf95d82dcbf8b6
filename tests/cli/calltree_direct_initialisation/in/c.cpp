// Mixes variables initialised in parentheses with real calls: errmsg(a, 2) declares a variable,
// while q(g(a)) declares q and calls g.
int f(int a)
{
    EM errmsg(a, 2);
    int* const p(&a);
    struct s *q(g(a));
    unsigned long n = h(a);
    A::k(a);
    m(a);
    return a * m2(a);
    x->y(a);
    if (a) m3(a); else m4(a);
    for (;;) m5(a);
    w: m6(a);
    return n & m7(a);
}
int f2(int a) { std::string s(a); T &r(a); A::B c(d(a)); return ::k(a); }
int f3(int a)
{
    std::vector<int> v(3);
    gdb::unique_xmalloc_ptr<char> name(xstrdup(a));
    const std::map<int, std::pair<int, int>> &r(t1(a));
    int x = A<int>::m8(a);
    // Both signs compare here, so t2 is a call and not a variable of a template type.
    if (a < b && c > t2(a)) return t3(a);
    return a < 3 ? t4(a) : 0;
}
