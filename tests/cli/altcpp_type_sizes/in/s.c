/*
 * sizeof in #if is an extension; sizes 8 and 4 keep struct plain.
 */
#if sizeof(long double) == 10 && sizeof(int) == 2
struct msc70 { int a; };
#elif sizeof(long double) == 8 && sizeof(char *) == 4
struct plain { int b; };
#else
struct other { int c; };
#endif
