std:\
:vector<int> X::f(int a) { return v; }
auto g(int a) -\
> int { return a; }
struct S { [\
[deprecated]] int a; int b; };
