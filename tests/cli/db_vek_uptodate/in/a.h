/* Holds one int; changing its size also changes struct s in a.c, which embeds it. */
struct h { int v; };
