/* A structure of one int, with no padding to account for. */
struct s { int a; };
