/*
 * Includes itself ahead of S, so the nested reading comes first.
 */
#include "self.h"
struct S { int s; };
