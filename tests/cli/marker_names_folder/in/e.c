/* Each #line marker changes the name and number reported for the lines after it, not what the
   functions do: d still returns 1 through a. */
int a(void) { return 1; }
#line 3 "sub"
int b(void) { return c(); }
#line 7 "sub/"
struct q { int x; };
#line 9 ""
int d(void) { return a(); }
