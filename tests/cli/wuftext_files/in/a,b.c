/* api returns its argument unchanged by way of the file-local helper. */
static int helper(int x) { return x; }
int api(int v) { return helper(v); }
