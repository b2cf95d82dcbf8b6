/*
 * nm reaches hf by way of of in outer.h; the markers present the surrounding lines as n.y.
 */
#line 3 "n.y"
#include "outer.h"
#line 40 "n.y"
int nm(void) { return of(); }
#include "h.h"
