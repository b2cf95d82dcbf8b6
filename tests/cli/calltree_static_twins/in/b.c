/* fb returns 2, since static binds it to this helper and not the one in a.c. */
static int helper() { return 2; }
int fb() { return helper(); }
