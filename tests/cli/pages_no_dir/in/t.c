/* A lone structure with a single int and no functions. */
struct s { int a; };
