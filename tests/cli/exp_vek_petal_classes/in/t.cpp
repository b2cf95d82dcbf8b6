// E derives from B through D; b and d stay private to the classes that declare them.
class B { int b; };
class D : public B { int d; };
typedef class D DD;
class E : public D { };
