/*
 * The struct follows the include, so it shows whether reading goes on.
 */
#include "nothere.h"
struct s { int s; };
