int f /* d *\
/ (int a) { return a; }
int g1(void) { return 1; }
