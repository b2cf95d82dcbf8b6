/* g returns 1 and includes nothing further, so the search for a.h ends here. */
int g() { return 1; }
