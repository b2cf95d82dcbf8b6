/* Second link of the include chain: its own structures come first, then those of h3.h. */
struct s2 { int x; };
struct t2 { int y; };
#include "h3.h"
