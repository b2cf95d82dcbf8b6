/* One int member, so the structure is as simple to copy as the int itself. */
struct s { int a; };
