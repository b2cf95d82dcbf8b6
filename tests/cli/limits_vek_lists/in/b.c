/* All three members are whole points, p3 through the typedef name Point that a.c defines. */
struct shape { struct point p1;
  struct point p2; Point p3; };
