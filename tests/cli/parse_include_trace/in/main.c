/*
 * M holds a struct A by value, so a.h has to come first.
 */
#include "a.h"
#include <c.h>
struct M { struct A a; };
