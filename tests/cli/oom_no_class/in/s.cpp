// f is a non-virtual member function and takes no space, so x alone sets the size.
struct S { int f(); int x; };
