/* LEVEL has to start at 0, or count.h would not define struct one for top. */
#define LEVEL 0
#include "count.h"
struct top { struct one x; struct three y; };
