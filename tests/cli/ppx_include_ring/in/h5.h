/*
 * Both includes of h6.h come before v5.
 */
#include "h6.h"
#include "h6.h"
int v5;
