/* main reaches b directly at depth 1 and through a at depth 2. */
int b(void) { return puts("b"); }
int a(void) { return b(); }
int main(void) { a(); b(); return 0; }
