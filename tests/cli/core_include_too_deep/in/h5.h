/* Fifth link of the chain, handing on to h6.h once its two structures are complete. */
struct s5 { int x; };
struct t5 { int y; };
#include "h6.h"
