/* Both branches open the block that the code after the conditional closes. */
int check(int x)
{
#ifdef FAST
    if (x) {
#else
    if (!x) {
#endif
        x = 2;
    }
    return x;
}

struct after { int a; };
