/* Every function ends up returning 0; they differ in which others they call. */
int b(void) { return 0; }
int a(void) { return b(); }
int c(void) { return 0; }
int main(void) { return a() + c(); }
int d(void) { return b() + e(); }
int e(void) { return 0; }
int x(void) { return a(); }
