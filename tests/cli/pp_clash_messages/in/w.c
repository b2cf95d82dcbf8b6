/* One structure with an int member v, and no functions. */
struct w { int v; };
