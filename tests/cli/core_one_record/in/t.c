/* A structure with a single int, so a pointer to it also points to x. */
struct s { int x; };
