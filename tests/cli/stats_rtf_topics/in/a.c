/* t holds s by value but itself through a pointer, since no structure can contain itself. */
struct s { int x; char c; int y; int z; };
struct t { struct t *self; struct s a; };
