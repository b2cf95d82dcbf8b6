/* main returns 0 through this f; b.c has another external f, so the two cannot share one program. */
int f() { return 0; }
int main() { return f(); }
