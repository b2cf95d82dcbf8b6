/*
 * Goes to h5.h twice before v4 is reached.
 */
#include "h5.h"
#include "h5.h"
int v4;
