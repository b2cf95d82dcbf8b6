/*
 * struct s embeds struct h by value, which requires the full definition from a.h first.
 */
#include "a.h"
struct s { struct h x; };
