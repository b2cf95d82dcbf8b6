/* A single global int, zero at start because it has no initializer. */
int m;
