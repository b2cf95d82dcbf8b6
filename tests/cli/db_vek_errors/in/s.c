/* Holds one int and depends on no other type. */
struct s { int a; };
