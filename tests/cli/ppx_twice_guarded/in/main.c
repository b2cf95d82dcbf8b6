/*
 * The second g.h is empty through its guard, while the second u.h declares u again.
 */
#include "g.h"
#include "g.h"
#include "u.h"
#include "u.h"
int z;
