/* A head written in both branches is read once: the first branch's. */
#ifdef X
struct s1 {
#else
struct s1 {
#endif
    int a;
};

int f(void) { return 0; }

struct s2 { int b; };
