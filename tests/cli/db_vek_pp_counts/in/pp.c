/* WIDE is 1, so struct s gets its long member and the int form is skipped. */
#define WIDE 1
#if WIDE
struct s { long a; };
#else
struct s { int a; };
#endif
