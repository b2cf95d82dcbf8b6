/* Bare words on their own lines precede both h(a) and e2(a). */
int f(int a)
{
    for (p = q(a); p && f2(p); p = nx(p))
        g(p);
    DIAGNOSTIC_PUSH
    DIAGNOSTIC_IGNORE
      h(a);
    DIAGNOSTIC_POP
    EM errmsg(a, 2);
    EM
      e2(a);
}
