/* One external int, set to zero before the program starts. */
int x;
