/* myalloc expands to impl, so use calls impl(2) and returns 2. */
#define myalloc impl
int impl(int n) { return n; }
int use(void) { return myalloc(2); }
