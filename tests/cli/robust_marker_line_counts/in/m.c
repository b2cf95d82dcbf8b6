int f(void) { return 0; }
#line 1000 "p.y"
int g(void) { return 1; }
int h(void) { return 2; }
