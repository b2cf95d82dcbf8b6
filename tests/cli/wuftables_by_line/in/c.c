/* api works through helper: 3 gives 6, and 0 takes the second return. */
static int helper(int x)
{
    /* twice */
    if (x) return x * 2;
    return 0;
}
int twice(int x) { return 1; }
int api(int v) { return helper(v); }
int twice(int x) { return 2; }
