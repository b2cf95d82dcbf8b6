// A and C point to each other; C++ allows plain A where C would need struct A.
struct A { int x; struct C *c; };
struct C { long z; A *a; };
