/*
 * Without A, f is defined here; with A, only a bare word precedes main.
 */
#ifdef A
EXTERN_C_PUSH
#else
struct hook;
static int f(void) { return g(); }
#endif
int main(void) { return f(); }
