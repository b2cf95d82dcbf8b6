/*
 * a.h has undefined CTOR_EXPR by its end, so Late meets it as an ordinary identifier in type
 * position.
 */
#include "a.h"
struct Late { CTOR_EXPR k; };
