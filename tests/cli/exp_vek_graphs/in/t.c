/* S holds three T objects by value, one of them through the alias TT, and a pointer to a const T. */
struct T { int a; };
typedef struct T TT;
struct S { struct T t; struct T t2; TT u; const struct T *c; };
