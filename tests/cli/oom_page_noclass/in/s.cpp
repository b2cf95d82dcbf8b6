// T is a second name for S and not a new type, so the two are interchangeable.
struct S { int z; };
typedef struct S T;
