// B has A as a protected virtual base and P as a public one; S inherits P through R and Q.
class P {};
class Q : public P {};
class R : public Q {};
class A { int a; };
class B : protected virtual A, public P { int b; };
struct S : public R { int s; };
