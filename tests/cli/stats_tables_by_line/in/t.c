/* aa contains a zz by value, so zz is defined first. */
struct zz { int a; };
struct aa { int b; struct zz z; };
