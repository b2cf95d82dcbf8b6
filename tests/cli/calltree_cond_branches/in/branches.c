/* Conditional branches that each open the block that the code after them closes. */
int work(int x)
{
#ifdef TRACE
    trace(x);
#endif
    return x + 1;
}

int check(int x)
{
#ifdef FAST
    if (x) {
#else
    if (!x) {
#endif
        x = work(x);
    }
    return x;
}

int pick(int x)
{
#if defined(A)
    if (x > 1) {
        x = work(x);
#elif defined(B)
    while (x > 2) {
        x = trace(x);
#else
    for (;;) {
#  ifdef C
        if (x) {
#  else
        if (!x) {
#  endif
            break;
        }
#endif
    }
    return x;
}

int main(void)
{
    return check(1) + pick(2);
}
