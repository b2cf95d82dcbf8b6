/* m4(a) becomes f2(&(a), sizeof (a)), so using the macro calls f2. */
#define m4(v) f2(&(v), sizeof (v))
