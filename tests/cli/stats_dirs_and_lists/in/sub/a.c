/* One structure holding a single long. */
struct a { long l; };
