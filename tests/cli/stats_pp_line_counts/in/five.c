/*
 * f5 returns g's result, using the prototype from h.h.
 */
#include "h.h"
int f5(void)
{
  return g();
}
