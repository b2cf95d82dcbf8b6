/* The types form a cycle from A to C to BB and back; the pointers let it close, while B embeds A
   whole. */
struct A { int x; struct C *c; };
typedef struct B { int y; struct A a; } BB;
struct C { long z; BB *b; };
