/* fa returns 1 through a helper private to this source; b.c has a separate one. */
static int helper() { return 1; }
int fa() { return helper(); }
