/* A single one-int structure that needs no include. */
struct L { int l; };
