/* Contains no code, just one integer that begins at zero. */
int x;
