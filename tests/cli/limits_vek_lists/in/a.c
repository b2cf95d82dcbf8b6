/*
 * pen embeds an enum color and a struct point by value, so both must be defined before it.
 */
#include "src/colors.h"
struct point { int x; int y; };
typedef struct point Point;
struct pen { enum color c; struct point at; };
