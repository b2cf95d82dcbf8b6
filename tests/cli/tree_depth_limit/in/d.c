/* a nests b and b nests c, by value, down to a single int. */
struct a { struct b x; };
struct b { struct c y; };
struct c { int z; };
