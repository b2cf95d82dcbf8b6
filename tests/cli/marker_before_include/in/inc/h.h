/* One physical line carries a variable, a function that forwards to hg and a structure, so all
   three share a line number. */
int h1; int hf(void) { return hg(); } struct hs { int a; };
