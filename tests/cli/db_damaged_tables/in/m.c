/* main calls a directly and again through b, drops both results and returns 0. */
int a(void) { return 0; }
int b(void) { return a(); }
int main(void) { a(); b(); return 0; }
