/* A structure s with a single int member. */
struct s { int x; };
