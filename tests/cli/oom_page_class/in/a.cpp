// The public keyword is what opens f and x to callers, as members of a class are private by
// default.
class A { public: int f(); int x; };
