#line 20 "gen.y"
#include "h.h"
int of(void) { return hf(); }
