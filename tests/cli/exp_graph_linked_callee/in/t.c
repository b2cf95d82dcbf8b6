/* likely reduces its argument to 0 or 1 with !! and passes it to expect, so f reaches expect both
   through the macro and directly. */
#define likely(x) expect(!!(x), 1)
int f(int a)
{
    if (likely(a)) return 1;
    return expect(a, 0);
}
int g(int b) { return likely(b) + likely(b + 1); }
