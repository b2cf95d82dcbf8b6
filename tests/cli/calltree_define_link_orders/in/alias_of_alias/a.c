/* st0 is static, and al2 gives it a second name. */
static int st0(void){ g(); return 0; }
#define al2 st0
