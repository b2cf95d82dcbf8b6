/* f3 calls st1 with no declaration ahead; al1 names it only afterwards. */
int f3(int x) { st1(x, 2); return x; }
#define al1 st1
