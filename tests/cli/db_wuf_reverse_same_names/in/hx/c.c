/* An empty function with external linkage, so h in a.c can call it to no effect. */
void x(void) {}
