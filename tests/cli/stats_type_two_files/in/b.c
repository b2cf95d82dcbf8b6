/* Defines s with one int, complete on its own. */
struct s { int x; };
