/* hi */
#include "a.h"
struct m { int x; };
