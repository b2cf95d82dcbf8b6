/* Each function has two heads chosen by __STDC__ and one shared body. */
int
#ifdef __STDC__
f (int a)
#else
f (a)
     int a;
#endif
{
  return g (a);
}
#if defined(__STDC__)
static void s(void)
#else
static void s()
#endif
{
  k();
}
