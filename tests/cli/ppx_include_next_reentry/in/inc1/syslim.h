#define LIM_NEXT
#include_next <lim.h>
#undef LIM_NEXT
