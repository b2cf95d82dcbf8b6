/*
 * Use embeds a Num by value, so a.h must supply the complete class first.
 */
#include "a.h"
struct Use { Num n; };
