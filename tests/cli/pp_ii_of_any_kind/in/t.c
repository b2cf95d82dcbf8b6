/* A single int member v makes up the whole structure. */
struct t { int v; };
