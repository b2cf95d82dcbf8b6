/*
 * Builds composite types on hdr_t from a.h; BLUE follows GREEN = 4 and so is 5.
 */
#include "a.h"
typedef struct point { int x; int y; } POINT, *PPOINT;
struct line { struct point a, b; POINT c; hdr_t *h; };
enum color { RED, GREEN = 4, BLUE };
struct line { int z; };
union u { struct { char c; } inner; long l; };
