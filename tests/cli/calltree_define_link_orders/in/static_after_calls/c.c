/* Being static, this st1 is visible by C's rules in this file alone. */
static int st1(void) { f1(1); return 0; }
