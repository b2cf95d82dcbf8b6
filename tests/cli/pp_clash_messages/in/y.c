/* Tag and member can both be y, because C keeps their names apart. */
struct y { int y; };
