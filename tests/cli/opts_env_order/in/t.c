/* Holds a single int, reached as a on an object of this type. */
struct s { int a; };
