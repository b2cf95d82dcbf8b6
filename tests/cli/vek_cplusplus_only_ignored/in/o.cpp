// Derived inherits the public a and adds b, which is private by default.
class Base { public: int a; };
class Derived : public Base { int b; };
