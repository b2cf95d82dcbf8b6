/* leaf sits in both A and B, and top holds two A and one B, so it contains leaf three times. */
struct leaf { int v; };
struct A { struct leaf l; int n; };
struct B { struct leaf l2; char c; };
struct top { struct A a1; struct A a2; struct B b; };
struct other { struct A x; };
struct lone { char c; };
