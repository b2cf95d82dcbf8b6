/* solo is private to this source; solo2 passes its 1 on to outside callers. */
static int solo(void) { return 1; }
int solo2(void) { return solo(); }
