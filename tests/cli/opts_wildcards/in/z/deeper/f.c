/* A single int with external linkage and an initial value of zero. */
int x;
