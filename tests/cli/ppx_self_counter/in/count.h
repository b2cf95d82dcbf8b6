/*
 * Includes itself with LEVEL raised each time: 0, 1 and 2 each define one structure, and at 3 no
 * branch matches, which ends it.
 */
#if LEVEL == 0
#undef LEVEL
#define LEVEL 1
struct one { int a; };
#include "count.h"
#elif LEVEL == 1
#undef LEVEL
#define LEVEL 2
struct two { int b; };
#include "count.h"
#elif LEVEL == 2
#undef LEVEL
#define LEVEL 3
struct three { int c; };
#include "count.h"
#endif
