/* f2 has just a prototype here; f1 reaches it through m4 of a.c. */
int f2(int);
int f1(int a) { return m4(a); }
