/* _line holds two points by value, so pt must be complete before it. */
struct pt { int x; int y; };
struct _line { struct pt a; struct pt b; };
typedef struct pt _pt;
