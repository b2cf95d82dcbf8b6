/*
 * Asks for a.h on both sides of b.h, before M is defined.
 */
#include "a.h"
#include <b.h>
#include "a.h"
struct M { int m; };
