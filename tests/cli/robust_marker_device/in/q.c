#line 7 "fifo"
int g(void) { return 0; }
