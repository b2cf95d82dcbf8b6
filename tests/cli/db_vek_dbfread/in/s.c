/* Wraps one int; in C the type must be written with the struct keyword. */
struct s { int a; };
