/* al0(1) becomes al4(1), then al3(1), which b.c maps to printf. */
#define al4 al3
#define al0 al4
int m(void){ return al0(1); }
