/* A structure, and a structure local to a function body. */
struct point {
    int x;
    char tag;
    double w;
    unsigned f : 2;
};

static inline int point_tally(void)
{
    struct tally { int n; char c; } s = {1, 'a'};
    return s.n + s.c;
}
