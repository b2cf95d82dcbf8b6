/*
 * Takes in once.h one time and thrice.h three times, around struct M.
 */
#include "once.h"
#include "thrice.h"
struct M { int m; };
#include "thrice.h"
#include "thrice.h"
