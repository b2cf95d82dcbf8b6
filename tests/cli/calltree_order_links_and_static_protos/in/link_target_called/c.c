/* Makes hk an alias of st, which d.c calls by name. */
#define hk st
