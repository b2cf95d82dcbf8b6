/* A one-int structure that depends on no other header. */
struct C { int c; };
