/* An uninitialised file-scope int, which C sets to zero. */
int x;
