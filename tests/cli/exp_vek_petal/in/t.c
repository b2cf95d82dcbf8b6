/* S and U refer to each other by pointer, which lets S name U before U is defined. */
struct T { int a; };
struct S { struct T x; struct T y; struct U *u; };
struct U { struct S *s; struct U *next; };
typedef struct T TT;
