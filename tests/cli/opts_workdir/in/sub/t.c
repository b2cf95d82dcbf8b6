/* A structure of one int that needs no header. */
struct s { int a; };
