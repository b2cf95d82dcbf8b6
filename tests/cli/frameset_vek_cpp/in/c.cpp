// B inherits A publicly, so f and x stay accessible through it; y is private and g protected.
class A { public: int f(); int x; };
class B : public A { private: int y; protected: void g(); };
struct S { int z; };
