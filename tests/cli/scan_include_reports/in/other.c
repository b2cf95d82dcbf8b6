/*
 * O depends on neither of the two headers included before it.
 */
#include "self.h"
#include "gone.h"
struct O { int o; };
