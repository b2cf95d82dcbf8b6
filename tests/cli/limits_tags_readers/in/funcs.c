/* Each function returns a constant; delta is static, so other sources get its 3 through Epsilon. */
int Alpha(void) { return 0; }
int beta(void) { return 1; }
int Gamma(void) { return 2; }
static int delta(void) { return 3; }
int Epsilon(void) { return delta(); }
