// Brackets in the strings are text; sizeof(")") is 2 with the terminator, so t's c is aligned to
// 2.
struct s { [[deprecated("]")]] int a; long b; };
typedef int [[deprecated("]"),
#ifdef X
  maybe_unused
#endif
]] T;
struct t { alignas(sizeof(")")) short c; };
