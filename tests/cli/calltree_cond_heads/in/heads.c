/* A function head written in both branches is read once: the first branch's. */
#ifdef WIDE
long scale(long x) {
#else
int scale(int x) {
#endif
    return twice(x);
}

/* Both branches open a block: the first branch's test is read. */
int flush(int n)
{
#ifdef FORCE
    if (forced(n)) {
#else
    if (fits(n)) {
#endif
        store(n);
    } else {
        send(n);
    }
    return scale(n);
}

/* A lone #if opens a loop that only an #else branch closes. */
int loop(void)
{
#ifndef CALLBACKS
    while (more()) {
#endif
        step();
#ifdef CALLBACKS
        return 0;
#else
    }
    finish();
#endif
    return flush(1);
}

int main(void)
{
    return loop();
}
