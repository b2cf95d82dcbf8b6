/* Defines two structures, then includes h2.h, the next link of a chain that ends at h7.h. */
struct s1 { int x; };
struct t1 { int y; };
#include "h2.h"
