/* Sixth link of the chain and the last to include another header. */
struct s6 { int x; };
struct t6 { int y; };
#include "h7.h"
