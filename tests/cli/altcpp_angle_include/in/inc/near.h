/* The struct tag tells this near.h from the one in sys. */
struct near_incdir { int n; };
