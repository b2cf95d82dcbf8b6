#line 1 "/dev/zero"
int f(void) { return 0; }
