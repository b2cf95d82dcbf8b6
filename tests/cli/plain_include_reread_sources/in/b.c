/*
 * b adds hf's result to g's; hf also calls g, so g runs twice.
 */
#include "g.h"
#include "h.h"
int b(void) { return hf() + g(); }
