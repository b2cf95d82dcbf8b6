/* show passes a point's x to print; point holds that one int. */
void show (struct point *p) { print (p->x); }
struct point { int x; };
