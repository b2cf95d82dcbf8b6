/* The prototype makes f5 static before its body follows; the body ignores its argument and returns
   0. */
static int f5(int);
static int f5(int a) { return 0; }
