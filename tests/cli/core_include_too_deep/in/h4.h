/* Fourth link of the chain; there is no include guard, so a second inclusion would redefine both
   tags. */
struct s4 { int x; };
struct t4 { int y; };
#include "h5.h"
