/* A structure of one int, and n, whose type is whatever FOO names. */
struct s { int a; };
FOO n;
