// Names nested types from outside through their classes. D declares V without a body, and the last
// line defines it.
class C { public: enum L { a, b }; };
bool send(const enum C::L t);
struct A { struct B { int x; }; int y; };
void use(const struct A::B *p);
struct D { enum M { m1 }; union U { int i; }; union V; int d; };
enum D::M g_m;
union D::U *g_u;
class X::Y final : public A { int z; };
union D::V { int v; };
