/*
 * Includes itself without a guard, ahead of the declaration of s.
 */
#include "self.h"
int s;
