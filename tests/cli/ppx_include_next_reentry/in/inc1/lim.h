/* the first lim.h */
#ifndef LIM_H
#define LIM_H
#include "syslim.h"
int lim_first;
#else
#ifdef LIM_NEXT
#include_next <lim.h>
#endif
#endif
