/*
 * With CALLBACKS, step handles one key and loop repeats it until the result is nonzero; otherwise
 * loop holds the while itself.
 */
#if defined (CALLBACKS)
static int
step (void)
#else
static int
loop (void)
#endif
{
  int c;
#if !defined (CALLBACKS)
  while (more ())
    {
#endif
      c = key ();
#if defined (CALLBACKS)
      return c;
#else
    }
  return done ();
#endif
}

#if defined (CALLBACKS)
static int
loop (void)
{
  while (step () == 0)
    ;
  return 0;
}
#endif

int main (void)
{
  return loop ();
}
